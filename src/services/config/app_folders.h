#pragma once
// Folder lookup: the application-support, documents and temporary folders of this user.
//
// Everything that stores files asks here rather than QStandardPaths, so tests can move the
// whole installation into a temporary folder with setRootForTesting. The record-store folder
// is the application-support folder once start-up has pointed the engine at it.
//
// The application-support folder holds patients' records: it is the user's alone (0700), as
// is every folder created on the way to it. The documents folder is the user's own place and
// is never created here: whoever writes into it makes what it needs.

#include <QString>

namespace orvanta {

class AppFolders
{
public:
    // Created when missing (0700) and closed to others; empty when the platform gives none.
    static QString applicationSupport();
    // Not created; empty when the platform gives none.
    static QString documents();
    // Created when missing (0700); an existing shared folder is left as it is.
    static QString temporary();
    // This user's cache folder, created when missing and closed to others (0700); files that
    // must not outlive their use but must not sit in the shared temporary folder go here.
    static QString cache();

    // Creates the missing folders of `path` readable by the user alone and closes `path`
    // itself to others (0700). False when it cannot.
    static bool ensurePrivateFolder(const QString &path);

    // The engine's home folder, set once by start-up (empty before that).
    static QString recordStoreFolder();
    static void setRecordStoreFolder(const QString &path);

    // Test hook: every folder becomes a sub-folder of `root` ("support", "documents", "tmp", "cache");
    // an empty root restores the platform's folders.
    static void setRootForTesting(const QString &root);
};

} // namespace orvanta
