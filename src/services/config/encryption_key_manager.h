#pragma once
// The 256-bit master key of the encrypted record-store boxes. It encrypts nothing itself: the
// box values and the access audit digests use keys derived from it (key_derivation.h).
//
// The key lives in the system keychain (entry "utkpoor_svaamc_wrf_t8"). Only while the
// keychain cannot hold it is it kept in the mirror file ".kvtq_dev_key_backup" in the
// application-support folder: created atomically with mode 600 (never readable by anyone else,
// not even for an instant).
//
// getOrCreateKey never throws. It tells two answers of the keychain apart:
//  - "no key stored": the mirror file, then the legacy key box, then a new key, each stored
//    in the keychain (a new key over encrypted boxes on disk sets keyReplacedOverData: those
//    boxes cannot be read any more, and the doctor is told);
//  - "cannot be read" (missing, locked, refusing): the mirror file serves; without it, and
//    with encrypted boxes on disk, the keychain is asked again after 250 and 500 ms (once per
//    process), and then there is no key: the result is empty, keyUnavailable() is true, the
//    encrypted stores refuse to open and the next call asks the keychain again. A new key is
//    made here only when no encrypted box is on disk, and then kept in the mirror file.
// The mirror file is deleted only when the keychain is read back holding the very same key.
// When the two hold different keys, the one that opens more of the boxes on disk is used and
// both are kept.
//
// The first call is shared: callers that overlap get one and the same answer. The key never
// reaches a log (a short digest may, to tell two keys apart).
//
// One per process, owned by the composition root; event loop thread only.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class SafeHoardex;
class SecureKeyStore;

class EncryptionKeyManager
{
public:
    static constexpr const char *kKeychainEntry = "utkpoor_svaamc_wrf_t8";
    static constexpr const char *kMirrorFileName = ".kvtq_dev_key_backup";
    static constexpr const char *kLegacyBox = "encryption_keys";
    static constexpr const char *kLegacyEntry = "master_key";

    struct Deps
    {
        SecureKeyStore &keychain;
        // Probes the boxes on disk and opens the legacy key box.
        SafeHoardex &opener;
        // Where the mirror file is kept: the record-store folder.
        QString folder;
    };
    explicit EncryptionKeyManager(Deps deps);
    ~EncryptionKeyManager();
    EncryptionKeyManager(const EncryptionKeyManager &) = delete;
    EncryptionKeyManager &operator=(const EncryptionKeyManager &) = delete;

    // 32 values of 0..255; empty while keyUnavailable().
    QCoro::Task<QList<int>> getOrCreateKey();
    // The same as the bytes the record store's cipher takes (empty while unavailable).
    QCoro::Task<QByteArray> masterKeyBytes();
    // Deletes the keychain entry, forgets the cached key and deletes the mirror file. When the
    // keychain delete fails, the cache and the mirror file are kept.
    QCoro::Task<void> wipeKeyFromKeychain();

    // A new key was made in this process (also on a first start).
    bool keyWasRegenerated() const;
    // A new key was made while encrypted boxes were on disk: data saved earlier is locked.
    bool keyReplacedOverData() const;
    // The last getOrCreateKey found no key because the keychain could not be read.
    bool keyUnavailable() const;
    std::optional<QList<int>> cachedKey() const;
    // The key as the bytes the record store's cipher takes.
    static QByteArray keyBytes(const QList<int> &key);

    QString _keyMirrorFile() const;
    static QString _serializeKey(const QList<int> &key);
    // nullopt when a part is not a number in 0..255 or the count is not 32.
    static std::optional<QList<int>> _deserializeKey(const QString &text);
    // Replaces the file's content atomically; the file is mode 600 from its creation on.
    static bool writeOwnerOnlyFile(const QString &path, const QByteArray &content, QString *error);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace orvanta
