#include "services/print/private_pdf_files.h"

#include "services/config/app_folders.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace orvanta {

PrivatePdfFiles::PrivatePdfFiles(Deps deps) : _deps(std::move(deps)) {}

QString PrivatePdfFiles::defaultFolder() { return QDir(AppFolders::cache()).filePath(QStringLiteral("rx_pdf")); }

QString PrivatePdfFiles::write(const QString &fileName, const QByteArray &bytes) const
{
    if (!AppFolders::ensurePrivateFolder(_deps.folder) || fileName.contains(QLatin1Char('/')))
        return {};
    const QString path = QDir(_deps.folder).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << "PrivatePdfFiles.write: failed," << bytes.size() << "bytes";
        return {};
    }
    ::chmod(QFile::encodeName(path).constData(), 0600);
    return path;
}

bool PrivatePdfFiles::remove(const QString &path) const
{
    if (path.isEmpty() || QFileInfo(path).absolutePath() != QDir(_deps.folder).absolutePath())
        return false;
    if (!QFile::exists(path))
        return true;
    const bool removed = QFile::remove(path);
    if (!removed)
        qWarning().noquote() << "PrivatePdfFiles.remove: temp delete skipped";
    return removed;
}

int PrivatePdfFiles::removeLeftovers() const
{
    int removed = 0;
    const QDir dir(_deps.folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        removed += QFile::remove(dir.filePath(name)) ? 1 : 0;
    if (removed > 0)
        qInfo().noquote() << "PrivatePdfFiles.removeLeftovers:" << removed << "files";
    return removed;
}

} // namespace orvanta
