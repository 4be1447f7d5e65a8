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

namespace {

enum class ChiefComplaintGroupField : quint8 {
    id = 0,
    name = 1,
    complaints = 2,
    score = 3,
    createdAt = 4,
    updatedAt = 5,
};

} // namespace

std::shared_ptr<ChiefComplaintGroup> ChiefComplaintGroupAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("ChiefComplaintGroup"));
    return std::make_shared<ChiefComplaintGroup>(
        f.text(ChiefComplaintGroupField::id), f.text(ChiefComplaintGroupField::name),
        f.textList(ChiefComplaintGroupField::complaints), f.integer(ChiefComplaintGroupField::score),
        f.optDateTime(ChiefComplaintGroupField::createdAt), f.optDateTime(ChiefComplaintGroupField::updatedAt));
}

void ChiefComplaintGroupAdapter::write(hoardex::BinaryWriter &writer, const ChiefComplaintGroup &g) const
{
    RecordFieldWriter w(writer, record_field_count::kChiefComplaintGroup);
    w.field(ChiefComplaintGroupField::id, HoardexValue(g.id));
    w.field(ChiefComplaintGroupField::name, HoardexValue(g.name));
    w.textList(ChiefComplaintGroupField::complaints, g.complaints);
    w.field(ChiefComplaintGroupField::score, HoardexValue(g.score));
    w.field(ChiefComplaintGroupField::createdAt, HoardexValue(g.createdAt));
    w.field(ChiefComplaintGroupField::updatedAt, HoardexValue(g.updatedAt));
}

} // namespace orvanta
