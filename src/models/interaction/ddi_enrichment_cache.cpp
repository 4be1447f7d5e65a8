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

namespace {

enum class DdiEnrichmentCacheField : quint8 {
    drugA = 0,
    drugB = 1,
    severity = 2,
    mechanism = 3,
    management = 4,
    evidenceGrade = 5,
    sources = 6,
    fetchedAt = 7,
};

} // namespace

std::shared_ptr<DdiEnrichmentCache> DdiEnrichmentCacheAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DdiEnrichmentCache"));
    return std::make_shared<DdiEnrichmentCache>(
        f.optText(DdiEnrichmentCacheField::drugA).value_or(QString("")),
        f.optText(DdiEnrichmentCacheField::drugB).value_or(QString("")),
        f.optText(DdiEnrichmentCacheField::severity).value_or(QStringLiteral("unknown")),
        f.optText(DdiEnrichmentCacheField::mechanism), f.optText(DdiEnrichmentCacheField::management),
        f.optText(DdiEnrichmentCacheField::evidenceGrade).value_or(QStringLiteral("C")),
        f.optTextList(DdiEnrichmentCacheField::sources).value_or(QStringList{}),
        f.optInteger(DdiEnrichmentCacheField::fetchedAt).value_or(0));
}

void DdiEnrichmentCacheAdapter::write(hoardex::BinaryWriter &writer, const DdiEnrichmentCache &c) const
{
    RecordFieldWriter w(writer, record_field_count::kDdiEnrichmentCache);
    w.field(DdiEnrichmentCacheField::drugA, HoardexValue(c.drugA));
    w.field(DdiEnrichmentCacheField::drugB, HoardexValue(c.drugB));
    w.field(DdiEnrichmentCacheField::severity, HoardexValue(c.severity));
    w.field(DdiEnrichmentCacheField::mechanism, HoardexValue(c.mechanism));
    w.field(DdiEnrichmentCacheField::management, HoardexValue(c.management));
    w.field(DdiEnrichmentCacheField::evidenceGrade, HoardexValue(c.evidenceGrade));
    w.textList(DdiEnrichmentCacheField::sources, c.sources);
    w.field(DdiEnrichmentCacheField::fetchedAt, HoardexValue(c.fetchedAt));
}

} // namespace orvanta
