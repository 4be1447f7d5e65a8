#pragma once
// An interaction of a drug pair enriched from public sources, read from the box
// "ddi_enrichment_cache". Every field has a default, so even an empty frame reads.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvanta {

class DdiEnrichmentCache : public hoardex::HoardexObject
{
public:
    // Takes the names in any form; stores them normalised and ordered.
    DdiEnrichmentCache(const QString &drugA, const QString &drugB, QString severity = QStringLiteral("unknown"),
                       std::optional<QString> mechanism = std::nullopt,
                       std::optional<QString> management = std::nullopt,
                       QString evidenceGrade = QStringLiteral("C"), QStringList sources = {}, qint64 fetchedAt = 0);

    QString drugA;
    QString drugB;
    QString severity;
    std::optional<QString> mechanism;
    std::optional<QString> management;
    QString evidenceGrade;
    QStringList sources;
    // Stamp of the enrichment; no writer fixes its unit.
    qint64 fetchedAt = 0;

private:
    static std::pair<QString, QString> _normalise(const QString &a, const QString &b);
};

class DdiEnrichmentCacheAdapter final : public RecordAdapter<DdiEnrichmentCache, record_type::kDdiEnrichmentCache>
{
public:
    std::shared_ptr<DdiEnrichmentCache> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const DdiEnrichmentCache &value) const override;
};

} // namespace orvanta
