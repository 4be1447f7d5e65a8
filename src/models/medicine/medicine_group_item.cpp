#include "models/medicine/medicine_group_item.h"

#include "models/json_reading.h"

namespace orvanta {

using hoardex::HoardexValue;

QJsonObject MedicineGroupItem::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("medicineName"), medicineName);
    o.insert(QStringLiteral("genericName"), genericName);
    o.insert(QStringLiteral("powerStrength"), powerStrength);
    o.insert(QStringLiteral("dosageForm"), dosageForm);
    o.insert(QStringLiteral("company"), company);
    o.insert(QStringLiteral("dosage"), json::toJson(dosage));
    o.insert(QStringLiteral("duration"), json::toJson(duration));
    o.insert(QStringLiteral("advice"), json::toJson(advice));
    return o;
}

std::shared_ptr<MedicineGroupItem> MedicineGroupItemAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MedicineGroupItem"));
    return std::make_shared<MedicineGroupItem>(f.text(0), f.text(1), f.text(2), f.text(3), f.text(4), f.optText(5),
                                               f.optText(6), f.optText(7));
}

void MedicineGroupItemAdapter::write(hoardex::BinaryWriter &writer, const MedicineGroupItem &i) const
{
    RecordFieldWriter w(writer, record_field_count::kMedicineGroupItem);
    w.field(0, HoardexValue(i.medicineName));
    w.field(1, HoardexValue(i.genericName));
    w.field(2, HoardexValue(i.powerStrength));
    w.field(3, HoardexValue(i.dosageForm));
    w.field(4, HoardexValue(i.company));
    w.field(5, HoardexValue(i.dosage));
    w.field(6, HoardexValue(i.duration));
    w.field(7, HoardexValue(i.advice));
}

} // namespace orvanta
