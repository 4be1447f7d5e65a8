#include "services/config/data_migration_service.h"

#include "services/config/app_folders.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvanta {

namespace {

constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool writeMarker(const QString &path, const QByteArray &content)
{
    AppFolders::ensurePrivateFolder(QFileInfo(path).absolutePath());
    QFile marker(path);
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate, kUserOnly))
        return false;
    return marker.write(content) == content.size();
}

} // namespace

QCoro::Task<bool> DataMigrationService::migrateFromDocumentsIfNeeded()
{
    const QString oldDir = AppFolders::documents();
    const QString newDir = AppFolders::applicationSupport();
    if (newDir.isEmpty()) {
        qWarning() << "❌ Migration failed: no application-support folder";
        co_return false;
    }
    const QString markerPath = QDir(newDir).filePath(QString::fromLatin1(kMarkerFileName));
    if (QFileInfo::exists(markerPath)) {
        // Markers of earlier versions were readable by everyone.
        QFile::setPermissions(markerPath, kUserOnly);
        co_return false;
    }

    QFileInfoList files;
    if (!oldDir.isEmpty() && QFileInfo(oldDir).isDir()) {
        const QFileInfoList entries = QDir(oldDir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &info : entries) {
            if (info.fileName().endsWith(QLatin1String(".hoardex")) || info.fileName().endsWith(QLatin1String(".lock")))
                files.append(info);
        }
    }

    if (files.isEmpty()) {
        if (!writeMarker(markerPath, {}))
            qWarning().noquote() << "❌ Migration failed: cannot write " + markerPath;
        co_return false;
    }

    qInfo().noquote() << "📂 Old location: " + oldDir;
    qInfo().noquote() << "📂 New location: " + newDir;
    QDir().mkpath(newDir);
    int copied = 0;
    for (const QFileInfo &info : files) {
        const QString target = QDir(newDir).filePath(info.fileName());
        if (QFileInfo::exists(target))
            QFile::remove(target);
        QFile source(info.absoluteFilePath());
        if (source.copy(target)) {
            qInfo().noquote() << "  ✓ Copied: " + info.fileName();
            ++copied;
        } else {
            qWarning().noquote() << "  ✗ Failed to copy " + info.absoluteFilePath() + ": " + source.errorString();
        }
    }
    if (!writeMarker(markerPath, QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8())) {
        qWarning().noquote() << "❌ Migration failed: cannot write " + markerPath;
        co_return false;
    }
    qInfo().noquote() << "✅ Migration completed: " + QString::number(copied) + " files copied";
    co_return true;
}

} // namespace orvanta
