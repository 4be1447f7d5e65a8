#pragma once
// Finds, creates and deletes the files of boxes in the engine's home folder.

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace hoardex {

class HoardexCipher;
class StorageBackendVm;

class BackendManager
{
public:
    static std::unique_ptr<BackendManager> select() { return std::make_unique<BackendManager>(); }

    // Creates the folder when missing, restores or creates the box file, opens it.
    // No folder: HoardexError "You need to initialize Hoardex or provide a path to store the box.".
    std::shared_ptr<StorageBackendVm> open(const QString &name, const QString &path, bool crashRecovery,
                                           std::shared_ptr<HoardexCipher> cipher);
    // D/N.hoardex, after removing a leftover compaction file or restoring it when the box file is missing.
    QString findHoardexFileAndCleanUp(const QString &name, const QString &path);
    void deleteBox(const QString &name, const QString &path);
    bool boxExists(const QString &name, const QString &path);

private:
    static QString dirOf(const QString &path);
};

} // namespace hoardex
