#include "models/interaction/ddi_interaction_record.h"

#include "models/interaction/drug_pair.h"

namespace orvanta {

using hoardex::HoardexValue;

DdiInteractionRecord::DdiInteractionRecord(const QString &a, const QString &b, DdiSeverity severity,
                                           std::optional<QString> mechanism, std::optional<QString> effectEn,
                                           std::optional<QString> effectBn, std::optional<QString> managementEn,
                                           std::optional<QString> managementBn,
                                           std::optional<QString> evidenceLevel, QStringList sources,
                                           qint64 version)
    : severity(severity), mechanism(std::move(mechanism)), effectEn(std::move(effectEn)),
      effectBn(std::move(effectBn)), managementEn(std::move(managementEn)), managementBn(std::move(managementBn)),
      evidenceLevel(std::move(evidenceLevel)), sources(std::move(sources)), version(version)
{
    std::tie(drugA, drugB) = orderedDrugPair(a, b);
}

std::shared_ptr<DdiInteractionRecord> DdiInteractionRecordAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DdiInteractionRecord"));
    const hoardex::HoardexValue &sev = f.value(2);
    auto stored = sev.kind() == hoardex::HoardexValue::Kind::Object
                      ? std::dynamic_pointer_cast<StoredDdiSeverity>(sev.toObject())
                      : nullptr;
    if (!stored)
        throw hoardex::HoardexTypeError(
            QStringLiteral("DdiInteractionRecord: field 2 must be DdiSeverity, found %1").arg(sev.typeName()));
    return std::make_shared<DdiInteractionRecord>(f.text(0), f.text(1), stored->value, f.optText(3), f.optText(4),
                                                  f.optText(5), f.optText(6), f.optText(7), f.optText(8),
                                                  f.textList(9), f.integer(10));
}

void DdiInteractionRecordAdapter::write(hoardex::BinaryWriter &writer, const DdiInteractionRecord &r) const
{
    RecordFieldWriter w(writer, record_field_count::kDdiInteractionRecord);
    w.field(0, HoardexValue(r.drugA));
    w.field(1, HoardexValue(r.drugB));
    w.field(2, HoardexValue(std::make_shared<StoredDdiSeverity>(r.severity)));
    w.field(3, HoardexValue(r.mechanism));
    w.field(4, HoardexValue(r.effectEn));
    w.field(5, HoardexValue(r.effectBn));
    w.field(6, HoardexValue(r.managementEn));
    w.field(7, HoardexValue(r.managementBn));
    w.field(8, HoardexValue(r.evidenceLevel));
    w.textList(9, r.sources);
    w.field(10, HoardexValue(r.version));
}

} // namespace orvanta
