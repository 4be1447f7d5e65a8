#pragma once
// Offline sign-in: for every account that signed in online on this machine, one cached
// credential (bcrypt hash of the password, the last bearer token, the backend's user object)
// in the encrypted box "cached_credentials", shared by all accounts of the machine.
//
// The box is encrypted under a key of its own (keychain entry "cached_credentials_key",
// standard base64), not the master key, and opened through SafeHoardex: a box that the key
// cannot decrypt is set aside and reopened empty, and every account signs in online again.
//
// Offline sign-in is limited to 30 whole days after the last online sign-in and to 101
// offline sign-ins per online sign-in.
//
// The sign-out mark is one installation-wide flag kept inside the same encrypted box (so it
// survives restarts and cannot be removed without also losing the credentials): while set,
// getCachedToken and getCachedUser answer none. A mark that cannot be read counts as set. An
// online sign-in clears it, an offline one only when its credential holds a token: a doctor
// whose token is gone must not reopen the way to another doctor's credential.
//
// A token is handed out only for its own account: the caller names the account, or takes the
// user and the token of one and the same newest credential.
//
// No state of its own: any number of instances share the box. No operation throws. Event
// loop thread only.

#include "hoardex/box/box.h"
#include "models/auth/cached_credentials.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class SafeHoardex;
class SecureKeyStore;

class OfflineAuthService
{
public:
    static constexpr const char *kBoxName = "cached_credentials";
    static constexpr const char *kKeychainEntry = "cached_credentials_key";
    static constexpr int kMaxOfflineDays = 30;
    static constexpr int kMaxOfflineLogins = 100; // counts 0..100 pass: 101 offline sign-ins
    static constexpr int kBcryptCost = 12;

    struct Deps
    {
        // Holds the credentials' own key.
        SecureKeyStore &keychain;
        SafeHoardex &opener;
        // The clock all limits count with (local time); null: the wall clock.
        std::function<QDateTime()> clock;
        // The bcrypt cost of new hashes.
        int bcryptCost = kBcryptCost;
    };
    explicit OfflineAuthService(Deps deps);

    // After a successful online sign-in: replaces the account's credential and clears the
    // sign-out mark. Failures are logged; nothing is cached then.
    QCoro::Task<void> cacheCredentials(QString email, QString password, QString token, QJsonObject userData);

    // Refusal: {"success": false, "message", "requiresOnline"}. Success: {"success": true,
    // "message": "Offline login successful", "user", "token" (when cached), "isOffline": true,
    // "daysSinceOnline", "offlineLoginCount"}; raises the count and, when the credential holds
    // a token, clears the sign-out mark.
    QCoro::Task<QJsonObject> verifyOfflineLogin(QString identifier, QString password);

    // The newest credential (the last sign-in on this machine, online or offline): its user
    // object, and its token or, given an e-mail, that account's token. None while the sign-out
    // mark is set.
    QCoro::Task<std::optional<QString>> getCachedToken(std::optional<QString> email = std::nullopt);
    QCoro::Task<std::optional<QJsonObject>> getCachedUser();

    // Sets the sign-out mark. Never fails (logged).
    QCoro::Task<void> markSignedOut();
    QCoro::Task<bool> isSignedOutMarked();

    // Removes `token` from every credential that holds it: the backend refused it, so it must
    // never be lent to the REST client again. Never fails (logged).
    QCoro::Task<void> forgetToken(QString token);

    static QString normalizeEmail(const QString &email) { return email.toLower().trimmed(); }

    // bcrypt ("$2b$", cost 12, 16 salt bytes from the system's secure random source) through
    // libcrypt. Throws std::runtime_error when libcrypt refuses.
    static QString hashPassword(const QString &password, int cost = kBcryptCost);
    // Constant-time comparison of the recomputed hash; false for a malformed hash.
    static bool checkPassword(const QString &password, const QString &hash);

    QDateTime now() const;

private:
    QCoro::Task<std::shared_ptr<hoardex::Box<CachedCredentials>>> _openBox();
    QCoro::Task<QByteArray> _getEncryptionKey();

    Deps _deps;
};

} // namespace orvanta
