#include "hoardex/backend/backend_manager.h"

#include "hoardex/backend/file_ops.h"
#include "hoardex/backend/vm/storage_backend_vm.h"
#include "hoardex/binary/frame_format.h"
#include "hoardex/hoardex_error.h"

#include <QDebug>
#include <QDir>

namespace hoardex {

QString BackendManager::dirOf(const QString &path)
{
    QString dir = path;
    if (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

static QString boxFile(const QString &dir, const QString &name, const char *ext)
{
    return dir + QLatin1Char('/') + name + QLatin1String(ext);
}

std::shared_ptr<StorageBackendVm> BackendManager::open(const QString &name, const QString &path, bool crashRecovery,
                                                       std::shared_ptr<HoardexCipher> cipher)
{
    if (path.isEmpty())
        throw HoardexError(QStringLiteral("You need to initialize Hoardex or provide a path to store the box."));
    const QString dir = dirOf(path);
    if (!QDir().mkpath(dir))
        throw HoardexFileError(QStringLiteral("Cannot create the folder %1").arg(dir));
    const QString file = findHoardexFileAndCleanUp(name, dir);
    auto backend = std::make_shared<StorageBackendVm>(file, boxFile(dir, name, format::kLockFileExt), crashRecovery,
                                                      std::move(cipher));
    backend->open();
    return backend;
}

QString BackendManager::findHoardexFileAndCleanUp(const QString &name, const QString &path)
{
    const QString file = boxFile(path, name, format::kBoxFileExt);
    const QString compact = boxFile(path, name, format::kCompactionFileExt);
    if (fileops::exists(file)) {
        // An interrupted compaction: the box file is intact.
        if (fileops::exists(compact))
            fileops::removeAndSyncDir(compact);
    } else if (fileops::exists(compact)) {
        qInfo().noquote() << "Restoring compacted file.";
        fileops::renameAndSyncDir(compact, file);
    } else {
        fileops::createEmptyAndSync(file);
    }
    return file;
}

void BackendManager::deleteBox(const QString &name, const QString &path)
{
    if (path.isEmpty())
        throw HoardexArgumentError(QStringLiteral("Invalid argument(s) (path): Must not be null"));
    const QString dir = dirOf(path);
    for (const char *ext : {format::kBoxFileExt, format::kCompactionFileExt, format::kLockFileExt}) {
        const QString f = boxFile(dir, name, ext);
        if (fileops::exists(f))
            fileops::removeAndSyncDir(f);
    }
}

bool BackendManager::boxExists(const QString &name, const QString &path)
{
    if (path.isEmpty())
        throw HoardexArgumentError(QStringLiteral("Invalid argument(s) (path): Must not be null"));
    const QString dir = dirOf(path);
    return fileops::exists(boxFile(dir, name, format::kBoxFileExt)) ||
           fileops::exists(boxFile(dir, name, format::kCompactionFileExt)) ||
           fileops::exists(boxFile(dir, name, format::kLockFileExt));
}

} // namespace hoardex
