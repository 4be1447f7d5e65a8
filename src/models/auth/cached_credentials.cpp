#include "models/auth/cached_credentials.h"

#include <QJsonArray>

#include <cmath>

namespace orvanta {

qint64 CachedCredentials::daysSinceCached(const QDateTime &now) const
{
    // Whole days, truncated: 30 days and 23 hours is 30.
    return cachedAt.secsTo(now) / 86400;
}

bool CachedCredentials::isExpired(const QDateTime &now) const { return daysSinceCached(now) > 30; }

void CachedCredentials::recordOfflineLogin(const QDateTime &now)
{
    lastLoginAt = now;
    ++offlineLoginCount;
    updatedAt = now;
}

hoardex::HoardexValue CachedCredentialsAdapter::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return hoardex::HoardexValue(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Integers stay integers, so a reader that insists on an integer still gets one.
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return hoardex::HoardexValue(qint64(d));
        return hoardex::HoardexValue(d);
    }
    case QJsonValue::String:
        return hoardex::HoardexValue(value.toString());
    case QJsonValue::Array: {
        hoardex::ValueList list;
        for (const QJsonValue &item : value.toArray())
            list.items.push_back(fromJson(item));
        return hoardex::HoardexValue(std::move(list));
    }
    case QJsonValue::Object: {
        hoardex::ValueMap map;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            map.insert(hoardex::HoardexValue(it.key()), fromJson(it.value()));
        return hoardex::HoardexValue(std::move(map));
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return hoardex::HoardexValue();
}

QJsonValue CachedCredentialsAdapter::toJson(const hoardex::HoardexValue &value)
{
    using Kind = hoardex::HoardexValue::Kind;
    switch (value.kind()) {
    case Kind::Null:
        return QJsonValue(QJsonValue::Null);
    case Kind::Int:
        return QJsonValue(value.toInt());
    case Kind::Double:
        return QJsonValue(value.toDouble());
    case Kind::Bool:
        return QJsonValue(value.toBool());
    case Kind::String:
        return QJsonValue(value.toString());
    case Kind::StringList: {
        QJsonArray a;
        for (const QString &s : value.toStringList())
            a.append(s);
        return a;
    }
    case Kind::List: {
        QJsonArray a;
        for (const hoardex::HoardexValue &item : value.toList().items)
            a.append(toJson(item));
        return a;
    }
    case Kind::Map: {
        QJsonObject o;
        for (const auto &[k, v] : value.toMap().entries)
            o.insert(k.kind() == Kind::String ? k.toString() : toJson(k).toVariant().toString(), toJson(v));
        return o;
    }
    default:
        throw hoardex::HoardexTypeError(QStringLiteral("CachedCredentials: unsupported value in the user object"));
    }
}

namespace {

enum class CachedCredentialsField : quint8 {
    email = 0,
    passwordHash = 1,
    token = 2,
    userData = 3,
    cachedAt = 4,
    lastLoginAt = 5,
    offlineLoginCount = 6,
    reservedFlag = 7,
    createdAt = 8,
    updatedAt = 9,
};

} // namespace

std::shared_ptr<CachedCredentials> CachedCredentialsAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("CachedCredentials"));
    auto c = std::make_shared<CachedCredentials>();
    c->email = f.text(CachedCredentialsField::email);
    c->passwordHash = f.text(CachedCredentialsField::passwordHash);
    c->token = f.optText(CachedCredentialsField::token);
    if (f.has(CachedCredentialsField::userData)) {
        const hoardex::HoardexValue &v = f.value(CachedCredentialsField::userData);
        if (v.kind() != hoardex::HoardexValue::Kind::Map)
            throw hoardex::HoardexTypeError(QStringLiteral("CachedCredentials: field 3 is not a map"));
        c->userData = toJson(v).toObject();
    }
    c->cachedAt = f.dateTime(CachedCredentialsField::cachedAt);
    c->lastLoginAt = f.dateTime(CachedCredentialsField::lastLoginAt);
    c->offlineLoginCount = f.integer(CachedCredentialsField::offlineLoginCount);
    c->reservedFlag = f.boolean(CachedCredentialsField::reservedFlag);
    c->createdAt = f.dateTime(CachedCredentialsField::createdAt);
    c->updatedAt = f.dateTime(CachedCredentialsField::updatedAt);
    return c;
}

void CachedCredentialsAdapter::write(hoardex::BinaryWriter &writer, const CachedCredentials &c) const
{
    RecordFieldWriter w(writer, record_field_count::kCachedCredentials);
    w.field(CachedCredentialsField::email, hoardex::HoardexValue(c.email));
    w.field(CachedCredentialsField::passwordHash, hoardex::HoardexValue(c.passwordHash));
    w.field(CachedCredentialsField::token, c.token ? hoardex::HoardexValue(*c.token) : hoardex::HoardexValue());
    w.field(CachedCredentialsField::userData, c.userData ? fromJson(QJsonValue(*c.userData)) : hoardex::HoardexValue());
    w.field(CachedCredentialsField::cachedAt, hoardex::HoardexValue(c.cachedAt));
    w.field(CachedCredentialsField::lastLoginAt, hoardex::HoardexValue(c.lastLoginAt));
    w.field(CachedCredentialsField::offlineLoginCount, hoardex::HoardexValue(c.offlineLoginCount));
    w.field(CachedCredentialsField::reservedFlag, hoardex::HoardexValue(c.reservedFlag));
    w.field(CachedCredentialsField::createdAt, hoardex::HoardexValue(c.createdAt));
    w.field(CachedCredentialsField::updatedAt, hoardex::HoardexValue(c.updatedAt));
}

} // namespace orvanta
