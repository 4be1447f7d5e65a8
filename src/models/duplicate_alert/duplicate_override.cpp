#include "models/duplicate_alert/duplicate_override.h"

#include "models/interaction/drug_pair.h"

namespace orvanta {

using hoardex::HoardexValue;

QString toName(DuplicateMatchKind kind)
{
    switch (kind) {
    case DuplicateMatchKind::sameGeneric: return QStringLiteral("sameGeneric");
    case DuplicateMatchKind::fdcComponentOverlap: return QStringLiteral("fdcComponentOverlap");
    case DuplicateMatchKind::sameDrugClass: return QStringLiteral("sameDrugClass");
    case DuplicateMatchKind::sameTherapeuticCategory: return QStringLiteral("sameTherapeuticCategory");
    case DuplicateMatchKind::sharedFunctionalTag: break;
    }
    return QStringLiteral("sharedFunctionalTag");
}

QString toString(DuplicateMatchKind kind) { return QStringLiteral("DuplicateMatchKind.") + toName(kind); }

std::optional<DuplicateMatchKind> duplicateMatchKindFromName(const QString &name)
{
    for (auto k : {DuplicateMatchKind::sameGeneric, DuplicateMatchKind::fdcComponentOverlap,
                   DuplicateMatchKind::sameDrugClass, DuplicateMatchKind::sameTherapeuticCategory,
                   DuplicateMatchKind::sharedFunctionalTag}) {
        if (toName(k) == name)
            return k;
    }
    return std::nullopt;
}

QString DuplicateOverride::makePairKey(const QString &a, const QString &b)
{
    return drugPairKey(a, b, QStringLiteral("||"));
}

namespace {

enum class DuplicateOverrideField : quint8 {
    pairKey = 0,
    drugA = 1,
    drugB = 2,
    kind = 3,
    severity = 4,
    reason = 5,
    prescriptionUuid = 6,
    overriddenAt = 7,
    overrideCount = 8,
    note = 9,
};

} // namespace

std::shared_ptr<DuplicateOverride> DuplicateOverrideAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DuplicateOverride"));
    return std::make_shared<DuplicateOverride>(
        f.text(DuplicateOverrideField::pairKey), f.text(DuplicateOverrideField::drugA),
        f.text(DuplicateOverrideField::drugB), f.text(DuplicateOverrideField::kind),
        f.text(DuplicateOverrideField::severity), f.text(DuplicateOverrideField::reason),
        f.optText(DuplicateOverrideField::prescriptionUuid), f.integer(DuplicateOverrideField::overriddenAt),
        f.integer(DuplicateOverrideField::overrideCount), f.optText(DuplicateOverrideField::note));
}

void DuplicateOverrideAdapter::write(hoardex::BinaryWriter &writer, const DuplicateOverride &o) const
{
    RecordFieldWriter w(writer, record_field_count::kDuplicateOverride);
    w.field(DuplicateOverrideField::pairKey, HoardexValue(o.pairKey));
    w.field(DuplicateOverrideField::drugA, HoardexValue(o.drugA));
    w.field(DuplicateOverrideField::drugB, HoardexValue(o.drugB));
    w.field(DuplicateOverrideField::kind, HoardexValue(o.kind));
    w.field(DuplicateOverrideField::severity, HoardexValue(o.severity));
    w.field(DuplicateOverrideField::reason, HoardexValue(o.reason));
    w.field(DuplicateOverrideField::prescriptionUuid, HoardexValue(o.prescriptionUuid));
    w.field(DuplicateOverrideField::overriddenAt, HoardexValue(o.overriddenAt));
    w.field(DuplicateOverrideField::overrideCount, HoardexValue(o.overrideCount));
    w.field(DuplicateOverrideField::note, HoardexValue(o.note));
}

} // namespace orvanta
