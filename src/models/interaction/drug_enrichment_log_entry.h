#pragma once
// The state of the background enrichment of one drug, kept in the box "drug_enrichment_log"
// under drugKey. Statuses written: "pending", "partial", "complete", "not_on_medex", "failed".

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class DrugEnrichmentLogEntry : public hoardex::HoardexObject
{
public:
    DrugEnrichmentLogEntry(QString drugKey, qint64 attemptedAt, QString status, qint64 completenessScore = 0,
                           std::optional<QString> failReason = std::nullopt, qint64 retryCount = 0,
                           QStringList sources = {})
        : drugKey(std::move(drugKey)), attemptedAt(attemptedAt), sources(std::move(sources)),
          completenessScore(completenessScore), status(std::move(status)), failReason(std::move(failReason)),
          retryCount(retryCount)
    {
    }

    // The drug's name, trimmed and lower-cased.
    QString drugKey;
    // Unix seconds of the latest status change.
    qint64 attemptedAt = 0;
    QStringList sources;
    // 0 to 100.
    qint64 completenessScore = 0;
    QString status;
    std::optional<QString> failReason;
    qint64 retryCount = 0;
};

class DrugEnrichmentLogEntryAdapter final
    : public RecordAdapter<DrugEnrichmentLogEntry, record_type::kDrugEnrichmentLogEntry>
{
public:
    std::shared_ptr<DrugEnrichmentLogEntry> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const DrugEnrichmentLogEntry &value) const override;
};

} // namespace orvanta
