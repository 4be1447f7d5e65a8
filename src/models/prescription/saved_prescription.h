#pragma once
// A finished prescription as stored in the per-user box "prescriptions" under its id: the
// patient block, the doctor at the time of writing, every clinical section as printed text
// plus the JSON text of its structured entries, the medicine lines, and the local
// prescription number with its QR payload. Mutable: the database and sync services change
// fields and store it again.

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "hoardex/object/hoardex_object.h"
#include "models/medicine/medicine.h"
#include "models/medicine/saved_medicine.h"
#include "models/prescription/clinical_data.h"
#include "models/prescription/prescription_patient_info.h"
#include "models/record_adapter.h"
#include "models/record_type_ids.h"

namespace orvanta {

enum class PrescriptionType { outdoor, indoor };

QString toName(PrescriptionType t);
// Unknown names fall back to outdoor.
PrescriptionType prescriptionTypeFromName(const QString &name);
// "PrescriptionType.outdoor".
QString toString(PrescriptionType t);

class SavedPrescription : public hoardex::HoardexObject
{
public:
    static constexpr int kSchemaVersion = 2;

    QString id;
    QString patientName;
    QString patientId;
    std::optional<QString> internalPatientId;
    QString age;
    QString gender;
    std::optional<QString> phone;
    std::optional<QString> bloodGroup;
    std::optional<QString> address;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    QString chiefComplaint;
    QString examination;
    QString history;
    QString diagnosis;
    QString investigation;
    std::optional<QString> plan;
    std::optional<QString> treatmentPlan;
    std::optional<QString> comorbidities;
    std::optional<QString> comorbiditiesDataJson;
    std::optional<QString> otNotes;
    std::optional<QString> otNotesDataJson;
    std::optional<QString> riskFactor;
    std::optional<QString> riskFactorDataJson;
    std::optional<QString> referralSelectionsJson;
    QList<std::shared_ptr<SavedMedicine>> medicines;
    QStringList advice;
    std::optional<QDateTime> followUpDate;
    std::optional<QString> referralText;
    std::optional<QStringList> followUpItems;
    std::optional<QString> doctorName;
    std::optional<QString> doctorRegistration;
    std::optional<QString> doctorSpecialization;
    std::optional<QString> doctorQualification;
    std::optional<QString> chiefComplaintDataJson;
    std::optional<QString> investigationDataJson;
    std::optional<QString> examinationDataJson;
    std::optional<QString> historyDataJson;
    std::optional<QString> diagnosisDataJson;
    std::optional<QString> pastReportDataJson;
    std::optional<QString> systemicEnquiry;
    std::optional<QString> systemicEnquiryDataJson;
    std::optional<QString> notes;
    std::optional<bool> discountEnabled;
    std::optional<QString> discountAmount;
    // Nine decimal digits; the backend may replace it on sync.
    std::optional<QString> prescriptionUuid;
    std::optional<QString> qrString;
    bool syncStatus = false;
    std::optional<QDateTime> lastSyncedAt;
    std::optional<QString> serverId;
    std::optional<qint64> schemaVersion = kSchemaVersion;

    struct CreateInputs
    {
        QString id;
        PrescriptionPatientInfo patientInfo;
        ClinicalData clinicalData;
        QList<Medicine> medicines;
        QStringList advice;
        std::optional<QString> discountAmount;
        std::optional<bool> discountEnabled;
        std::optional<QString> doctorName;
        std::optional<QString> doctorQualification;
        std::optional<QString> doctorRegistration;
        std::optional<QString> doctorSpecialization;
        std::optional<QDateTime> followUpDate;
        std::optional<QStringList> followUpItems;
        std::optional<QString> referralSelectionsJson;
        std::optional<QString> referralText;
    };
    // A new, unsaved record with a fresh prescription number and its QR payload. Throws
    // HoardexException only when the secure random source fails.
    static std::shared_ptr<SavedPrescription> create(const CreateInputs &inputs);

    // A nine-digit number (100000000..999999999) drawn uniformly from the secure source.
    static QString _generateLocalPrescriptionUuid();
    // The QR payload, keys in the fixed order "type", "uuid", "app", "v".
    static QString qrPayload(const QString &prescriptionUuid);

    // The editable state rebuilt from the record. Stored JSON texts that do not decode give
    // absent sections and one parse-failure log line each; never throws.
    ClinicalData toClinicalData() const;
    PrescriptionPatientInfo toPatientInfo() const;
    QList<Medicine> toMedicineList() const;
    // Without note lines.
    QList<Medicine> toDrugList() const;
    QStringList chiefComplaintList() const;

    // Lenient readers of the stored JSON texts (absent for absent, undecodable or unexpected
    // input; a failure is logged, a quoted string is not).
    static std::optional<ClinicalEntryList> _parseJsonListData(const std::optional<QString> &text,
                                                               const QString &field = QString(),
                                                               const QString &recordId = QString());
    static std::optional<QList<DiagnosisEntry>> _parseJsonDiagnosisData(const std::optional<QString> &text,
                                                                        const QString &recordId = QString());
    static std::optional<ClinicalEntry> _parseJsonMapData(const std::optional<QString> &text,
                                                          const QString &recordId = QString());
    static QString _formatDiagnosisPreview(const QList<DiagnosisEntry> &entries);
    static QString _formatInvestigationPreview(const ClinicalEntryList &entries);
};

// 51 numbered fields written in declaration order; no defaults applied on reading.
class SavedPrescriptionAdapter final : public RecordAdapter<SavedPrescription, record_type::kSavedPrescription>
{
public:
    std::shared_ptr<SavedPrescription> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const SavedPrescription &value) const override;
};

} // namespace orvanta
