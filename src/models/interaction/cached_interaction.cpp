#include "models/interaction/cached_interaction.h"

#include "models/interaction/drug_pair.h"

namespace orvanta {

using hoardex::HoardexValue;

QString CachedInteraction::pairKey(const QString &a, const QString &b)
{
    return drugPairKey(a, b, QStringLiteral("|"));
}

namespace {

enum class CachedInteractionField : quint8 {
    id = 0,
    drugA = 1,
    drugB = 2,
    severity = 3,
    mechanism = 4,
    clinicalEffect = 5,
    onset = 6,
    management = 7,
    evidenceGrade = 8,
    contraindicated = 9,
    references = 10,
    updatedAtUnix = 11,
};

} // namespace

std::shared_ptr<CachedInteraction> CachedInteractionAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("CachedInteraction"));
    auto c = std::make_shared<CachedInteraction>(
        f.integer(CachedInteractionField::id), f.text(CachedInteractionField::drugA),
        f.text(CachedInteractionField::drugB), f.text(CachedInteractionField::severity),
        f.text(CachedInteractionField::evidenceGrade), f.boolean(CachedInteractionField::contraindicated),
        f.integer(CachedInteractionField::updatedAtUnix));
    c->mechanism = f.optText(CachedInteractionField::mechanism);
    c->clinicalEffect = f.optText(CachedInteractionField::clinicalEffect);
    c->onset = f.optText(CachedInteractionField::onset);
    c->management = f.optText(CachedInteractionField::management);
    c->references = f.optTextList(CachedInteractionField::references);
    return c;
}

void CachedInteractionAdapter::write(hoardex::BinaryWriter &writer, const CachedInteraction &c) const
{
    RecordFieldWriter w(writer, record_field_count::kCachedInteraction);
    w.field(CachedInteractionField::id, HoardexValue(c.id));
    w.field(CachedInteractionField::drugA, HoardexValue(c.drugA));
    w.field(CachedInteractionField::drugB, HoardexValue(c.drugB));
    w.field(CachedInteractionField::severity, HoardexValue(c.severity));
    w.field(CachedInteractionField::mechanism, HoardexValue(c.mechanism));
    w.field(CachedInteractionField::clinicalEffect, HoardexValue(c.clinicalEffect));
    w.field(CachedInteractionField::onset, HoardexValue(c.onset));
    w.field(CachedInteractionField::management, HoardexValue(c.management));
    w.field(CachedInteractionField::evidenceGrade, HoardexValue(c.evidenceGrade));
    w.field(CachedInteractionField::contraindicated, HoardexValue(c.contraindicated));
    w.textList(CachedInteractionField::references, c.references);
    w.field(CachedInteractionField::updatedAtUnix, HoardexValue(c.updatedAtUnix));
}

} // namespace orvanta
