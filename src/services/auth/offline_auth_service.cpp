#include "services/auth/offline_auth_service.h"

#include "services/config/secure_key_store.h"
#include "services/database/safe_hoardex.h"
#include "utils/log_hash.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <crypt.h>

#include <cstring>
#include <vector>

namespace orvanta {

namespace {

// The sign-out mark is a record of its own under a key no e-mail can be (no "@"), so it is
// encrypted with the credentials and disappears with them.
const QString kSignedOutKey = QStringLiteral("#signed_out");

QJsonObject refusal(const QString &message, bool requiresOnline)
{
    return QJsonObject{{QStringLiteral("success"), false},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("requiresOnline"), requiresOnline}};
}

bool isCredentialKey(const hoardex::HoardexKey &key) { return !(key.isString() && key.toString() == kSignedOutKey); }

// The credential of the last sign-in on this machine, online or offline (latest lastLoginAt,
// the first one met on equal times): after doctor A signs in offline, a restore must bring back
// A, not doctor B whose online sign-in was more recent.
std::shared_ptr<CachedCredentials> newest(const hoardex::Box<CachedCredentials> &box)
{
    std::shared_ptr<CachedCredentials> best;
    for (const auto &[key, value] : box.toMap()) {
        if (!value || !isCredentialKey(key))
            continue;
        if (!best || value->lastLoginAt > best->lastLoginAt)
            best = value;
    }
    return best;
}

// Wipes a byte buffer that held a password; the compiler may not drop a volatile store.
void wipe(QByteArray &bytes)
{
    volatile char *p = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        p[i] = 0;
    bytes.clear();
}

} // namespace

OfflineAuthService::OfflineAuthService(Deps deps) : _deps(std::move(deps)) {}

QDateTime OfflineAuthService::now() const { return _deps.clock ? _deps.clock() : QDateTime::currentDateTime(); }

QString OfflineAuthService::hashPassword(const QString &password, int cost)
{
    char random[16];
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(random),
                                         reinterpret_cast<quint32 *>(random) + sizeof(random) / sizeof(quint32));
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2b$", static_cast<unsigned long>(cost), random, sizeof(random), setting, sizeof(setting)))
        throw std::runtime_error("bcrypt salt could not be made");
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    QByteArray phrase = password.toUtf8();
    const char *hash = crypt_r(phrase.constData(), setting, data.get());
    wipe(phrase);
    // libxcrypt answers a failure with a text beginning with "*", never a hash.
    if (!hash || hash[0] == '*')
        throw std::runtime_error("bcrypt refused to hash");
    const QString out = QString::fromLatin1(hash);
    std::memset(data.get(), 0, sizeof(crypt_data));
    return out;
}

bool OfflineAuthService::checkPassword(const QString &password, const QString &hash)
{
    if (!hash.startsWith(QLatin1String("$2")))
        return false;
    const QByteArray stored = hash.toLatin1();
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    QByteArray phrase = password.toUtf8();
    const char *computed = crypt_r(phrase.constData(), stored.constData(), data.get());
    wipe(phrase);
    if (!computed || computed[0] == '*')
        return false;
    const size_t n = std::strlen(computed);
    bool same = n == size_t(stored.size());
    unsigned char diff = 0;
    for (size_t i = 0; i < n && i < size_t(stored.size()); ++i)
        diff |= static_cast<unsigned char>(computed[i] ^ stored[qsizetype(i)]);
    std::memset(data.get(), 0, sizeof(crypt_data));
    return same && diff == 0;
}

QCoro::Task<QByteArray> OfflineAuthService::_getEncryptionKey()
{
    const QString entry = QString::fromLatin1(kKeychainEntry);
    const std::optional<QString> stored = co_await _deps.keychain.read(entry);
    if (stored) {
        const QByteArray key = QByteArray::fromBase64(stored->toLatin1());
        if (key.size() == 32)
            co_return key;
        qWarning() << "OfflineAuthService: the credential key is damaged; a new one is made";
    }
    const QByteArray key = _deps.opener.engine().generateSecureKey();
    co_await _deps.keychain.write(entry, QString::fromLatin1(key.toBase64()));
    co_return key;
}

QCoro::Task<std::shared_ptr<hoardex::Box<CachedCredentials>>> OfflineAuthService::_openBox()
{
    hoardex::HoardexImpl &engine = _deps.opener.engine();
    registerAdapterOnce<CachedCredentialsAdapter>(engine);
    const QString name = QString::fromLatin1(kBoxName);
    if (engine.isBoxOpen(name))
        co_return engine.box<CachedCredentials>(name);
    const QByteArray key = co_await _getEncryptionKey();
    auto cipher = std::make_shared<hoardex::HoardexAesCipher>(key);
    co_return co_await _deps.opener.open<CachedCredentials>(name, cipher);
}

QCoro::Task<void> OfflineAuthService::cacheCredentials(QString email, QString password, QString token,
                                                      QJsonObject userData)
{
    try {
        auto box = co_await _openBox();
        const int cost = _deps.bcryptCost;
        // bcrypt at cost 12 takes a noticeable fraction of a second: off the event loop.
        auto future = QtConcurrent::run([password, cost]() { return hashPassword(password, cost); });
        const QString hash = co_await future;
        const QDateTime at = now();
        auto record = std::make_shared<CachedCredentials>();
        record->email = normalizeEmail(email);
        record->passwordHash = hash;
        record->token = token;
        record->userData = userData;
        record->cachedAt = at;
        record->lastLoginAt = at;
        record->createdAt = at;
        record->updatedAt = at;
        record->offlineLoginCount = 0;
        record->reservedFlag = false;
        co_await box->put(record->email, record);
        if (box->containsKey(kSignedOutKey))
            co_await box->remove(kSignedOutKey);
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error caching credentials (non-fatal): " + QString::fromUtf8(e.what());
    }
}

