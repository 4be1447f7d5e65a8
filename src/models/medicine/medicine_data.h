#pragma once
// One row of the medicine catalogue. A plain value: it is stored only as a value inside
// other boxes, never attached to a box itself.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include <QJsonObject>
#include <QString>

namespace orvanta {

class MedicineData : public hoardex::HoardexStorable
{
public:
    MedicineData() = default;
    MedicineData(QString dosageForm, QString medicineName, QString genericName, QString powerStrength,
                 QString company, QString category)
        : dosageForm(std::move(dosageForm)), medicineName(std::move(medicineName)),
          genericName(std::move(genericName)), powerStrength(std::move(powerStrength)),
          company(std::move(company)), category(std::move(category))
    {
    }

    QString dosageForm{""};
    QString medicineName{""};
    QString genericName{""};
    QString powerStrength{""};
    QString company{""};
    QString category{""};

    // snake_case keys; a missing or null key gives "". Throws FormatError when a present
    // value is not a text.
    static MedicineData fromJson(const QJsonObject &json);

    friend bool operator==(const MedicineData &a, const MedicineData &b)
    {
        return a.dosageForm == b.dosageForm && a.medicineName == b.medicineName && a.genericName == b.genericName
               && a.powerStrength == b.powerStrength && a.company == b.company && a.category == b.category;
    }
};

class MedicineDataAdapter final : public RecordAdapter<MedicineData, record_type::kMedicineData>
{
public:
    std::shared_ptr<MedicineData> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const MedicineData &value) const override;
};

} // namespace orvanta
