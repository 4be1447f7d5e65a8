#pragma once
// One medicine line of a medicine group; stored only inside its group's record.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvanta {

class MedicineGroupItem : public hoardex::HoardexObject
{
public:
    explicit MedicineGroupItem(QString medicineName, QString genericName = QString(""),
                               QString powerStrength = QString(""), QString dosageForm = QString(""),
                               QString company = QString(""), std::optional<QString> dosage = std::nullopt,
                               std::optional<QString> duration = std::nullopt,
                               std::optional<QString> advice = std::nullopt)
        : medicineName(std::move(medicineName)), genericName(std::move(genericName)),
          powerStrength(std::move(powerStrength)), dosageForm(std::move(dosageForm)), company(std::move(company)),
          dosage(std::move(dosage)), duration(std::move(duration)), advice(std::move(advice))
    {
    }

    QString medicineName;
    QString genericName;
    QString powerStrength;
    QString dosageForm;
    QString company;
    // Dose schedule, duration and instruction texts of the line.
    std::optional<QString> dosage;
    std::optional<QString> duration;
    std::optional<QString> advice;

    // camelCase keys in field order; absent texts as null.
    QJsonObject toJson() const;
};

class MedicineGroupItemAdapter final : public RecordAdapter<MedicineGroupItem, record_type::kMedicineGroupItem>
{
public:
    std::shared_ptr<MedicineGroupItem> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const MedicineGroupItem &value) const override;
};

} // namespace orvanta
