#include "services/audit/access_event.h"

namespace orvanta {

std::shared_ptr<AccessEvent> AccessEventAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AccessEvent"));
    return std::make_shared<AccessEvent>(f.text(0), f.text(1), f.text(2), f.dateTime(3), f.optText(4));
}

void AccessEventAdapter::write(hoardex::BinaryWriter &writer, const AccessEvent &e) const
{
    RecordFieldWriter w(writer, record_field_count::kAccessEvent);
    w.field(0, hoardex::HoardexValue(e.id));
    w.field(1, hoardex::HoardexValue(e.patientHash));
    w.field(2, hoardex::HoardexValue(e.action));
    w.field(3, hoardex::HoardexValue(e.timestamp));
    w.field(4, e.resource ? hoardex::HoardexValue(*e.resource) : hoardex::HoardexValue());
}

} // namespace orvanta
