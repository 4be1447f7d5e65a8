#include "models/clinical/vaccine_record.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

enum class VaccineRecordField : quint8 {
    id = 0,
    patientId = 1,
    vaccine = 2,
    administeredOn = 3,
    batchNumber = 4,
    administeredBy = 5,
    note = 6,
};

} // namespace

std::shared_ptr<VaccineRecord> VaccineRecordAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("VaccineRecord"));
    auto v = std::make_shared<VaccineRecord>();
    v->id = f.text(VaccineRecordField::id);
    v->patientId = f.text(VaccineRecordField::patientId);
    v->vaccine = f.text(VaccineRecordField::vaccine);
    v->administeredOn = f.dateTime(VaccineRecordField::administeredOn);
    v->batchNumber = f.optText(VaccineRecordField::batchNumber);
    v->administeredBy = f.optText(VaccineRecordField::administeredBy);
    v->note = f.optText(VaccineRecordField::note);
    return v;
}

void VaccineRecordAdapter::write(hoardex::BinaryWriter &writer, const VaccineRecord &v) const
{
    RecordFieldWriter w(writer, record_field_count::kVaccineRecord);
    w.field(VaccineRecordField::id, HoardexValue(v.id));
    w.field(VaccineRecordField::patientId, HoardexValue(v.patientId));
    w.field(VaccineRecordField::vaccine, HoardexValue(v.vaccine));
    w.field(VaccineRecordField::administeredOn, HoardexValue(v.administeredOn));
    w.field(VaccineRecordField::batchNumber, HoardexValue(v.batchNumber));
    w.field(VaccineRecordField::administeredBy, HoardexValue(v.administeredBy));
    w.field(VaccineRecordField::note, HoardexValue(v.note));
}

} // namespace orvanta
