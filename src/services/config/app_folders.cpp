#include "services/config/app_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>

namespace orvanta {

namespace {

struct Folders
{
    QString root;
    QString recordStore;
};

Folders &folders()
{
    static Folders f;
    return f;
}

// Creates the missing folders of `path`, each 0700 (mkdir, not mkpath: umask would open them).
bool makeMissing(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !makeMissing(parent))
        return false;
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST;
}

enum class Access {
    userOnly,
    asFound
};

QString under(const char *name, QStandardPaths::StandardLocation location, Access access)
{
    const QString &root = folders().root;
    const QString path
        = !root.isEmpty() ? QDir(root).filePath(QLatin1String(name)) : QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return path;
    if (access == Access::userOnly)
        AppFolders::ensurePrivateFolder(path);
    else
        makeMissing(path);
    return path;
}

} // namespace

QString AppFolders::applicationSupport() { return under("support", QStandardPaths::AppDataLocation, Access::userOnly); }

QString AppFolders::documents()
{
    const QString &root = folders().root;
    return !root.isEmpty() ? QDir(root).filePath(QStringLiteral("documents"))
                           : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString AppFolders::temporary() { return under("tmp", QStandardPaths::TempLocation, Access::asFound); }

QString AppFolders::cache() { return under("cache", QStandardPaths::CacheLocation, Access::userOnly); }

bool AppFolders::ensurePrivateFolder(const QString &path)
{
    if (path.isEmpty() || !makeMissing(path))
        return false;
    struct stat st
    {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0)
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(native.constData(), st.st_mode & 0700) == 0;
}

QString AppFolders::recordStoreFolder() { return folders().recordStore; }
void AppFolders::setRecordStoreFolder(const QString &path) { folders().recordStore = path; }

void AppFolders::setRootForTesting(const QString &root)
{
    folders().root = root;
    folders().recordStore.clear();
}

} // namespace orvanta
