#include "models/interaction/drug_enrichment_log_entry.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<DrugEnrichmentLogEntry> DrugEnrichmentLogEntryAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DrugEnrichmentLogEntry"));
    return std::make_shared<DrugEnrichmentLogEntry>(
        f.text(0), f.optInteger(1).value_or(0), f.optText(4).value_or(QStringLiteral("pending")),
        f.optInteger(3).value_or(0), f.optText(5), f.optInteger(6).value_or(0),
        f.optTextList(2).value_or(QStringList{}));
}

void DrugEnrichmentLogEntryAdapter::write(hoardex::BinaryWriter &writer, const DrugEnrichmentLogEntry &e) const
{
    RecordFieldWriter w(writer, record_field_count::kDrugEnrichmentLogEntry);
    w.field(0, HoardexValue(e.drugKey));
    w.field(1, HoardexValue(e.attemptedAt));
    w.textList(2, e.sources);
    w.field(3, HoardexValue(e.completenessScore));
    w.field(4, HoardexValue(e.status));
    w.field(5, HoardexValue(e.failReason));
    w.field(6, HoardexValue(e.retryCount));
}

} // namespace orvanta
