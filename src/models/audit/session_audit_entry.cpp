#include "models/audit/session_audit_entry.h"

namespace orvanta {

std::shared_ptr<SessionAuditEntry> SessionAuditEntryAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SessionAuditEntry"));
    auto e = std::make_shared<SessionAuditEntry>(f.text(0), f.text(1), f.integer(2));
    e->extraText1 = f.optText(3);
    e->extraText2 = f.optText(4);
    return e;
}

void SessionAuditEntryAdapter::write(hoardex::BinaryWriter &writer, const SessionAuditEntry &e) const
{
    RecordFieldWriter w(writer, record_field_count::kSessionAuditEntry);
    w.field(0, hoardex::HoardexValue(e.id));
    w.field(1, hoardex::HoardexValue(e.event));
    w.field(2, hoardex::HoardexValue(e.timestamp));
    w.field(3, e.extraText1 ? hoardex::HoardexValue(*e.extraText1) : hoardex::HoardexValue());
    w.field(4, e.extraText2 ? hoardex::HoardexValue(*e.extraText2) : hoardex::HoardexValue());
}

} // namespace orvanta
