#pragma once
// One account-wide sign-out event ("logout_all") of the local session trail.

#include "hoardex/object/hoardex_object.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QString>

#include <optional>

namespace orvanta {

class SessionAuditEntry : public hoardex::HoardexObject
{
public:
    SessionAuditEntry() = default;
    SessionAuditEntry(QString id, QString event, qint64 timestamp)
        : id(std::move(id)), event(std::move(event)), timestamp(timestamp)
    {
    }

    QString id;
    QString event;
    qint64 timestamp = 0; // seconds since the Unix epoch
    std::optional<QString> extraText1;
    std::optional<QString> extraText2;
};

// Five numbered fields; 0 to 2 required, 3 and 4 text or null.
class SessionAuditEntryAdapter final : public RecordAdapter<SessionAuditEntry, record_type::kSessionAuditEntry>
{
public:
    std::shared_ptr<SessionAuditEntry> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const SessionAuditEntry &value) const override;
};

} // namespace orvanta
