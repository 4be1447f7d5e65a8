#pragma once
// A named group of medicine lines that the doctor adds to a prescription in one step (shown
// as a template in the group editor). Kept in a per-user box under its id; changed only by
// storing a copyWith result under the same key.

#include "models/medicine/medicine_group_item.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class MedicineGroup : public hoardex::HoardexObject
{
public:
    MedicineGroup(QString id, QString name, qint64 score, QString type,
                  std::optional<QList<std::shared_ptr<MedicineGroupItem>>> medicines = std::nullopt,
                  std::optional<QDateTime> createdAt = std::nullopt,
                  std::optional<QDateTime> updatedAt = std::nullopt);

    QString id;
    QString name;
    // Higher scores are listed first.
    qint64 score = 0;
    QString type;
    QList<std::shared_ptr<MedicineGroupItem>> medicines;
    QDateTime createdAt;
    QDateTime updatedAt;

    // A new group with the same id and createdAt, the given values and updatedAt now; this
    // group stays unchanged.
    std::shared_ptr<MedicineGroup> copyWith(QList<std::shared_ptr<MedicineGroupItem>> medicines, QString name,
                                            qint64 score, QString type) const;

    // camelCase keys; the times as ISO-8601 texts.
    QJsonObject toJson() const;
};

class MedicineGroupAdapter final : public RecordAdapter<MedicineGroup, record_type::kMedicineGroup>
{
public:
    std::shared_ptr<MedicineGroup> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const MedicineGroup &value) const override;
};

} // namespace orvanta
