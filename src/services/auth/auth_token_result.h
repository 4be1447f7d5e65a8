#pragma once
// The token and user that a finished browser (device-code) sign-in hands back.

#include <QJsonObject>
#include <QString>

namespace orvanta {

struct AuthTokenResult
{
    QString token;
    QString tokenType = QStringLiteral("Bearer");
    QJsonObject user;  // the backend's user object, as UserModel reads it
    QString authMethod = QStringLiteral("web");
    int expiresIn = kDefaultExpiresIn;  // seconds; kept for the record, not passed on

    // From a successful token answer: "token", else "access_token", else the empty text;
    // "token_type", "user", "auth_method" and "expires_in" with the defaults above. Values of
    // the wrong kind read as absent.
    static AuthTokenResult fromTokenAnswer(const QJsonObject &body);

    // {"success": true, "token", "token_type", "user", "auth_method"}: what the sign-in state
    // holder adopts.
    QJsonObject toLoginResult() const;

    static constexpr int kDefaultExpiresIn = 2592000;  // 30 days
};

} // namespace orvanta
