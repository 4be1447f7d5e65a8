#include "models/auth/user_model.h"

#include "models/json_error.h"
#include "models/json_reading.h"

#include <QJsonValue>

#include <cmath>

namespace orvanta {

namespace {

bool absent(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() || v.isNull();
}

[[noreturn]] void wrongKind(const char *key, const char *kind)
{
    throw FormatError(QStringLiteral("UserModel: \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(kind)));
}

std::optional<QString> optText(const QJsonObject &o, const char *key)
{
    if (absent(o, key))
        return std::nullopt;
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        wrongKind(key, "text");
    return v.toString();
}

std::optional<bool> optBool(const QJsonObject &o, const char *key)
{
    if (absent(o, key))
        return std::nullopt;
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isBool())
        wrongKind(key, "a boolean");
    return v.toBool();
}

std::optional<qint64> optInteger(const QJsonObject &o, const char *key)
{
    if (absent(o, key))
        return std::nullopt;
    const QJsonValue v = o.value(QLatin1String(key));
    // JSON has one number kind: an integer is a number without a fractional part.
    if (!v.isDouble() || std::trunc(v.toDouble()) != v.toDouble())
        wrongKind(key, "an integer");
    return v.toInteger();
}

std::optional<QDateTime> optDate(const QJsonObject &o, const char *key)
{
    const std::optional<QString> text = optText(o, key);
    if (!text)
        return std::nullopt;
    QDateTime dt = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(*text, Qt::ISODate);
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

qint64 readId(const QJsonObject &o)
{
    if (absent(o, "id"))
        return 0;
    const QJsonValue v = o.value(QLatin1String("id"));
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::trunc(d) == d)
            return qint64(d);
        // A fractional id is no id: its text "4.5" does not parse as an integer.
        return 0;
    }
    QString text = v.isString() ? v.toString() : v.toVariant().toString();
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

} // namespace

UserModel UserModel::fromJson(const QJsonObject &json)
{
    UserModel u;
    u.id = readId(json);
    u.name = optText(json, "name").value_or(QString());
    u.email = optText(json, "email").value_or(QString());
    u.role = optText(json, "role").value_or(QStringLiteral("doctor"));
    u.phone = optText(json, "phone");
    u.isStaff = optBool(json, "is_staff").value_or(false);
    u.registrationNumber = optText(json, "registration_number");
    if (!u.registrationNumber)
        u.registrationNumber = optText(json, "license_number");
    u.specialization = optText(json, "specialization");
    u.qualification = optText(json, "qualification");
    u.bio = optText(json, "bio");
    const QJsonValue prefs = json.value(QLatin1String("notification_preferences"));
    if (prefs.isObject())
        u.notificationPreferences = prefs.toObject();
    else if (prefs.isArray())
        u.notificationPreferences = QJsonObject();
    u.createdAt = optDate(json, "created_at");
    u.updatedAt = optDate(json, "updated_at");
    u.username = optText(json, "username");
    u.isActive = optBool(json, "is_active");
    u.experienceYears = optInteger(json, "experience_years");
    u.address = optText(json, "address");
    u.profileImage = optText(json, "profile_image");
    u.language = optText(json, "language");
    u.timezone = optText(json, "timezone");
    u.gender = optText(json, "gender");
    u.emailVerifiedAt = optDate(json, "email_verified_at");
    u.lastLoginAt = optDate(json, "last_login_at");
    u.usernameLoginEnabled = optBool(json, "username_login_enabled");
    u.mobileLoginEnabled = optBool(json, "mobile_login_enabled");
    u.requireMobileOtp = optBool(json, "require_mobile_otp");
    u.maxActiveSessions = optInteger(json, "max_active_sessions");
    u.activeSessionsCount = optInteger(json, "active_sessions_count");
    return u;
}

QJsonObject UserModel::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("email"), email);
    o.insert(QStringLiteral("role"), role);
    o.insert(QStringLiteral("phone"), json::toJson(phone));
    o.insert(QStringLiteral("is_staff"), isStaff);
    o.insert(QStringLiteral("registration_number"), json::toJson(registrationNumber));
    o.insert(QStringLiteral("license_number"), json::toJson(registrationNumber));
    o.insert(QStringLiteral("specialization"), json::toJson(specialization));
    o.insert(QStringLiteral("qualification"), json::toJson(qualification));
    o.insert(QStringLiteral("bio"), json::toJson(bio));
    o.insert(QStringLiteral("notification_preferences"),
             notificationPreferences ? QJsonValue(*notificationPreferences) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("username"), json::toJson(username));
    o.insert(QStringLiteral("is_active"), json::toJson(isActive));
    o.insert(QStringLiteral("experience_years"), json::toJson(experienceYears));
    o.insert(QStringLiteral("address"), json::toJson(address));
    o.insert(QStringLiteral("profile_image"), json::toJson(profileImage));
    o.insert(QStringLiteral("language"), json::toJson(language));
    o.insert(QStringLiteral("timezone"), json::toJson(timezone));
    o.insert(QStringLiteral("gender"), json::toJson(gender));
    o.insert(QStringLiteral("email_verified_at"), json::toJson(emailVerifiedAt));
    o.insert(QStringLiteral("last_login_at"), json::toJson(lastLoginAt));
    o.insert(QStringLiteral("username_login_enabled"), json::toJson(usernameLoginEnabled));
    o.insert(QStringLiteral("mobile_login_enabled"), json::toJson(mobileLoginEnabled));
    o.insert(QStringLiteral("require_mobile_otp"), json::toJson(requireMobileOtp));
    o.insert(QStringLiteral("max_active_sessions"), json::toJson(maxActiveSessions));
    o.insert(QStringLiteral("active_sessions_count"), json::toJson(activeSessionsCount));
    o.insert(QStringLiteral("created_at"), json::toJson(createdAt));
    o.insert(QStringLiteral("updated_at"), json::toJson(updatedAt));
    return o;
}

bool UserModel::isDoctorStaff() const
{
    if (isStaff)
        return true;
    const QString r = role.toLower();
    return r == QLatin1String("receptionist") || r == QLatin1String("nurse") || r == QLatin1String("assistant") ||
           r == QLatin1String("manager");
}

} // namespace orvanta
