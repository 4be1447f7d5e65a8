#pragma once
// What the clinical document drawers (medical certificate, patient handout, clinical summary)
// are opened with, and what the clinical summary writes back into the prescription. The
// drawers themselves come later; until then the workspace shows a stand-in.

#include "models/medicine/medicine.h"
#include "models/prescription/clinical_data.h"
#include "models/prescription/prescription_patient_info.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvanta {

struct MedicalCertificateSeed
{
    QString patientName;
    QString patientId; // trimmed
    std::optional<QString> age;
    std::optional<QString> gender;
    QString doctorName;
    std::optional<QString> doctorRegistration;
    std::optional<QString> doctorAddress;
    QString diagnosis; // at most 240 characters
    bool bangla = false;
    // PatientDocumentContext::extractVitals
    QMap<QString, QString> vitals;
};

struct PatientHandoutSeed
{
    PrescriptionPatientInfo patient;
    ClinicalData clinical;
    QList<Medicine> medicines; // instruction lines included
    QStringList advice;
    QStringList followUpItems;
    std::optional<QDateTime> followUpDate;
    QString dateText; // "05 Mar 2026"
    QString doctorName;
};

// What a clinical summary hands back.
struct ClinicalSummaryApply
{
    QString extraSymptoms;
    QString newFindings;
    QString notes;
    QList<QVariantMap> pendingResults; // {"name", "value"}
};

struct ClinicalSummarySeed
{
    QString patientId; // trimmed
    QString patientName;
    std::optional<QString> internalPatientId;
    // "liveChiefComplaint", "liveExamination", "liveHistory", "liveDiagnosis",
    // "liveInvestigation": the prescription's texts as they are now.
    QMap<QString, QString> liveTexts;
    QList<Medicine> liveMedicines;
    std::optional<QString> referralText;
    std::function<void(ClinicalSummaryApply)> apply;
};

} // namespace orvanta
