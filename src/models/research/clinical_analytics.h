#pragma once
// One de-identified analytics row per saved prescription, kept encrypted in the box
// "clinical_analytics" under the prescription's id. Written as "unknown" outcome and response;
// the analytics service replaces both when an earlier visit of the patient can be compared.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace orvanta {

class ClinicalAnalytics : public hoardex::HoardexObject
{
public:
    QString patientId;
    QDateTime visitDate;
    // "Improved", "Stable", "Worsened", "Referred" or "unknown".
    QString visitOutcome;
    // 0 to 10; 0 when no severity is known.
    qint64 symptomSeverityScore = 0;
    QStringList diagnosesICD10;
    bool antibioticPrescribed = false;
    QStringList medicationClasses;
    // Longest medicine duration, in days.
    qint64 treatmentDuration = 0;
    double treatmentCost = 0;
    std::optional<QDateTime> nextVisitScheduled;
    bool patientCompliance = false;
    // "Excellent", "Good", "Fair", "Poor", "Adverse Reaction", "No Response" or "unknown".
    QString treatmentResponse;
    QString prescriptionId;
    QVariantMap vitalSigns;
    QStringList investigationsOrdered;
    QMap<QString, QString> investigationResults;

    // (outcome points + response points + 1 when compliant) / 9 * 10: from about 1.67 to 10;
    // a fresh row ("unknown", "unknown", not compliant) scores 5. Labels match exactly.
    double treatmentEffectivenessScore() const;
    // An antibiotic given for at least 5 days with a "Poor" or "No Response" response.
    bool isAntibioticResistanceConcern() const;

    // The sixteen fields under their names (times as ISO-8601, absent follow-up as null), then
    // "treatmentEffectivenessScore" and "isAntibioticResistanceConcern". There is no reader.
    QJsonObject toJson() const;
};

// Sixteen fields in the order of the members above; only 9 (nextVisitScheduled) may be null.
class ClinicalAnalyticsAdapter final : public RecordAdapter<ClinicalAnalytics, record_type::kClinicalAnalytics>
{
public:
    std::shared_ptr<ClinicalAnalytics> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const ClinicalAnalytics &value) const override;
};

} // namespace orvanta
