#include "services/audit/access_event.h"

namespace orvanta {

namespace {

enum class AccessEventField : quint8 {
    id = 0,
    patientHash = 1,
    action = 2,
    timestamp = 3,
    resource = 4,
};

} // namespace

std::shared_ptr<AccessEvent> AccessEventAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AccessEvent"));
    return std::make_shared<AccessEvent>(f.text(AccessEventField::id), f.text(AccessEventField::patientHash),
                                         f.text(AccessEventField::action), f.dateTime(AccessEventField::timestamp),
                                         f.optText(AccessEventField::resource));
}

void AccessEventAdapter::write(hoardex::BinaryWriter &writer, const AccessEvent &e) const
{
    RecordFieldWriter w(writer, record_field_count::kAccessEvent);
    w.field(AccessEventField::id, hoardex::HoardexValue(e.id));
    w.field(AccessEventField::patientHash, hoardex::HoardexValue(e.patientHash));
    w.field(AccessEventField::action, hoardex::HoardexValue(e.action));
    w.field(AccessEventField::timestamp, hoardex::HoardexValue(e.timestamp));
    w.field(AccessEventField::resource, e.resource ? hoardex::HoardexValue(*e.resource) : hoardex::HoardexValue());
}

} // namespace orvanta
