#include "models/medicine/medicine_data.h"

#include "models/json_reading.h"

namespace orvanta {

using hoardex::HoardexValue;

MedicineData MedicineData::fromJson(const QJsonObject &o)
{
    const QString none = QStringLiteral("");
    constexpr const char *kRecord = "MedicineData";
    return MedicineData(json::text(o, "dosage_form", none, kRecord), json::text(o, "medicine_name", none, kRecord),
                        json::text(o, "generic_name", none, kRecord), json::text(o, "power_strength", none, kRecord),
                        json::text(o, "company", none, kRecord), json::text(o, "category", none, kRecord));
}

namespace {

enum class MedicineDataField : quint8 {
    dosageForm = 0,
    medicineName = 1,
    genericName = 2,
    powerStrength = 3,
    company = 4,
    category = 5,
};

} // namespace

std::shared_ptr<MedicineData> MedicineDataAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MedicineData"));
    return std::make_shared<MedicineData>(
        f.text(MedicineDataField::dosageForm), f.text(MedicineDataField::medicineName),
        f.text(MedicineDataField::genericName), f.text(MedicineDataField::powerStrength),
        f.text(MedicineDataField::company), f.text(MedicineDataField::category));
}

void MedicineDataAdapter::write(hoardex::BinaryWriter &writer, const MedicineData &m) const
{
    RecordFieldWriter w(writer, record_field_count::kMedicineData);
    w.field(MedicineDataField::dosageForm, HoardexValue(m.dosageForm));
    w.field(MedicineDataField::medicineName, HoardexValue(m.medicineName));
    w.field(MedicineDataField::genericName, HoardexValue(m.genericName));
    w.field(MedicineDataField::powerStrength, HoardexValue(m.powerStrength));
    w.field(MedicineDataField::company, HoardexValue(m.company));
    w.field(MedicineDataField::category, HoardexValue(m.category));
}

} // namespace orvanta
