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

std::shared_ptr<DuplicateOverride> DuplicateOverrideAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DuplicateOverride"));
    return std::make_shared<DuplicateOverride>(f.text(0), f.text(1), f.text(2), f.text(3), f.text(4), f.text(5),
                                               f.optText(6), f.integer(7), f.integer(8), f.optText(9));
}

void DuplicateOverrideAdapter::write(hoardex::BinaryWriter &writer, const DuplicateOverride &o) const
{
    RecordFieldWriter w(writer, record_field_count::kDuplicateOverride);
    w.field(0, HoardexValue(o.pairKey));
    w.field(1, HoardexValue(o.drugA));
    w.field(2, HoardexValue(o.drugB));
    w.field(3, HoardexValue(o.kind));
    w.field(4, HoardexValue(o.severity));
    w.field(5, HoardexValue(o.reason));
    w.field(6, HoardexValue(o.prescriptionUuid));
    w.field(7, HoardexValue(o.overriddenAt));
    w.field(8, HoardexValue(o.overrideCount));
    w.field(9, HoardexValue(o.note));
}

} // namespace orvanta
