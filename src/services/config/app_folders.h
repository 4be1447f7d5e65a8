#pragma once
// Folder lookup: the application-support, documents and temporary folders of this user.
//
// Everything that stores files asks here rather than QStandardPaths, so tests can move the
// whole installation into a temporary folder with setRootForTesting. The record-store folder
// is the application-support folder once start-up has pointed the engine at it.

#include <QString>

namespace orvanta {

class AppFolders
{
public:
    // Created when missing; empty when the platform gives no such folder.
    static QString applicationSupport();
    static QString documents();
    static QString temporary();

    // The engine's home folder, set once by start-up (empty before that).
    static QString recordStoreFolder();
    static void setRecordStoreFolder(const QString &path);

    // Test hook: every folder becomes a sub-folder of `root` ("support", "documents", "tmp");
    // an empty root restores the platform's folders.
    static void setRootForTesting(const QString &root);
};

} // namespace orvanta
