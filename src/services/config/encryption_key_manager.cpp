#include "services/config/encryption_key_manager.h"

#include "hoardex/crypto/secure_random.h"
#include "hoardex/hoardex.h"
#include "services/config/secure_key_store.h"
#include "services/database/box_catalogue.h"
#include "services/database/safe_hoardex.h"

#include <QCoro/QCoroTimer>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanta {

namespace {

QString entry() { return QString::fromLatin1(EncryptionKeyManager::kKeychainEntry); }

QList<int> toKey(const QByteArray &bytes)
{
    QList<int> key;
    for (char b : bytes)
        key.append(int(uint8_t(b)));
    return key;
}

// A short text that tells two keys apart in a log line without revealing either.
QString fingerprint(const QList<int> &key)
{
    return QString::fromLatin1(hoardex::sha256(EncryptionKeyManager::keyBytes(key)).toHex().left(8));
}

struct KeychainRead
{
    std::optional<QString> value;
    bool failed = false;
};

} // namespace

// The manager's state and the steps of obtaining the key.
struct EncryptionKeyManager::Impl
{
    explicit Impl(Deps d) : keychain(d.keychain), opener(d.opener), folder(std::move(d.folder)) {}

    SecureKeyStore &keychain;
    SafeHoardex &opener;
    QString folder;
    std::optional<QList<int>> cached;
    bool regenerated = false;
    bool replacedOverData = false;
    bool unavailable = false;
    // The waits before giving up on the keychain are spent once per process; later calls
    // (the next sign-in) try once more without waiting.
    bool waitedForKeychain = false;
    std::optional<hoardex::Completion> pending;

