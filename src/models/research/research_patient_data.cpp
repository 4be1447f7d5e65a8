#include "models/research/research_patient_data.h"

#include "models/json_reading.h"
#include "models/research/stored_maps.h"

namespace orvanta {

using hoardex::HoardexValue;

double ResearchPatientData::completenessScore() const
{
    int filled = 0;
    for (const std::optional<QString> *text :
         {&waterSource, &housingType, &sanitation, &cookingFuel, &electricityAccess, &maternalEducation,
          &paternalEducation, &primaryCaregiver, &familyType, &economicStatus, &geographicLocation}) {
        if (*text && !(*text)->isEmpty())
            ++filled;
    }
    if (!exposureRisks.isEmpty())
        ++filled;
    if (distanceToHealthcare)
        ++filled;
    return filled / 13.0;
}

QJsonObject ResearchPatientData::toJson() const
{
    QJsonObject vaccination;
    for (auto it = vaccinationHistory.begin(); it != vaccinationHistory.end(); ++it)
        vaccination.insert(it.key(), it.value().toString(Qt::ISODateWithMs));

    QJsonObject o;
    o.insert(QStringLiteral("patientId"), patientId);
    o.insert(QStringLiteral("waterSource"), json::toJson(waterSource));
    o.insert(QStringLiteral("housingType"), json::toJson(housingType));
    o.insert(QStringLiteral("sanitation"), json::toJson(sanitation));
    o.insert(QStringLiteral("cookingFuel"), json::toJson(cookingFuel));
    o.insert(QStringLiteral("electricityAccess"), json::toJson(electricityAccess));
    o.insert(QStringLiteral("maternalEducation"), json::toJson(maternalEducation));
    o.insert(QStringLiteral("paternalEducation"), json::toJson(paternalEducation));
    o.insert(QStringLiteral("primaryCaregiver"), json::toJson(primaryCaregiver));
    o.insert(QStringLiteral("familyType"), json::toJson(familyType));
    o.insert(QStringLiteral("economicStatus"), json::toJson(economicStatus));
    o.insert(QStringLiteral("exposureRisks"), json::toJson(exposureRisks));
    o.insert(QStringLiteral("geographicLocation"), json::toJson(geographicLocation));
    o.insert(QStringLiteral("distanceToHealthcare"),
             distanceToHealthcare ? QJsonValue(*distanceToHealthcare) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("anthropometricData"), QJsonObject::fromVariantMap(anthropometricData));
    o.insert(QStringLiteral("comorbidities"), json::toJson(comorbidities));
    o.insert(QStringLiteral("vaccinationHistory"), vaccination);
    o.insert(QStringLiteral("allergyHistory"), json::toJson(allergyHistory));
    o.insert(QStringLiteral("lastUpdated"), lastUpdated.toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("dataQualityScore"), dataQualityScore);
    o.insert(QStringLiteral("completenessScore"), completenessScore());
    return o;
}

std::shared_ptr<ResearchPatientData> ResearchPatientDataAdapter::read(hoardex::BinaryReader &reader) const
{
    const QString type = QStringLiteral("ResearchPatientData");
    const RecordFields f = RecordFields::read(reader, type);
    auto d = std::make_shared<ResearchPatientData>();
    d->patientId = f.text(0);
    d->waterSource = f.optText(1);
    d->housingType = f.optText(2);
    d->sanitation = f.optText(3);
    d->cookingFuel = f.optText(4);
    d->electricityAccess = f.optText(5);
    d->maternalEducation = f.optText(6);
    d->paternalEducation = f.optText(7);
    d->primaryCaregiver = f.optText(8);
    d->familyType = f.optText(9);
    d->economicStatus = f.optText(10);
    d->exposureRisks = f.textList(11);
    d->geographicLocation = f.optText(12);
    d->distanceToHealthcare = f.optNumber(13);
    d->anthropometricData = stored_maps::variantMap(f, 14, type);
    d->comorbidities = f.textList(15);
    d->vaccinationHistory = stored_maps::dateTimeMap(f, 16, type);
    d->allergyHistory = f.textList(17);
    d->lastUpdated = f.dateTime(18);
    d->dataQualityScore = f.text(19);
    return d;
}

void ResearchPatientDataAdapter::write(hoardex::BinaryWriter &writer, const ResearchPatientData &d) const
{
    RecordFieldWriter w(writer, record_field_count::kResearchPatientData);
    w.field(0, HoardexValue(d.patientId));
    w.field(1, HoardexValue(d.waterSource));
    w.field(2, HoardexValue(d.housingType));
    w.field(3, HoardexValue(d.sanitation));
    w.field(4, HoardexValue(d.cookingFuel));
    w.field(5, HoardexValue(d.electricityAccess));
    w.field(6, HoardexValue(d.maternalEducation));
    w.field(7, HoardexValue(d.paternalEducation));
    w.field(8, HoardexValue(d.primaryCaregiver));
    w.field(9, HoardexValue(d.familyType));
    w.field(10, HoardexValue(d.economicStatus));
    w.textList(11, d.exposureRisks);
    w.field(12, HoardexValue(d.geographicLocation));
    w.field(13, HoardexValue(d.distanceToHealthcare));
    w.field(14, stored_maps::fromVariantMap(d.anthropometricData));
    w.textList(15, d.comorbidities);
    w.field(16, stored_maps::fromDateTimeMap(d.vaccinationHistory));
    w.textList(17, d.allergyHistory);
    w.field(18, HoardexValue(d.lastUpdated));
    w.field(19, HoardexValue(d.dataQualityScore));
}

} // namespace orvanta
