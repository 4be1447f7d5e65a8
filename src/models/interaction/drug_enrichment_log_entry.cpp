#include "models/interaction/drug_enrichment_log_entry.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

enum class DrugEnrichmentLogEntryField : quint8 {
    drugKey = 0,
    attemptedAt = 1,
    sources = 2,
    completenessScore = 3,
    status = 4,
    failReason = 5,
    retryCount = 6,
};

} // namespace

std::shared_ptr<DrugEnrichmentLogEntry> DrugEnrichmentLogEntryAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DrugEnrichmentLogEntry"));
    return std::make_shared<DrugEnrichmentLogEntry>(
        f.text(DrugEnrichmentLogEntryField::drugKey),
        f.optInteger(DrugEnrichmentLogEntryField::attemptedAt).value_or(0),
        f.optText(DrugEnrichmentLogEntryField::status).value_or(QStringLiteral("pending")),
        f.optInteger(DrugEnrichmentLogEntryField::completenessScore).value_or(0),
        f.optText(DrugEnrichmentLogEntryField::failReason),
        f.optInteger(DrugEnrichmentLogEntryField::retryCount).value_or(0),
        f.optTextList(DrugEnrichmentLogEntryField::sources).value_or(QStringList{}));
}

void DrugEnrichmentLogEntryAdapter::write(hoardex::BinaryWriter &writer, const DrugEnrichmentLogEntry &e) const
{
    RecordFieldWriter w(writer, record_field_count::kDrugEnrichmentLogEntry);
    w.field(DrugEnrichmentLogEntryField::drugKey, HoardexValue(e.drugKey));
    w.field(DrugEnrichmentLogEntryField::attemptedAt, HoardexValue(e.attemptedAt));
    w.textList(DrugEnrichmentLogEntryField::sources, e.sources);
    w.field(DrugEnrichmentLogEntryField::completenessScore, HoardexValue(e.completenessScore));
    w.field(DrugEnrichmentLogEntryField::status, HoardexValue(e.status));
    w.field(DrugEnrichmentLogEntryField::failReason, HoardexValue(e.failReason));
    w.field(DrugEnrichmentLogEntryField::retryCount, HoardexValue(e.retryCount));
}

} // namespace orvanta
