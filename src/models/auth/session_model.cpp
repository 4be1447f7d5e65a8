#include "models/auth/session_model.h"

#include "models/json_error.h"

#include <limits>

namespace orvanta {

namespace {

[[noreturn]] void wrongKind(const char *key, const char *expected)
{
    throw FormatError(QStringLiteral("SessionModel: \"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
}

QString requiredText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        wrongKind(key, "a text");
    return v.toString();
}

// The backend's ids are whole numbers; 7.0 is accepted, 7.5 and texts are not.
int requiredInt(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble() || v.toDouble() != double(v.toInteger()) || v.toInteger() < std::numeric_limits<int>::min()
        || v.toInteger() > std::numeric_limits<int>::max())
        wrongKind(key, "an integer");
    return int(v.toInteger());
}

} // namespace

SessionModel SessionModel::fromJson(const QJsonObject &json)
{
    SessionModel s;
    s.id = requiredInt(json, "id");
    s.device = requiredText(json, "device");
    s.lastUsed = requiredText(json, "last_used");
    s.createdAt = requiredText(json, "created_at");
    const QJsonValue current = json.value(QLatin1String("is_current"));
    if (!current.isUndefined() && !current.isNull() && !current.isBool())
        wrongKind("is_current", "a boolean");
    s.isCurrent = current.toBool(false);
    return s;
}

QJsonObject SessionModel::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("device"), device},
                       {QStringLiteral("last_used"), lastUsed},
                       {QStringLiteral("created_at"), createdAt},
                       {QStringLiteral("is_current"), isCurrent}};
}

QString SessionModel::formattedLastUsed() const
{
    return formattedLastUsedAt(QDateTime::currentDateTime());
}

QString SessionModel::formattedLastUsedAt(const QDateTime &now) const
{
    QDateTime at = QDateTime::fromString(lastUsed, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(lastUsed, Qt::ISODate);
    if (!at.isValid())
        return lastUsed;
    // Whole units, truncated toward zero.
    const qint64 minutes = at.secsTo(now) / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (minutes < 1)
        return QStringLiteral("Just now");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m ago");
    if (hours < 24)
        return QString::number(hours) + QStringLiteral("h ago");
    return QString::number(days) + QStringLiteral("d ago");
}

QString SessionModel::deviceIcon() const
{
    const QString d = device.toLower();
    const auto has = [&d](const char *word) { return d.contains(QLatin1String(word)); };
    if (has("mobile") || has("iphone") || has("android"))
        return QString::fromUtf8("\U0001F4F1");
    if (has("tablet") || has("ipad"))
        return QString::fromUtf8("\U0001F4F2");
    return QString::fromUtf8("\U0001F4BB");
}

} // namespace orvanta
