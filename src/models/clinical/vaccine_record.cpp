#include "models/clinical/vaccine_record.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<VaccineRecord> VaccineRecordAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("VaccineRecord"));
    auto v = std::make_shared<VaccineRecord>();
    v->id = f.text(0);
    v->patientId = f.text(1);
    v->vaccine = f.text(2);
    v->administeredOn = f.dateTime(3);
    v->batchNumber = f.optText(4);
    v->administeredBy = f.optText(5);
    v->note = f.optText(6);
    return v;
}

void VaccineRecordAdapter::write(hoardex::BinaryWriter &writer, const VaccineRecord &v) const
{
    RecordFieldWriter w(writer, record_field_count::kVaccineRecord);
    w.field(0, HoardexValue(v.id));
    w.field(1, HoardexValue(v.patientId));
    w.field(2, HoardexValue(v.vaccine));
    w.field(3, HoardexValue(v.administeredOn));
    w.field(4, HoardexValue(v.batchNumber));
    w.field(5, HoardexValue(v.administeredBy));
    w.field(6, HoardexValue(v.note));
}

} // namespace orvanta
