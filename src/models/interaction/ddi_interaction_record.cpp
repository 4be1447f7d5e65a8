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

namespace {

enum class DdiInteractionRecordField : quint8 {
    drugA = 0,
    drugB = 1,
    severity = 2,
    mechanism = 3,
    effectEn = 4,
    effectBn = 5,
    managementEn = 6,
    managementBn = 7,
    evidenceLevel = 8,
    sources = 9,
    version = 10,
};

} // namespace

std::shared_ptr<DdiInteractionRecord> DdiInteractionRecordAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DdiInteractionRecord"));
    const hoardex::HoardexValue &sev = f.value(DdiInteractionRecordField::severity);
    auto stored = sev.kind() == hoardex::HoardexValue::Kind::Object
                      ? std::dynamic_pointer_cast<StoredDdiSeverity>(sev.toObject())
                      : nullptr;
    if (!stored)
        throw hoardex::HoardexTypeError(
            QStringLiteral("DdiInteractionRecord: field 2 must be DdiSeverity, found %1").arg(sev.typeName()));
    return std::make_shared<DdiInteractionRecord>(
        f.text(DdiInteractionRecordField::drugA), f.text(DdiInteractionRecordField::drugB), stored->value,
        f.optText(DdiInteractionRecordField::mechanism), f.optText(DdiInteractionRecordField::effectEn),
        f.optText(DdiInteractionRecordField::effectBn), f.optText(DdiInteractionRecordField::managementEn),
        f.optText(DdiInteractionRecordField::managementBn), f.optText(DdiInteractionRecordField::evidenceLevel),
        f.textList(DdiInteractionRecordField::sources), f.integer(DdiInteractionRecordField::version));
}

void DdiInteractionRecordAdapter::write(hoardex::BinaryWriter &writer, const DdiInteractionRecord &r) const
{
    RecordFieldWriter w(writer, record_field_count::kDdiInteractionRecord);
    w.field(DdiInteractionRecordField::drugA, HoardexValue(r.drugA));
    w.field(DdiInteractionRecordField::drugB, HoardexValue(r.drugB));
    w.field(DdiInteractionRecordField::severity, HoardexValue(std::make_shared<StoredDdiSeverity>(r.severity)));
    w.field(DdiInteractionRecordField::mechanism, HoardexValue(r.mechanism));
    w.field(DdiInteractionRecordField::effectEn, HoardexValue(r.effectEn));
    w.field(DdiInteractionRecordField::effectBn, HoardexValue(r.effectBn));
    w.field(DdiInteractionRecordField::managementEn, HoardexValue(r.managementEn));
    w.field(DdiInteractionRecordField::managementBn, HoardexValue(r.managementBn));
    w.field(DdiInteractionRecordField::evidenceLevel, HoardexValue(r.evidenceLevel));
    w.textList(DdiInteractionRecordField::sources, r.sources);
    w.field(DdiInteractionRecordField::version, HoardexValue(r.version));
}

} // namespace orvanta
