#include "models/cdss/cdss_medication_recommendation.h"

#include <QJsonArray>

#include "models/json_reading.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "CDSSMedicationRecommendation";

template<typename T>
QJsonArray recordsToJson(const QList<T> &records)
{
    QJsonArray a;
    for (const T &r : records)
        a.append(r.toJson());
    return a;
}

template<typename T>
QList<T> recordsFromJson(const QJsonObject &o, const char *key)
{
    QList<T> out;
    if (const auto maps = json::optObjectList(o, key, kRecord)) {
        out.reserve(maps->size());
        for (const QJsonObject &m : *maps)
            out.append(T::fromJson(m));
    }
    return out;
}

} // namespace

QJsonObject CDSSMedicationRecommendation::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("genericName"), genericName);
    o.insert(QStringLiteral("atcCode"), atcCode);
    o.insert(QStringLiteral("drugClass"), drugClass);
    o.insert(QStringLiteral("bangladeshBrands"), recordsToJson(bangladeshBrands));
    o.insert(QStringLiteral("internationalBrands"), json::toJson(internationalBrands));
    o.insert(QStringLiteral("recommendedBrand"), recommendedBrand);
    o.insert(QStringLiteral("dosageForm"), dosageForm);
    o.insert(QStringLiteral("strength"), strength);
    o.insert(QStringLiteral("dosingProtocol"), dosingProtocol.toJson());
    o.insert(QStringLiteral("indication"), indication);
    o.insert(QStringLiteral("targetDiagnoses"), json::toJson(targetDiagnoses));
    o.insert(QStringLiteral("clinicalRationale"), clinicalRationale);
    o.insert(QStringLiteral("guidelineSource"), guidelineSource);
    o.insert(QStringLiteral("evidenceLevel"), evidenceLevel);
    o.insert(QStringLiteral("recommendationGrade"), recommendationGrade);
    o.insert(QStringLiteral("references"), json::toJson(references));
    o.insert(QStringLiteral("safetyProfile"), safetyProfile.toJson());
    o.insert(QStringLiteral("patientSpecificWarnings"), json::toJson(patientSpecificWarnings));
    o.insert(QStringLiteral("recommendedInvestigations"),
             recordsToJson(recommendedInvestigations));
    o.insert(QStringLiteral("followUpRecommendation"), json::toJson(followUpRecommendation));
    o.insert(QStringLiteral("status"), status);
    o.insert(QStringLiteral("createdAt"), createdAt.toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("clinicianNotes"), json::toJson(clinicianNotes));
    return o;
}

CDSSMedicationRecommendation CDSSMedicationRecommendation::fromJson(const QJsonObject &o)
{
    CDSSMedicationRecommendation r;
    r.id = json::text(o, "id", QString::number(QDateTime::currentMSecsSinceEpoch()), kRecord);
    r.genericName = json::text(o, "genericName", QString(), kRecord);
    r.atcCode = json::text(o, "atcCode", QString(), kRecord);
    r.drugClass = json::text(o, "drugClass", QString(), kRecord);
    r.bangladeshBrands = recordsFromJson<BrandInfo>(o, "bangladeshBrands");
    r.internationalBrands = json::textList(o, "internationalBrands", kRecord);
    r.recommendedBrand = json::text(o, "recommendedBrand", QString(), kRecord);
    r.dosageForm = json::text(o, "dosageForm", QStringLiteral("Tab."), kRecord);
    r.strength = json::text(o, "strength", QString(), kRecord);
    if (const auto protocol = json::optObject(o, "dosingProtocol", kRecord))
        r.dosingProtocol = DosingProtocol::fromJson(*protocol);
    else
        r.dosingProtocol = DosingProtocol::defaultProtocol();
    r.indication = json::text(o, "indication", QString(), kRecord);
    r.targetDiagnoses = json::textList(o, "targetDiagnoses", kRecord);
    r.clinicalRationale = json::text(o, "clinicalRationale", QString(), kRecord);
    r.guidelineSource = json::text(o, "guidelineSource", QString(), kRecord);
    r.evidenceLevel = json::text(o, "evidenceLevel", QString(), kRecord);
    r.recommendationGrade = json::text(o, "recommendationGrade", QStringLiteral("B"), kRecord);
    r.references = json::textList(o, "references", kRecord);
    if (const auto profile = json::optObject(o, "safetyProfile", kRecord))
        r.safetyProfile = SafetyProfile::fromJson(*profile);
    r.patientSpecificWarnings = json::textList(o, "patientSpecificWarnings", kRecord);
    r.recommendedInvestigations =
        recordsFromJson<InvestigationRecommendation>(o, "recommendedInvestigations");
    r.followUpRecommendation = json::optText(o, "followUpRecommendation", kRecord);
    r.status = json::text(o, "status", QStringLiteral("pending"), kRecord);
    if (const auto created = json::optText(o, "createdAt", kRecord)) {
        const QDateTime parsed = QDateTime::fromString(*created, Qt::ISODateWithMs);
        if (!parsed.isValid())
            json::throwWrongKind(kRecord, "createdAt", "an ISO-8601 date and time");
        r.createdAt = parsed;
    } else {
        r.createdAt = QDateTime::currentDateTime();
    }
    r.clinicianNotes = json::optText(o, "clinicianNotes", kRecord);
    return r;
}

QString CDSSMedicationRecommendation::toString() const
{
    return QStringLiteral("CDSSMedicationRecommendation(") + genericName + QStringLiteral(" - ")
        + indication + QLatin1Char(')');
}

} // namespace orvanta
