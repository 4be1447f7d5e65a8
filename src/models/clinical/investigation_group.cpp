#include "models/clinical/investigation_group.h"

namespace orvanta {

using hoardex::HoardexValue;

InvestigationGroup::InvestigationGroup(QString id, QString name, QStringList investigations,
                                       std::optional<QStringList> loincCodes, qint64 score,
                                       std::optional<QDateTime> createdAt, std::optional<QDateTime> updatedAt)
    : id(std::move(id)), name(std::move(name)), investigations(std::move(investigations)), score(score),
      createdAt(createdAt.value_or(QDateTime::currentDateTime())),
      updatedAt(updatedAt.value_or(QDateTime::currentDateTime()))
{
    this->loincCodes =
        loincCodes ? std::move(*loincCodes) : QStringList(this->investigations.size(), QStringLiteral(""));
}

std::shared_ptr<InvestigationGroup> InvestigationGroup::copyWith(QStringList newInvestigations,
                                                                 QStringList newLoincCodes, QString newName) const
{
    return std::make_shared<InvestigationGroup>(id, std::move(newName), std::move(newInvestigations),
                                                std::move(newLoincCodes), score, createdAt,
                                                QDateTime::currentDateTime());
}

namespace {

enum class InvestigationGroupField : quint8 {
    id = 0,
    name = 1,
    investigations = 2,
    loincCodes = 3,
    score = 4,
    createdAt = 5,
    updatedAt = 6,
};

} // namespace

std::shared_ptr<InvestigationGroup> InvestigationGroupAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("InvestigationGroup"));
    return std::make_shared<InvestigationGroup>(
        f.text(InvestigationGroupField::id), f.text(InvestigationGroupField::name),
        f.textList(InvestigationGroupField::investigations), f.optTextList(InvestigationGroupField::loincCodes),
        f.integer(InvestigationGroupField::score), f.optDateTime(InvestigationGroupField::createdAt),
        f.optDateTime(InvestigationGroupField::updatedAt));
}

void InvestigationGroupAdapter::write(hoardex::BinaryWriter &writer, const InvestigationGroup &g) const
{
    RecordFieldWriter w(writer, record_field_count::kInvestigationGroup);
    w.field(InvestigationGroupField::id, HoardexValue(g.id));
    w.field(InvestigationGroupField::name, HoardexValue(g.name));
    w.textList(InvestigationGroupField::investigations, g.investigations);
    w.textList(InvestigationGroupField::loincCodes, g.loincCodes);
    w.field(InvestigationGroupField::score, HoardexValue(g.score));
    w.field(InvestigationGroupField::createdAt, HoardexValue(g.createdAt));
    w.field(InvestigationGroupField::updatedAt, HoardexValue(g.updatedAt));
}

} // namespace orvanta