QCoro::Task<QJsonObject> OfflineAuthService::verifyOfflineLogin(QString identifier, QString password)
{
    try {
        auto box = co_await _openBox();
        const QString key = normalizeEmail(identifier);
        std::shared_ptr<CachedCredentials> record;
        if (key != kSignedOutKey)
            record = box->get(key);
        if (!record)
            co_return refusal(QStringLiteral("No cached credentials found. Please login online first."), true);
        const QDateTime at = now();
        if (record->isExpired(at))
            co_return refusal(QStringLiteral("Offline session expired. Please login online to continue."), true);
        if (record->offlineLoginCount > kMaxOfflineLogins)
            co_return refusal(QStringLiteral("Too many offline logins. Please login online to verify your account."),
                              true);
        const QString hash = record->passwordHash;
        auto future = QtConcurrent::run([password, hash]() { return checkPassword(password, hash); });
        const bool matches = co_await future;
        if (!matches)
            co_return refusal(QStringLiteral("Invalid password"), false);

        // A copy, so the record the box holds changes only when the write is made.
        auto updated = std::make_shared<CachedCredentials>(*record);
        updated->recordOfflineLogin(at);
        // Awaited: the count is the limit's only guard, and an unawaited write that the
        // process never finishes would hand out the same offline sign-in again.
        co_await box->put(key, updated);
        // Without a token of his own the doctor works locally; the mark keeps every other
        // credential (and its token) out of reach until an online sign-in.
        const bool hasToken = updated->token && !updated->token->isEmpty();
        if (hasToken && box->containsKey(kSignedOutKey))
            co_await box->remove(kSignedOutKey);

        QJsonObject answer{{QStringLiteral("success"), true},
                           {QStringLiteral("message"), QStringLiteral("Offline login successful")},
                           {QStringLiteral("user"), updated->userData.value_or(QJsonObject())},
                           {QStringLiteral("isOffline"), true},
                           {QStringLiteral("daysSinceOnline"), updated->daysSinceCached(at)},
                           {QStringLiteral("offlineLoginCount"), updated->offlineLoginCount}};
        if (hasToken)
            answer.insert(QStringLiteral("token"), *updated->token);
        co_return answer;
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        qWarning().noquote() << "❌ Error verifying offline login: " + text;
        co_return refusal(QStringLiteral("Offline login error: ") + text, false);
    }
}

QCoro::Task<bool> OfflineAuthService::isSignedOutMarked()
{
    try {
        auto box = co_await _openBox();
        co_return box->containsKey(kSignedOutKey);
    } catch (const std::exception &e) {
        qWarning().noquote() << "OfflineAuthService: sign-out mark unreadable, treated as set: " +
                                    QString::fromUtf8(e.what());
        co_return true;
    }
}

QCoro::Task<std::optional<QString>> OfflineAuthService::getCachedToken(std::optional<QString> email)
{
    try {
        if (co_await isSignedOutMarked())
            co_return std::nullopt;
        auto box = co_await _openBox();
        std::shared_ptr<CachedCredentials> record;
        if (!email)
            record = newest(*box);
        else if (const QString key = normalizeEmail(*email); key != kSignedOutKey)
            record = box->get(key);
        if (record && record->token && !record->token->isEmpty())
            co_return std::optional<QString>(*record->token);
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error getting cached token: " + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QJsonObject>> OfflineAuthService::getCachedUser()
{
    try {
        if (co_await isSignedOutMarked())
            co_return std::nullopt;
        auto box = co_await _openBox();
        const auto record = newest(*box);
        if (record && record->userData) {
            qInfo().noquote() << "📦 Found cached user data for: " + logHash(record->email);
            co_return std::optional<QJsonObject>(*record->userData);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error getting cached user: " + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<void> OfflineAuthService::markSignedOut()
{
    try {
        auto box = co_await _openBox();
        auto mark = std::make_shared<CachedCredentials>();
        const QDateTime at = now();
        mark->email = kSignedOutKey;
        mark->cachedAt = at;
        mark->lastLoginAt = at;
        mark->createdAt = at;
        mark->updatedAt = at;
        co_await box->put(kSignedOutKey, mark);
    } catch (const std::exception &e) {
        qWarning().noquote() << "OfflineAuthService: sign-out mark not written: " + QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> OfflineAuthService::forgetToken(QString token)
{
    if (token.isEmpty())
        co_return;
    try {
        auto box = co_await _openBox();
        for (const auto &[key, value] : box->toMap()) {
            if (!value || !isCredentialKey(key) || value->token != token)
                continue;
            auto updated = std::make_shared<CachedCredentials>(*value);
            updated->token.reset();
            updated->updatedAt = now();
            co_await box->put(key, updated);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "OfflineAuthService: refused token not forgotten: " + QString::fromUtf8(e.what());
    }
}

} // namespace orvanta
