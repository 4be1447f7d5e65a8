#pragma once
// The 256-bit master key of the encrypted record-store boxes.
//
// The key lives in the system keychain (entry "utkpoor_svaamc_wrf_t8"). Only while the
// keychain cannot hold it is it kept in the mirror file ".kvtq_dev_key_backup" in the
// application-support folder: created atomically with mode 600 (never readable by anyone else,
// not even for an instant), and removed as soon as the keychain holds the key again.
//
// getOrCreateKey never fails: keychain, then mirror file, then the legacy key box, then a new
// key. A keychain that fails falls back to the mirror file, or to a new key kept in the mirror
// file only (keyWasRegenerated tells the recovery page). The first call is shared: callers that
// overlap get one and the same key. The key never reaches a log.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class EncryptionKeyManager
{
public:
    static constexpr const char *kKeychainEntry = "utkpoor_svaamc_wrf_t8";
    static constexpr const char *kMirrorFileName = ".kvtq_dev_key_backup";
    static constexpr const char *kLegacyBox = "encryption_keys";
    static constexpr const char *kLegacyEntry = "master_key";

    // 32 values of 0..255.
    static QCoro::Task<QList<int>> getOrCreateKey();
    // Deletes the keychain entry, forgets the cached key and deletes the mirror file. When the
    // keychain delete fails, the cache and the mirror file are kept.
    static QCoro::Task<void> wipeKeyFromKeychain();

    static bool keyWasRegenerated();
    static std::optional<QList<int>> cachedKey();
    // The key as the bytes the record store's cipher takes.
    static QByteArray keyBytes(const QList<int> &key);

    static QString _keyMirrorFile();
    static QString _serializeKey(const QList<int> &key);
    // nullopt when a part is not a number in 0..255 or the count is not 32.
    static std::optional<QList<int>> _deserializeKey(const QString &text);
    // Replaces the file's content atomically; the file is mode 600 from its creation on.
    static bool writeOwnerOnlyFile(const QString &path, const QByteArray &content, QString *error);

    // Test hook: forgets the cached key, the regenerated flag and any pending first call.
    static void resetForTesting();
};

} // namespace orvanta
