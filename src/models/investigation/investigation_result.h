#pragma once
// One recorded result of one investigation for one patient: a laboratory value (or one
// parameter of a panel), a report, a free note, or an uploaded report file that still waits
// for its values to be read. The value is a typed payload; the record carries who, when,
// what and where from. Kept in the box "investigation_results" under `resultId`; the store
// treats two results with the same `dedupeKey` as the same result.

#include <memory>
#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "hoardex/object/hoardex_object.h"
#include "models/investigation/investigation_enums.h"
#include "models/investigation/investigation_payload.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

class InvestigationResult : public hoardex::HoardexObject
{
public:
    // Upload states of `syncStatusWire`.
    static inline const QString kLocalOnly = QStringLiteral("local_only");
    static inline const QString kPendingSync = QStringLiteral("pending_sync");
    static inline const QString kSynced = QStringLiteral("synced");
    static inline const QString kSyncFailed = QStringLiteral("sync_failed");

    struct Init
    {
        QString resultId {};
        QString patientId {};
        std::optional<QString> prescriptionId {};
        QString category {};
        QString canonicalTestKey {};
        QString rawName {};
        std::optional<QString> groupKey {};
        std::shared_ptr<InvestigationPayload> payload {};
        QDateTime timestamp {};
        QDateTime enteredAt {};
        std::optional<QString> enteredBy {};
        std::optional<QDateTime> editedAt {};
        std::optional<QString> editedBy {};
        QString sourceWire {};
        std::optional<QStringList> attachmentIds {};
        std::optional<QString> ocrEngine {};
        std::optional<double> ocrConfidence {};
        std::optional<QString> ocrStatus {};
        bool isCombinedSheetSection = false;
        std::optional<qint64> combinedSheetSectionIndex {};
        std::optional<QString> syncStatusWire {};
        std::optional<QString> serverRecordId {};
        std::optional<QString> legacyJsonRef {};
        bool clinicianConfirmed = false;
        std::optional<qint64> sourcePageNumber {};
    };

    explicit InvestigationResult(Init init);
    // Records have identity; copies would break the one-key-per-object rule of the store.
    InvestigationResult(const InvestigationResult &) = delete;
    InvestigationResult &operator=(const InvestigationResult &) = delete;

    // Fields the owning code may change.
    QString resultId;
    QDateTime timestamp;
    QString sourceWire;
    bool clinicianConfirmed = false;
    bool isCombinedSheetSection = false;
    std::optional<qint64> combinedSheetSectionIndex;
    std::optional<qint64> sourcePageNumber;
    QString syncStatusWire;
    std::optional<QString> serverRecordId;

    const QString &patientId() const { return _patientId; }
    const std::optional<QString> &prescriptionId() const { return _prescriptionId; }
    const QString &category() const { return _category; }
    const QString &canonicalTestKey() const { return _canonicalTestKey; }
    const QString &rawName() const { return _rawName; }
    const std::optional<QString> &groupKey() const { return _groupKey; }
    const std::shared_ptr<InvestigationPayload> &payload() const { return _payload; }
    const QDateTime &enteredAt() const { return _enteredAt; }
    const std::optional<QString> &enteredBy() const { return _enteredBy; }
    const std::optional<QDateTime> &editedAt() const { return _editedAt; }
    const std::optional<QString> &editedBy() const { return _editedBy; }
    const QStringList &attachmentIds() const { return _attachmentIds; }
    const std::optional<QString> &ocrEngine() const { return _ocrEngine; }
    const std::optional<double> &ocrConfidence() const { return _ocrConfidence; }
    const std::optional<QString> &ocrStatus() const { return _ocrStatus; }
    const std::optional<QString> &legacyJsonRef() const { return _legacyJsonRef; }

    // The payload's summary, or "—" without a payload.
    QString summaryText() const;
    InvestigationSource source() const { return fromWire<InvestigationSource>(sourceWire); }
    // A laboratory value's flag; `unflagged` for any other payload.
    InvestigationFlagTier flagTier() const;
    bool isAbnormal() const;
    std::optional<double> canonicalValue() const;
    std::optional<QString> canonicalUnit() const;
    // An uploaded report file whose values have not been read yet.
    bool isFilePlaceholder() const;
    // A result that carries no value.
    bool isEmptyPlaceholder() const;
    // patient|prescription|test|payload type|sub-parameter|day|source|sheet section.
    QString dedupeKey() const;
    // Written as the before and after texts of revisions; never read back.
    QJsonObject toJson() const;
    QString toString() const;

    // The system's standard date-time text: ISO 8601 to the millisecond, "Z" for UTC.
    static QString isoText(const QDateTime &dt);

private:
    QString _patientId;
    std::optional<QString> _prescriptionId;
    QString _category;
    QString _canonicalTestKey;
    QString _rawName;
    std::optional<QString> _groupKey;
    std::shared_ptr<InvestigationPayload> _payload;
    QDateTime _enteredAt;
    std::optional<QString> _enteredBy;
    std::optional<QDateTime> _editedAt;
    std::optional<QString> _editedBy;
    QStringList _attachmentIds;
    std::optional<QString> _ocrEngine;
    std::optional<double> _ocrConfidence;
    std::optional<QString> _ocrStatus;
    std::optional<QString> _legacyJsonRef;
};

class InvestigationResultAdapter final : public RecordAdapter<InvestigationResult, record_type::kInvestigationResult>
{
public:
    std::shared_ptr<InvestigationResult> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const InvestigationResult &value) const override;
};

} // namespace orvanta
