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

std::shared_ptr<ClinicalAnalytics> ClinicalAnalyticsAdapter::read(hoardex::BinaryReader &reader) const
{
    const QString type = QStringLiteral("ClinicalAnalytics");
    const RecordFields f = RecordFields::read(reader, type);
    auto a = std::make_shared<ClinicalAnalytics>();
    a->patientId = f.text(0);
    a->visitDate = f.dateTime(1);
    a->visitOutcome = f.text(2);
    a->symptomSeverityScore = f.integer(3);
    a->diagnosesICD10 = f.textList(4);
    a->antibioticPrescribed = f.boolean(5);
    a->medicationClasses = f.textList(6);
    a->treatmentDuration = f.integer(7);
    a->treatmentCost = f.number(8);
    a->nextVisitScheduled = f.optDateTime(9);
    a->patientCompliance = f.boolean(10);
    a->treatmentResponse = f.text(11);
    a->prescriptionId = f.text(12);
    a->vitalSigns = stored_maps::variantMap(f, 13, type);
    a->investigationsOrdered = f.textList(14);
    a->investigationResults = stored_maps::textMap(f, 15, type);
    return a;
}

void ClinicalAnalyticsAdapter::write(hoardex::BinaryWriter &writer, const ClinicalAnalytics &a) const
{
    RecordFieldWriter w(writer, record_field_count::kClinicalAnalytics);
    w.field(0, HoardexValue(a.patientId));
    w.field(1, HoardexValue(a.visitDate));
    w.field(2, HoardexValue(a.visitOutcome));
    w.field(3, HoardexValue(a.symptomSeverityScore));
    w.textList(4, a.diagnosesICD10);
    w.field(5, HoardexValue(a.antibioticPrescribed));
    w.textList(6, a.medicationClasses);
    w.field(7, HoardexValue(a.treatmentDuration));
    w.field(8, HoardexValue(a.treatmentCost));
    w.field(9, HoardexValue(a.nextVisitScheduled));
    w.field(10, HoardexValue(a.patientCompliance));
    w.field(11, HoardexValue(a.treatmentResponse));
    w.field(12, HoardexValue(a.prescriptionId));
    w.field(13, stored_maps::fromVariantMap(a.vitalSigns));
    w.textList(14, a.investigationsOrdered);
    w.field(15, stored_maps::fromTextMap(a.investigationResults));
}

} // namespace orvanta
