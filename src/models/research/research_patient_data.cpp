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

namespace {

enum class ResearchPatientDataField : quint8 {
    patientId = 0,
    waterSource = 1,
    housingType = 2,
    sanitation = 3,
    cookingFuel = 4,
    electricityAccess = 5,
    maternalEducation = 6,
    paternalEducation = 7,
    primaryCaregiver = 8,
    familyType = 9,
    economicStatus = 10,
    exposureRisks = 11,
    geographicLocation = 12,
    distanceToHealthcare = 13,
    anthropometricData = 14,
    comorbidities = 15,
    vaccinationHistory = 16,
    allergyHistory = 17,
    lastUpdated = 18,
    dataQualityScore = 19,
};

} // namespace

std::shared_ptr<ResearchPatientData> ResearchPatientDataAdapter::read(hoardex::BinaryReader &reader) const
{
    const QString type = QStringLiteral("ResearchPatientData");
    const RecordFields f = RecordFields::read(reader, type);
    auto d = std::make_shared<ResearchPatientData>();
    d->patientId = f.text(ResearchPatientDataField::patientId);
    d->waterSource = f.optText(ResearchPatientDataField::waterSource);
    d->housingType = f.optText(ResearchPatientDataField::housingType);
    d->sanitation = f.optText(ResearchPatientDataField::sanitation);
    d->cookingFuel = f.optText(ResearchPatientDataField::cookingFuel);
    d->electricityAccess = f.optText(ResearchPatientDataField::electricityAccess);
    d->maternalEducation = f.optText(ResearchPatientDataField::maternalEducation);
    d->paternalEducation = f.optText(ResearchPatientDataField::paternalEducation);
    d->primaryCaregiver = f.optText(ResearchPatientDataField::primaryCaregiver);
    d->familyType = f.optText(ResearchPatientDataField::familyType);
    d->economicStatus = f.optText(ResearchPatientDataField::economicStatus);
    d->exposureRisks = f.textList(ResearchPatientDataField::exposureRisks);
    d->geographicLocation = f.optText(ResearchPatientDataField::geographicLocation);
    d->distanceToHealthcare = f.optNumber(ResearchPatientDataField::distanceToHealthcare);
    d->anthropometricData = stored_maps::variantMap(f, ResearchPatientDataField::anthropometricData, type);
    d->comorbidities = f.textList(ResearchPatientDataField::comorbidities);
    d->vaccinationHistory = stored_maps::dateTimeMap(f, ResearchPatientDataField::vaccinationHistory, type);
    d->allergyHistory = f.textList(ResearchPatientDataField::allergyHistory);
    d->lastUpdated = f.dateTime(ResearchPatientDataField::lastUpdated);
    d->dataQualityScore = f.text(ResearchPatientDataField::dataQualityScore);
    return d;
}

void ResearchPatientDataAdapter::write(hoardex::BinaryWriter &writer, const ResearchPatientData &d) const
{
    RecordFieldWriter w(writer, record_field_count::kResearchPatientData);
    w.field(ResearchPatientDataField::patientId, HoardexValue(d.patientId));
    w.field(ResearchPatientDataField::waterSource, HoardexValue(d.waterSource));
    w.field(ResearchPatientDataField::housingType, HoardexValue(d.housingType));
    w.field(ResearchPatientDataField::sanitation, HoardexValue(d.sanitation));
    w.field(ResearchPatientDataField::cookingFuel, HoardexValue(d.cookingFuel));
    w.field(ResearchPatientDataField::electricityAccess, HoardexValue(d.electricityAccess));
    w.field(ResearchPatientDataField::maternalEducation, HoardexValue(d.maternalEducation));
    w.field(ResearchPatientDataField::paternalEducation, HoardexValue(d.paternalEducation));
    w.field(ResearchPatientDataField::primaryCaregiver, HoardexValue(d.primaryCaregiver));
    w.field(ResearchPatientDataField::familyType, HoardexValue(d.familyType));
    w.field(ResearchPatientDataField::economicStatus, HoardexValue(d.economicStatus));
    w.textList(ResearchPatientDataField::exposureRisks, d.exposureRisks);
    w.field(ResearchPatientDataField::geographicLocation, HoardexValue(d.geographicLocation));
    w.field(ResearchPatientDataField::distanceToHealthcare, HoardexValue(d.distanceToHealthcare));
    w.field(ResearchPatientDataField::anthropometricData, stored_maps::fromVariantMap(d.anthropometricData));
    w.textList(ResearchPatientDataField::comorbidities, d.comorbidities);
    w.field(ResearchPatientDataField::vaccinationHistory, stored_maps::fromDateTimeMap(d.vaccinationHistory));
    w.textList(ResearchPatientDataField::allergyHistory, d.allergyHistory);
    w.field(ResearchPatientDataField::lastUpdated, HoardexValue(d.lastUpdated));
    w.field(ResearchPatientDataField::dataQualityScore, HoardexValue(d.dataQualityScore));
}

} // namespace orvanta
