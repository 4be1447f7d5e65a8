#include "models/clinical/chief_complaint_group.h"

namespace orvanta {

using hoardex::HoardexValue;

ChiefComplaintGroup::ChiefComplaintGroup(QString id, QString name, QStringList complaints, qint64 score,
                                         std::optional<QDateTime> createdAt, std::optional<QDateTime> updatedAt)
    : id(std::move(id)), name(std::move(name)), complaints(std::move(complaints)), score(score),
      createdAt(createdAt.value_or(QDateTime::currentDateTime())),
      updatedAt(updatedAt.value_or(QDateTime::currentDateTime()))
{
}

std::shared_ptr<ChiefComplaintGroup> ChiefComplaintGroup::copyWith(QStringList newComplaints, QString newName,
                                                                   qint64 newScore) const
{
    return std::make_shared<ChiefComplaintGroup>(id, std::move(newName), std::move(newComplaints), newScore,
                                                 createdAt, QDateTime::currentDateTime());
}

std::shared_ptr<ChiefComplaintGroup> ChiefComplaintGroupAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ChiefComplaintGroup"));
    return std::make_shared<ChiefComplaintGroup>(f.text(0), f.text(1), f.textList(2), f.integer(3),
                                                 f.optDateTime(4), f.optDateTime(5));
}

void ChiefComplaintGroupAdapter::write(hoardex::BinaryWriter &writer, const ChiefComplaintGroup &g) const
{
    RecordFieldWriter w(writer, record_field_count::kChiefComplaintGroup);
    w.field(0, HoardexValue(g.id));
    w.field(1, HoardexValue(g.name));
    w.textList(2, g.complaints);
    w.field(3, HoardexValue(g.score));
    w.field(4, HoardexValue(g.createdAt));
    w.field(5, HoardexValue(g.updatedAt));
}

} // namespace orvanta
