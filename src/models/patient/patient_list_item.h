#pragma once
// One row of the patient list: a flattened copy of a SavedPatient kept in the encrypted box
// "patient_list_view" under the patient's id, so the list can be shown, searched and sorted
// without decoding every patient. Times are milliseconds since the epoch.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace orvanta {

class SavedPatient;

class PatientListItem : public hoardex::HoardexObject
{
public:
    explicit PatientListItem(QString id) : id(std::move(id)) {}

    QString id;
    QString displayId;  // empty when the patient has no displayed id
    QString name;
    std::optional<QString> phone;
    std::optional<QString> gender;
    std::optional<QString> bloodGroup;
    std::optional<QString> address;
    std::optional<QString> age;
    std::optional<qint64> ageYears;
    std::optional<qint64> ageMonths;
    std::optional<qint64> ageDays;
    std::optional<qint64> dateOfBirthMs;
    std::optional<qint64> lastVisitMs;
    qint64 createdAtMs = 0;
    std::optional<qint64> updatedAtMs;
    qint64 sortKey = 0;  // latest activity; the list shows rows by descending sort key
    std::optional<qint64> nextFollowUpMs;
    QString searchBlob;
    QStringList diagTokens;

    // A row for the patient; the diagnosis tokens and follow-up come from its prescriptions.
    static std::shared_ptr<PatientListItem> fromSavedPatient(const SavedPatient &patient,
                                                             const std::optional<QStringList> &diagTokens,
                                                             const std::optional<QDateTime> &nextFollowUp);
    // Name, phone, displayed id, internal id and every former temporary id, one per line,
    // lower-cased. Deterministic: a stored blob that differs from a fresh one is stale.
    static QString buildSearchBlob(const QString &internalId, const std::optional<QString> &displayId,
                                   const std::optional<QStringList> &formerTempIds, const QString &name,
                                   const std::optional<QString> &phone);

    std::optional<QDateTime> nextFollowUp() const;
    // The row in the key forms of the patient map, plus "_search_blob", "_diag_tokens", "_sort_key".
    QJsonObject toRowMap() const;
};

class PatientListItemAdapter final : public RecordAdapter<PatientListItem, record_type::kPatientListItem>
{
public:
    std::shared_ptr<PatientListItem> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const PatientListItem &value) const override;
};

// A patient whose backend copy disagrees with the local one in fields a person must
// reconcile. Held in memory only.
struct PatientSyncConflict
{
    QString patientId;
    QJsonObject localData;
    QJsonObject serverData;
    QStringList conflictingFields;
    QDateTime detectedAt;
};

} // namespace orvanta
