#include "models/audit/session_audit_entry.h"

namespace orvanta {

namespace {

enum class SessionAuditEntryField : quint8 {
    id = 0,
    event = 1,
    timestamp = 2,
    extraText1 = 3,
    extraText2 = 4,
};

} // namespace

std::shared_ptr<SessionAuditEntry> SessionAuditEntryAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SessionAuditEntry"));
    auto e
        = std::make_shared<SessionAuditEntry>(f.text(SessionAuditEntryField::id), f.text(SessionAuditEntryField::event),
                                              f.integer(SessionAuditEntryField::timestamp));
    e->extraText1 = f.optText(SessionAuditEntryField::extraText1);
    e->extraText2 = f.optText(SessionAuditEntryField::extraText2);
    return e;
}

void SessionAuditEntryAdapter::write(hoardex::BinaryWriter &writer, const SessionAuditEntry &e) const
{
    RecordFieldWriter w(writer, record_field_count::kSessionAuditEntry);
    w.field(SessionAuditEntryField::id, hoardex::HoardexValue(e.id));
    w.field(SessionAuditEntryField::event, hoardex::HoardexValue(e.event));
    w.field(SessionAuditEntryField::timestamp, hoardex::HoardexValue(e.timestamp));
    w.field(SessionAuditEntryField::extraText1,
            e.extraText1 ? hoardex::HoardexValue(*e.extraText1) : hoardex::HoardexValue());
    w.field(SessionAuditEntryField::extraText2,
            e.extraText2 ? hoardex::HoardexValue(*e.extraText2) : hoardex::HoardexValue());
}

} // namespace orvanta
