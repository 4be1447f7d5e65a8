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

std::shared_ptr<MedicineData> MedicineDataAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MedicineData"));
    return std::make_shared<MedicineData>(f.text(0), f.text(1), f.text(2), f.text(3), f.text(4), f.text(5));
}

void MedicineDataAdapter::write(hoardex::BinaryWriter &writer, const MedicineData &m) const
{
    RecordFieldWriter w(writer, record_field_count::kMedicineData);
    w.field(0, HoardexValue(m.dosageForm));
    w.field(1, HoardexValue(m.medicineName));
    w.field(2, HoardexValue(m.genericName));
    w.field(3, HoardexValue(m.powerStrength));
    w.field(4, HoardexValue(m.company));
    w.field(5, HoardexValue(m.category));
}

} // namespace orvanta
