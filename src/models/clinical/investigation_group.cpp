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

std::shared_ptr<InvestigationGroup> InvestigationGroupAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("InvestigationGroup"));
    return std::make_shared<InvestigationGroup>(f.text(0), f.text(1), f.textList(2), f.optTextList(3),
                                                f.integer(4), f.optDateTime(5), f.optDateTime(6));
}

void InvestigationGroupAdapter::write(hoardex::BinaryWriter &writer, const InvestigationGroup &g) const
{
    RecordFieldWriter w(writer, record_field_count::kInvestigationGroup);
    w.field(0, HoardexValue(g.id));
    w.field(1, HoardexValue(g.name));
    w.textList(2, g.investigations);
    w.textList(3, g.loincCodes);
    w.field(4, HoardexValue(g.score));
    w.field(5, HoardexValue(g.createdAt));
    w.field(6, HoardexValue(g.updatedAt));
}

} // namespace orvanta
