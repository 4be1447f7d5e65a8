#pragma once
// What the workspace checks and gathers before it opens a clinical document or tool (medical
// certificate, patient handout, clinical summary, meal planner, interaction checker), and what
// it takes back from them. The documents and tools belong to later subsystems; these rules are
// the workspace's side. Pure functions over the prescription.

#include "models/medicine/medicine.h"
#include "models/prescription/clinical_data.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace orvanta {

class PrescriptionWorkspaceState;

namespace workspace_tool_launch {

inline const QString kCertificateNeedsPatient
    = QStringLiteral("Enter patient name and ID before drafting a certificate.");
inline const QString kCertificateNeedsDoctor = QStringLiteral("Doctor profile is missing. Please re-login.");
inline const QString kHandoutNeedsContent
    = QStringLiteral("Add at least one diagnosis or medicine before generating a handout.");
inline const QString kSummaryNeedsId = QStringLiteral("Enter a patient ID before generating a summary.");

// Why each cannot open yet (shown for 4 s), or none.
std::optional<QString> certificateRefusal(const PrescriptionWorkspaceState &state, const QString &doctorName);
std::optional<QString> handoutRefusal(const PrescriptionWorkspaceState &state);
std::optional<QString> summaryRefusal(const PrescriptionWorkspaceState &state);

// The diagnosis text, else the structured names joined by ", "; cut to 240 characters.
QString certificateDiagnosis(const ClinicalData &clinical);
// "05 Mar 2026".
QString handoutDate(const QDateTime &when);

// A clinical summary applied back: symptoms and findings appended, notes after the findings,
// pending results as investigation items.
void applySummary(ClinicalData &clinical, const QString &extraSymptoms, const QString &newFindings,
                  const QString &notes, const QList<QVariantMap> &pendingResults);

// "Pregnancy", "Lactation", "CKD", "Hepatic Impairment" as the examination, history and
// diagnosis texts mention them (English and Bangla), in that order.
QStringList derivedConditions(const ClinicalData &clinical);
// The stored chronic conditions followed by each derived one that none of them contains.
QStringList interactionConditions(const QStringList &stored, const ClinicalData &clinical);

// What the interaction checker checks: each drug line's generic name, else its brand name.
// Instruction lines hold advice text, not a drug, and are left out.
QStringList interactionDrugNames(const QList<Medicine> &medicines);

// ---- meal planner ------------------------------------------------------------------------
// The first non-zero of the stored weight, the examination record's "weight" (pounds when its
// unit says "lbs"), "Weight: N kg" in the text; kilograms in "72.0" form, "" when none.
QString mealPlannerWeight(std::optional<double> storedKg, const ClinicalData &clinical);
// The first non-zero of the stored height, the examination record's height with its unit,
// "Height: N cm|ft|m" in the text; whole centimetres, "" when none.
QString mealPlannerHeight(std::optional<double> storedCm, const ClinicalData &clinical);
// The first serum creatinine of the investigations, else of the past reports; "1.4" form, ""
// when none reads.
QString mealPlannerCreatinine(const ClinicalData &clinical);
// Brand, generic and composition of each drug line and of its combined medicines.
QStringList mealPlannerMedicationNames(const QList<Medicine> &medicines);
// The structured diagnosis names, else the display text's lines without bullets.
QStringList mealPlannerDiagnosisNames(const ClinicalData &clinical);
// The planner's weight and height written into the examination record in kilograms and
// centimetres (a recorded unit becomes "kg" / "cm"); false when nothing changed.
bool writeBackVitals(ClinicalData &clinical, std::optional<double> weightKg, std::optional<double> heightCm);
// "72.0", "72.5".
QString decimalText(double value);

} // namespace workspace_tool_launch
} // namespace orvanta
