#pragma once
// One account's offline credential in the box "cached_credentials" (keyed by the e-mail,
// lower-cased and trimmed): the bcrypt hash of the password, the last bearer token and the
// backend's user object, with the times the offline limits count from.

#include "hoardex/object/hoardex_object.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvanta {

class CachedCredentials : public hoardex::HoardexObject
{
public:
    QString email;
    QString passwordHash;
    std::optional<QString> token;
    std::optional<QJsonObject> userData;
    QDateTime cachedAt;
    QDateTime lastLoginAt;
    qint64 offlineLoginCount = 0;
    bool reservedFlag = false;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Whole days (truncated) from cachedAt to `now`.
    qint64 daysSinceCached(const QDateTime &now) const;
    // More than 30 whole days since cachedAt.
    bool isExpired(const QDateTime &now) const;
    // lastLoginAt and updatedAt = now, one more offline sign-in. The caller writes it back.
    void recordOfflineLogin(const QDateTime &now);
};

// Ten numbered fields in index order; the user object as a text-keyed map (nested objects
// and lists kept), read back into the same JSON object.
class CachedCredentialsAdapter final : public RecordAdapter<CachedCredentials, record_type::kCachedCredentials>
{
public:
    std::shared_ptr<CachedCredentials> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const CachedCredentials &value) const override;

    // JSON <-> record-store values: objects become text-keyed maps, arrays value lists,
    // integral numbers integers.
    static hoardex::HoardexValue fromJson(const QJsonValue &value);
    static QJsonValue toJson(const hoardex::HoardexValue &value);
};

} // namespace orvanta
