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

namespace {

enum class MedicineGroupItemField : quint8 {
    medicineName = 0,
    genericName = 1,
    powerStrength = 2,
    dosageForm = 3,
    company = 4,
    dosage = 5,
    duration = 6,
    advice = 7,
};

} // namespace

std::shared_ptr<MedicineGroupItem> MedicineGroupItemAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("MedicineGroupItem"));
    return std::make_shared<MedicineGroupItem>(
        f.text(MedicineGroupItemField::medicineName), f.text(MedicineGroupItemField::genericName),
        f.text(MedicineGroupItemField::powerStrength), f.text(MedicineGroupItemField::dosageForm),
        f.text(MedicineGroupItemField::company), f.optText(MedicineGroupItemField::dosage),
        f.optText(MedicineGroupItemField::duration), f.optText(MedicineGroupItemField::advice));
}

void MedicineGroupItemAdapter::write(hoardex::BinaryWriter &writer, const MedicineGroupItem &i) const
{
    RecordFieldWriter w(writer, record_field_count::kMedicineGroupItem);
    w.field(MedicineGroupItemField::medicineName, HoardexValue(i.medicineName));
    w.field(MedicineGroupItemField::genericName, HoardexValue(i.genericName));
    w.field(MedicineGroupItemField::powerStrength, HoardexValue(i.powerStrength));
    w.field(MedicineGroupItemField::dosageForm, HoardexValue(i.dosageForm));
    w.field(MedicineGroupItemField::company, HoardexValue(i.company));
    w.field(MedicineGroupItemField::dosage, HoardexValue(i.dosage));
    w.field(MedicineGroupItemField::duration, HoardexValue(i.duration));
    w.field(MedicineGroupItemField::advice, HoardexValue(i.advice));
}

} // namespace orvanta
