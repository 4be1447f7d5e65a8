#pragma once
// One entry of the audit trail of hand-entered results: the complete JSON form of a result
// before and after a change. Kept in the box "investigation_result_revisions" under
// `revisionId`; nothing reads a revision's content back.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>

#include "hoardex/binary/hoardex_value.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

class InvestigationResultRevision : public hoardex::HoardexStorable
{
public:
    static inline const QString kManualEdit = QStringLiteral("manual_edit");
    static inline const QString kSameDayCorrection = QStringLiteral("same_day_correction");

    QString revisionId;
    QString resultId;
    QString patientId;
    std::optional<QString> prescriptionId;
    QString canonicalTestKey;
    // JSON texts of the result's JSON form.
    QString beforeJson;
    QString afterJson;
    QDateTime editedAt;
    std::optional<QString> editedBy;
    QString source;
    // kManualEdit or kSameDayCorrection.
    QString reason;

    // "revision:<resultId>:<editedAt in µs since the epoch>", then ":1", ":2", ... appended
    // until `isTaken` says the id is free, so two edits in the same instant keep both entries.
    static QString makeRevisionId(const QString &resultId, const QDateTime &editedAt,
                                  const std::function<bool(const QString &)> &isTaken);
};

class InvestigationResultRevisionAdapter final
    : public RecordAdapter<InvestigationResultRevision, record_type::kInvestigationResultRevision>
{
public:
    std::shared_ptr<InvestigationResultRevision> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const InvestigationResultRevision &value) const override;
};

} // namespace orvanta