    QString mirrorFile() const
    {
        return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kMirrorFileName));
    }

    std::optional<QList<int>> readKeyMirror()
    {
        const QString path = mirrorFile();
        if (path.isEmpty()) {
            qWarning() << "⚠️ Key mirror path unavailable: no application-support folder";
            return std::nullopt;
        }
        QFile file(path);
        if (!file.exists())
            return std::nullopt;
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "⚠️ Failed to read key mirror: " + file.errorString();
            return std::nullopt;
        }
        const QString text = QString::fromUtf8(file.readAll()).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        auto key = EncryptionKeyManager::_deserializeKey(text);
        if (!key)
            qWarning() << "⚠️ Failed to read key mirror: content is not a key";
        return key;
    }

    void writeKeyMirror(const QList<int> &key)
    {
        const QString path = mirrorFile();
        QString error = QStringLiteral("no application-support folder");
        if (path.isEmpty()
            || !EncryptionKeyManager::writeOwnerOnlyFile(path, EncryptionKeyManager::_serializeKey(key).toUtf8(),
                                                         &error))
            qWarning().noquote() << "⚠️ Failed to write key mirror: " + error;
    }

    void deleteKeyMirror()
    {
        const QString path = mirrorFile();
        if (path.isEmpty() || !QFile::exists(path))
            return;
        QFile file(path);
        if (!file.remove())
            qWarning().noquote() << "⚠️ Failed to delete key mirror: " + file.errorString();
    }

    // Live boxes of the store folder whose values are encrypted with the master key (copies set
    // aside and the offline credentials, which have a key of their own, do not count).
    QStringList encryptedBoxesOnDisk()
    {
        const std::optional<QString> home = opener.homePath();
        if (!home || home->isEmpty())
            return {};
        QStringList names;
        const QFileInfoList files = QDir(*home).entryInfoList({QStringLiteral("*.hoardex")}, QDir::Files);
        for (const QFileInfo &file : files) {
            const QString name = file.completeBaseName();
            if (name.contains(QLatin1Char('.')) || file.size() == 0
                || name.compare(QLatin1String(box_names::kCachedCredentials), Qt::CaseInsensitive) == 0)
                continue;
            if (BoxCatalogue::isEncrypted(name))
                names << name;
        }
        return names;
    }

    int boxesOpenedBy(const QList<int> &key, const QStringList &names)
    {
        int opened = 0;
        for (const QString &name : names) {
            const auto cipher
                = BoxCatalogue::cipherFor(BoxCatalogue::baseNameOf(name), EncryptionKeyManager::keyBytes(key));
            if (cipher && opener.keyOpensFirstFrame(name, *cipher))
                ++opened;
        }
        return opened;
    }

    // The mirror file goes only once the keychain is seen to hold the very key it holds.
    QCoro::Task<void> deleteMirrorIfKeychainHolds(QList<int> key)
    {
        std::optional<QString> stored;
        try {
            stored = co_await keychain.read(entry());
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ EncryptionKeyManager: keychain not read back, mirror kept: "
                    + QString::fromUtf8(e.what());
            co_return;
        }
        const std::optional<QList<int>> mirror = readKeyMirror();
        if (stored && EncryptionKeyManager::_deserializeKey(*stored) == key && (!mirror || *mirror == key))
            deleteKeyMirror();
    }

    QCoro::Task<void> storeInKeychain(QList<int> key)
    {
        co_await keychain.write(entry(), EncryptionKeyManager::_serializeKey(key));
        co_await deleteMirrorIfKeychainHolds(key);
    }

    QCoro::Task<std::optional<QList<int>>> migrateFromLegacyHoardex()
    {
        try {
            auto &engine = opener.engine();
            if (!engine.homePath())
                co_return std::nullopt;
            const QString name = QString::fromLatin1(EncryptionKeyManager::kLegacyBox);
            if (!engine.isBoxOpen(name) && !co_await engine.boxExists(name))
                co_return std::nullopt;
            auto box = co_await opener.open<hoardex::HoardexValue>(name);
            const QString entryName = QString::fromLatin1(EncryptionKeyManager::kLegacyEntry);
            if (!box->containsKey(hoardex::HoardexKey(entryName)))
                co_return std::nullopt;
            const hoardex::HoardexValue value = box->get(hoardex::HoardexKey(entryName));
            QList<int> key;
            if (value.kind() == hoardex::HoardexValue::Kind::IntList) {
                for (qint64 v : value.toIntList())
                    key.append(int(v));
            } else {
                for (const auto &item : value.toList().items)
                    key.append(int(item.toInt()));
            }
            if (key.size() != 32)
                throw std::runtime_error("stored key does not have 32 values");
            co_await box->remove(hoardex::HoardexKey(entryName));
            if (box->length() == 0)
                co_await engine.deleteBoxFromDisk(name);
            co_return key;
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ Legacy Hoardex migration attempt failed: " + QString::fromUtf8(e.what());
            co_return std::nullopt;
        }
    }

    QList<int> generateKey()
    {
        regenerated = true;
        replacedOverData = replacedOverData || !encryptedBoxesOnDisk().isEmpty();
        return toKey(opener.engine().generateSecureKey());
    }

    // Keeps a key that is in hand when the keychain refuses it: losing it would lose every box
    // written with it.
    QCoro::Task<QList<int>> keepKey(QList<int> key)
    {
        try {
            co_await storeInKeychain(key);
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ EncryptionKeyManager error: " + QString::fromUtf8(e.what())
                    + " — keeping the key in the mirror file";
            writeKeyMirror(key);
        }
        co_return key;
    }

    // The keychain holds one key, the mirror file another (made while the keychain could not be
    // read): the data on disk decides, and neither key is deleted.
    QList<int> resolveMirrorConflict(const QList<int> &keychainKey, const QList<int> &mirrorKey)
    {
        const QStringList boxes = encryptedBoxesOnDisk();
        const int byKeychain = boxesOpenedBy(keychainKey, boxes);
        const int byMirror = boxesOpenedBy(mirrorKey, boxes);
        const bool useMirror = byMirror > byKeychain;
        qWarning().noquote() << QStringLiteral(
                                    "⚠️ EncryptionKeyManager: the keychain key %1 opens %2 of %3 boxes, the "
                                    "mirror key %4 opens %5; using the %6 key and keeping both")
                                    .arg(fingerprint(keychainKey))
                                    .arg(byKeychain)
                                    .arg(boxes.size())
                                    .arg(fingerprint(mirrorKey))
                                    .arg(byMirror)
                                    .arg(useMirror ? QStringLiteral("mirror") : QStringLiteral("keychain"));
        return useMirror ? mirrorKey : keychainKey;
    }

    QCoro::Task<KeychainRead> readKeychain()
    {
        KeychainRead read;
        try {
            read.value = co_await keychain.read(entry());
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ EncryptionKeyManager error: " + QString::fromUtf8(e.what())
                    + " — attempting recovery";
            read.failed = true;
        }
        co_return read;
    }

    // The keychain could not be read, or holds a value that is no key: the mirror file serves;
    // else, with encrypted boxes on disk, no key at all, since a new one would lock them out; else
    // a new key, kept in the mirror file only.
    QCoro::Task<std::optional<QList<int>>> recoveryFallback()
    {
        if (auto key = readKeyMirror())
            co_return key;
        if (!encryptedBoxesOnDisk().isEmpty()) {
            qWarning()
                << "⚠️ EncryptionKeyManager: the keychain cannot be read and encrypted data is on disk; the stores"
                   " stay closed, no new key is made";
            co_return std::nullopt;
        }
        QList<int> key = generateKey();
        writeKeyMirror(key);
        co_return key;
    }

    QCoro::Task<std::optional<QList<int>>> fromKeychainValue(QString stored)
    {
        const auto key = EncryptionKeyManager::_deserializeKey(stored);
        if (!key) {
            qWarning() << "⚠️ EncryptionKeyManager error: keychain value is not a key — attempting recovery";
            co_return co_await recoveryFallback();
        }
        const std::optional<QList<int>> mirror = readKeyMirror();
        if (!mirror)
            co_return key;
        if (*mirror == *key) {
            deleteKeyMirror();
            co_return key;
        }
        co_return resolveMirrorConflict(*key, *mirror);
    }

    QCoro::Task<std::optional<QList<int>>> obtainKey()
    {
        KeychainRead read = co_await readKeychain();
        // Worth waiting for only when giving up would leave the stores closed.
        if (read.failed && !waitedForKeychain && !readKeyMirror() && !encryptedBoxesOnDisk().isEmpty()) {
            waitedForKeychain = true;
            for (const auto wait : {std::chrono::milliseconds(250), std::chrono::milliseconds(500)}) {
                co_await QCoro::sleepFor(wait);
                read = co_await readKeychain();
                if (!read.failed)
                    break;
            }
        }
        if (read.failed)
            co_return co_await recoveryFallback();
        if (read.value && !read.value->isEmpty())
            co_return co_await fromKeychainValue(*read.value);
        // The keychain answered that it holds no key.
        if (auto key = readKeyMirror())
            co_return co_await keepKey(*key);
        if (auto key = co_await migrateFromLegacyHoardex())
            co_return co_await keepKey(*key);
        co_return co_await keepKey(generateKey());
    }
};

