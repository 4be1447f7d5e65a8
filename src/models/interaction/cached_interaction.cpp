#include "models/interaction/cached_interaction.h"

#include "models/interaction/drug_pair.h"

namespace orvanta {

using hoardex::HoardexValue;

QString CachedInteraction::pairKey(const QString &a, const QString &b)
{
    return drugPairKey(a, b, QStringLiteral("|"));
}

std::shared_ptr<CachedInteraction> CachedInteractionAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("CachedInteraction"));
    auto c = std::make_shared<CachedInteraction>(f.integer(0), f.text(1), f.text(2), f.text(3), f.text(8),
                                                 f.boolean(9), f.integer(11));
    c->mechanism = f.optText(4);
    c->clinicalEffect = f.optText(5);
    c->onset = f.optText(6);
    c->management = f.optText(7);
    c->references = f.optTextList(10);
    return c;
}

void CachedInteractionAdapter::write(hoardex::BinaryWriter &writer, const CachedInteraction &c) const
{
    RecordFieldWriter w(writer, record_field_count::kCachedInteraction);
    w.field(0, HoardexValue(c.id));
    w.field(1, HoardexValue(c.drugA));
    w.field(2, HoardexValue(c.drugB));
    w.field(3, HoardexValue(c.severity));
    w.field(4, HoardexValue(c.mechanism));
    w.field(5, HoardexValue(c.clinicalEffect));
    w.field(6, HoardexValue(c.onset));
    w.field(7, HoardexValue(c.management));
    w.field(8, HoardexValue(c.evidenceGrade));
    w.field(9, HoardexValue(c.contraindicated));
    w.textList(10, c.references);
    w.field(11, HoardexValue(c.updatedAtUnix));
}

} // namespace orvanta
