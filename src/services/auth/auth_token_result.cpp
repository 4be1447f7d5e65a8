#include "services/auth/auth_token_result.h"

#include <QJsonValue>

namespace orvanta {

namespace {

QString textOr(const QJsonObject &o, const char *key, const QString &fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

} // namespace

AuthTokenResult AuthTokenResult::fromTokenAnswer(const QJsonObject &body)
{
    AuthTokenResult r;
    r.token = textOr(body, "token", textOr(body, "access_token", QString()));
    r.tokenType = textOr(body, "token_type", QStringLiteral("Bearer"));
    const QJsonValue user = body.value(QLatin1String("user"));
    r.user = user.isObject() ? user.toObject() : QJsonObject();
    r.authMethod = textOr(body, "auth_method", QStringLiteral("web"));
    const QJsonValue expires = body.value(QLatin1String("expires_in"));
    r.expiresIn = expires.isDouble() ? int(expires.toDouble()) : kDefaultExpiresIn;
    return r;
}

QJsonObject AuthTokenResult::toLoginResult() const
{
    return QJsonObject{{QStringLiteral("success"), true},
                       {QStringLiteral("token"), token},
                       {QStringLiteral("token_type"), tokenType},
                       {QStringLiteral("user"), user},
                       {QStringLiteral("auth_method"), authMethod}};
}

} // namespace orvanta