EncryptionKeyManager::EncryptionKeyManager(Deps deps) : _impl(std::make_unique<Impl>(std::move(deps))) {}

EncryptionKeyManager::~EncryptionKeyManager() = default;

QCoro::Task<QList<int>> EncryptionKeyManager::getOrCreateKey()
{
    // Copies first: co_return of an lvalue would move out of the cache.
    Impl &s = *_impl;
    if (s.cached) {
        QList<int> copy = *s.cached;
        co_return copy;
    }
    if (s.pending) {
        hoardex::Completion waitFor = *s.pending;
        co_await waitFor.done();
        if (s.cached) {
            QList<int> copy = *s.cached;
            co_return copy;
        }
    }
    hoardex::Completion mine;
    s.pending = mine;
    std::optional<QList<int>> key;
    bool failed = false;
    try {
        key = co_await s.obtainKey();
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ EncryptionKeyManager error: " + QString::fromUtf8(e.what()) + " — attempting recovery";
        failed = true;
    }
    if (failed) {
        try {
            key = co_await s.recoveryFallback();
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ EncryptionKeyManager: no key: " + QString::fromUtf8(e.what());
        }
    }
    s.cached = key;
    s.unavailable = !key;
    s.pending.reset();
    mine.complete();
    co_return key.value_or(QList<int>());
}

QCoro::Task<void> EncryptionKeyManager::wipeKeyFromKeychain()
{
    try {
        co_await _impl->keychain.remove(entry());
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ Failed to wipe encryption key: " + QString::fromUtf8(e.what());
        co_return;
    }
    _impl->cached.reset();
    _impl->deleteKeyMirror();
}

bool EncryptionKeyManager::keyWasRegenerated() const { return _impl->regenerated; }
bool EncryptionKeyManager::keyReplacedOverData() const { return _impl->replacedOverData; }
bool EncryptionKeyManager::keyUnavailable() const { return _impl->unavailable; }
std::optional<QList<int>> EncryptionKeyManager::cachedKey() const { return _impl->cached; }

QCoro::Task<QByteArray> EncryptionKeyManager::masterKeyBytes()
{
    const QList<int> key = co_await getOrCreateKey();
    co_return keyBytes(key);
}

QString EncryptionKeyManager::_keyMirrorFile() const { return _impl->mirrorFile(); }

QByteArray EncryptionKeyManager::keyBytes(const QList<int> &key)
{
    QByteArray bytes;
    bytes.reserve(key.size());
    for (int v : key)
        bytes.append(char(v));
    return bytes;
}

QString EncryptionKeyManager::_serializeKey(const QList<int> &key)
{
    QStringList parts;
    for (int v : key)
        parts.append(QString::number(v));
    return parts.join(QLatin1Char(','));
}

std::optional<QList<int>> EncryptionKeyManager::_deserializeKey(const QString &text)
{
    QList<int> key;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok, 10);
        if (!ok || v < 0 || v > 255)
            return std::nullopt;
        key.append(v);
    }
    if (key.size() != 32)
        return std::nullopt;
    return key;
}

bool EncryptionKeyManager::writeOwnerOnlyFile(const QString &path, const QByteArray &content, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp";
    ::unlink(temp.constData());
    // O_EXCL with mode 0600: the file is owner-only from the moment it exists, whatever the umask.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    qsizetype written = 0;
    while (ok && written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += n;
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

} // namespace orvanta
