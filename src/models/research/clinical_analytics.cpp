#include "models/research/clinical_analytics.h"

#include "models/json_reading.h"
#include "models/research/stored_maps.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

double outcomePoints(const QString &outcome)
{
    if (outcome == QLatin1String("Improved"))
        return 4;
    if (outcome == QLatin1String("Stable"))
        return 3;
    if (outcome == QLatin1String("Worsened"))
        return 1;
    if (outcome == QLatin1String("Referred"))
        return 2;
    return 2.5;
}

double responsePoints(const QString &response)
{
    if (response == QLatin1String("Excellent"))
        return 4;
    if (response == QLatin1String("Good"))
        return 3;
    if (response == QLatin1String("Fair"))
        return 2;
    if (response == QLatin1String("Poor"))
        return 1;
    if (response == QLatin1String("Adverse Reaction"))
        return 0.5;
    return 2;
}

} // namespace

double ClinicalAnalytics::treatmentEffectivenessScore() const
{
    const double sum = outcomePoints(visitOutcome) + responsePoints(treatmentResponse) + (patientCompliance ? 1 : 0);
    return sum / 9 * 10;
}

bool ClinicalAnalytics::isAntibioticResistanceConcern() const
{
    return antibioticPrescribed
           && (treatmentResponse == QLatin1String("Poor") || treatmentResponse == QLatin1String("No Response"))
           && treatmentDuration > 4;
}

QJsonObject ClinicalAnalytics::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("patientId"), patientId);
    o.insert(QStringLiteral("visitDate"), visitDate.toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("visitOutcome"), visitOutcome);
    o.insert(QStringLiteral("symptomSeverityScore"), QJsonValue(symptomSeverityScore));
    o.insert(QStringLiteral("diagnosesICD10"), json::toJson(diagnosesICD10));
    o.insert(QStringLiteral("antibioticPrescribed"), antibioticPrescribed);
    o.insert(QStringLiteral("medicationClasses"), json::toJson(medicationClasses));
    o.insert(QStringLiteral("treatmentDuration"), QJsonValue(treatmentDuration));
    o.insert(QStringLiteral("treatmentCost"), treatmentCost);
    o.insert(QStringLiteral("nextVisitScheduled"), nextVisitScheduled
                                                       ? QJsonValue(nextVisitScheduled->toString(Qt::ISODateWithMs))
                                                       : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("patientCompliance"), patientCompliance);
    o.insert(QStringLiteral("treatmentResponse"), treatmentResponse);
    o.insert(QStringLiteral("prescriptionId"), prescriptionId);
    o.insert(QStringLiteral("vitalSigns"), QJsonObject::fromVariantMap(vitalSigns));
    o.insert(QStringLiteral("investigationsOrdered"), json::toJson(investigationsOrdered));
    o.insert(QStringLiteral("investigationResults"), json::toJson(investigationResults));
    o.insert(QStringLiteral("treatmentEffectivenessScore"), treatmentEffectivenessScore());
    o.insert(QStringLiteral("isAntibioticResistanceConcern"), isAntibioticResistanceConcern());
    return o;
}

namespace {

enum class ClinicalAnalyticsField : quint8 {
    patientId = 0,
    visitDate = 1,
    visitOutcome = 2,
    symptomSeverityScore = 3,
    diagnosesICD10 = 4,
    antibioticPrescribed = 5,
    medicationClasses = 6,
    treatmentDuration = 7,
    treatmentCost = 8,
    nextVisitScheduled = 9,
    patientCompliance = 10,
    treatmentResponse = 11,
    prescriptionId = 12,
    vitalSigns = 13,
    investigationsOrdered = 14,
    investigationResults = 15,
};

} // namespace

std::shared_ptr<ClinicalAnalytics> ClinicalAnalyticsAdapter::read(hoardex::BinaryReader &reader) const
{
    const QString type = QStringLiteral("ClinicalAnalytics");
    const RecordFields f = RecordFields::read(reader, type);
    auto a = std::make_shared<ClinicalAnalytics>();
    a->patientId = f.text(ClinicalAnalyticsField::patientId);
    a->visitDate = f.dateTime(ClinicalAnalyticsField::visitDate);
    a->visitOutcome = f.text(ClinicalAnalyticsField::visitOutcome);
    a->symptomSeverityScore = f.integer(ClinicalAnalyticsField::symptomSeverityScore);
    a->diagnosesICD10 = f.textList(ClinicalAnalyticsField::diagnosesICD10);
    a->antibioticPrescribed = f.boolean(ClinicalAnalyticsField::antibioticPrescribed);
    a->medicationClasses = f.textList(ClinicalAnalyticsField::medicationClasses);
    a->treatmentDuration = f.integer(ClinicalAnalyticsField::treatmentDuration);
    a->treatmentCost = f.number(ClinicalAnalyticsField::treatmentCost);
    a->nextVisitScheduled = f.optDateTime(ClinicalAnalyticsField::nextVisitScheduled);
    a->patientCompliance = f.boolean(ClinicalAnalyticsField::patientCompliance);
    a->treatmentResponse = f.text(ClinicalAnalyticsField::treatmentResponse);
    a->prescriptionId = f.text(ClinicalAnalyticsField::prescriptionId);
    a->vitalSigns = stored_maps::variantMap(f, ClinicalAnalyticsField::vitalSigns, type);
    a->investigationsOrdered = f.textList(ClinicalAnalyticsField::investigationsOrdered);
    a->investigationResults = stored_maps::textMap(f, ClinicalAnalyticsField::investigationResults, type);
    return a;
}

void ClinicalAnalyticsAdapter::write(hoardex::BinaryWriter &writer, const ClinicalAnalytics &a) const
{
    RecordFieldWriter w(writer, record_field_count::kClinicalAnalytics);
    w.field(ClinicalAnalyticsField::patientId, HoardexValue(a.patientId));
    w.field(ClinicalAnalyticsField::visitDate, HoardexValue(a.visitDate));
    w.field(ClinicalAnalyticsField::visitOutcome, HoardexValue(a.visitOutcome));
    w.field(ClinicalAnalyticsField::symptomSeverityScore, HoardexValue(a.symptomSeverityScore));
    w.textList(ClinicalAnalyticsField::diagnosesICD10, a.diagnosesICD10);
    w.field(ClinicalAnalyticsField::antibioticPrescribed, HoardexValue(a.antibioticPrescribed));
    w.textList(ClinicalAnalyticsField::medicationClasses, a.medicationClasses);
    w.field(ClinicalAnalyticsField::treatmentDuration, HoardexValue(a.treatmentDuration));
    w.field(ClinicalAnalyticsField::treatmentCost, HoardexValue(a.treatmentCost));
    w.field(ClinicalAnalyticsField::nextVisitScheduled, HoardexValue(a.nextVisitScheduled));
    w.field(ClinicalAnalyticsField::patientCompliance, HoardexValue(a.patientCompliance));
    w.field(ClinicalAnalyticsField::treatmentResponse, HoardexValue(a.treatmentResponse));
    w.field(ClinicalAnalyticsField::prescriptionId, HoardexValue(a.prescriptionId));
    w.field(ClinicalAnalyticsField::vitalSigns, stored_maps::fromVariantMap(a.vitalSigns));
    w.textList(ClinicalAnalyticsField::investigationsOrdered, a.investigationsOrdered);
    w.field(ClinicalAnalyticsField::investigationResults, stored_maps::fromTextMap(a.investigationResults));
}

} // namespace orvanta
