#pragma once
// A named set of chief complaints that the doctor applies to a prescription in one click.
// Kept in the box "chief_complaint_groups" under its id; the group service lists the highest
// score first and renews updatedAt through copyWith each time a group is applied.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta {

class ChiefComplaintGroup : public hoardex::HoardexObject
{
public:
    // Missing times are the moment of construction, in local time.
    ChiefComplaintGroup(QString id, QString name, QStringList complaints, qint64 score,
                        std::optional<QDateTime> createdAt = std::nullopt,
                        std::optional<QDateTime> updatedAt = std::nullopt);

    QString id;
    QString name;
    QStringList complaints;
    qint64 score = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    // A new group with the same id and createdAt, the given values and updatedAt now, even
    // when nothing else differs; this group stays unchanged.
    std::shared_ptr<ChiefComplaintGroup> copyWith(QStringList complaints, QString name, qint64 score) const;
};

// Six fields: 0 id, 1 name, 2 complaints, 3 score, 4 createdAt, 5 updatedAt.
class ChiefComplaintGroupAdapter final : public RecordAdapter<ChiefComplaintGroup, record_type::kChiefComplaintGroup>
{
public:
    std::shared_ptr<ChiefComplaintGroup> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const ChiefComplaintGroup &value) const override;
};

} // namespace orvanta
