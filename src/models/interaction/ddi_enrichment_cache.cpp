#include "models/interaction/ddi_enrichment_cache.h"

#include "models/interaction/drug_pair.h"

namespace orvanta {

using hoardex::HoardexValue;

std::pair<QString, QString> DdiEnrichmentCache::_normalise(const QString &a, const QString &b)
{
    return orderedDrugPair(a, b);
}

DdiEnrichmentCache::DdiEnrichmentCache(const QString &a, const QString &b, QString severity,
                                       std::optional<QString> mechanism, std::optional<QString> management,
                                       QString evidenceGrade, QStringList sources, qint64 fetchedAt)
    : severity(std::move(severity)), mechanism(std::move(mechanism)), management(std::move(management)),
      evidenceGrade(std::move(evidenceGrade)), sources(std::move(sources)), fetchedAt(fetchedAt)
{
    std::tie(drugA, drugB) = _normalise(a, b);
}

std::shared_ptr<DdiEnrichmentCache> DdiEnrichmentCacheAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DdiEnrichmentCache"));
    return std::make_shared<DdiEnrichmentCache>(
        f.optText(0).value_or(QString("")), f.optText(1).value_or(QString("")),
        f.optText(2).value_or(QStringLiteral("unknown")), f.optText(3), f.optText(4),
        f.optText(5).value_or(QStringLiteral("C")), f.optTextList(6).value_or(QStringList{}),
        f.optInteger(7).value_or(0));
}

void DdiEnrichmentCacheAdapter::write(hoardex::BinaryWriter &writer, const DdiEnrichmentCache &c) const
{
    RecordFieldWriter w(writer, record_field_count::kDdiEnrichmentCache);
    w.field(0, HoardexValue(c.drugA));
    w.field(1, HoardexValue(c.drugB));
    w.field(2, HoardexValue(c.severity));
    w.field(3, HoardexValue(c.mechanism));
    w.field(4, HoardexValue(c.management));
    w.field(5, HoardexValue(c.evidenceGrade));
    w.textList(6, c.sources);
    w.field(7, HoardexValue(c.fetchedAt));
}

} // namespace orvanta
