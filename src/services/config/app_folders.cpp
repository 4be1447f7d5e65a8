#include "services/config/app_folders.h"

#include <QDir>
#include <QStandardPaths>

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

QString ensure(const QString &path)
{
    if (path.isEmpty())
        return path;
    QDir().mkpath(path);
    return path;
}

QString under(const char *name, QStandardPaths::StandardLocation location)
{
    const QString &root = folders().root;
    if (!root.isEmpty())
        return ensure(QDir(root).filePath(QLatin1String(name)));
    return ensure(QStandardPaths::writableLocation(location));
}

} // namespace

QString AppFolders::applicationSupport() { return under("support", QStandardPaths::AppDataLocation); }
QString AppFolders::documents() { return under("documents", QStandardPaths::DocumentsLocation); }
QString AppFolders::temporary() { return under("tmp", QStandardPaths::TempLocation); }

QString AppFolders::recordStoreFolder() { return folders().recordStore; }
void AppFolders::setRecordStoreFolder(const QString &path) { folders().recordStore = path; }

void AppFolders::setRootForTesting(const QString &root)
{
    folders().root = root;
    folders().recordStore.clear();
}

} // namespace orvanta
