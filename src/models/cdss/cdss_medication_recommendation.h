#pragma once
// What to prescribe for one generic drug and one indication, and how; camelCase JSON.
//
// The drug enrichment stores each enriched recommendation as the JSON text of `toJson` and
// reads it back with `fromJson`; keys the reader does not know are ignored.

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/cdss/brand_info.h"
#include "models/cdss/dosing_protocol.h"
#include "models/cdss/safety_profile.h"
#include "models/clinical/investigation_recommendation.h"

namespace orvanta {

struct CDSSMedicationRecommendation
{
    // Required when built in code (the defaults here only keep the type constructible).
    QString id{};
    QString genericName{};
    QString atcCode{};
    QString drugClass{};
    QList<BrandInfo> bangladeshBrands{};
    QStringList internationalBrands{};
    QString recommendedBrand{};
    QString dosageForm = QStringLiteral("Tab.");
    QString strength{};
    DosingProtocol dosingProtocol = DosingProtocol::defaultProtocol();
    QString indication{};
    QStringList targetDiagnoses{};
    QString clinicalRationale{};
    QString guidelineSource{};
    QString evidenceLevel{};
    QString recommendationGrade = QStringLiteral("B");
    QStringList references{};
    SafetyProfile safetyProfile{};
    QStringList patientSpecificWarnings{};
    QList<InvestigationRecommendation> recommendedInvestigations{};
    std::optional<QString> followUpRecommendation{};
    QString status = QStringLiteral("pending");
    QDateTime createdAt = QDateTime::currentDateTime();
    std::optional<QString> clinicianNotes{};

    // All 24 keys, nested records through their own toJson, "createdAt" as ISO-8601 text.
    QJsonObject toJson() const;
    // Missing keys take their defaults: "id" the current time in milliseconds since the epoch,
    // the default dosing protocol and safety profile, "createdAt" now. Throws FormatError on a
    // value of the wrong kind or a "createdAt" that is not ISO-8601 text.
    static CDSSMedicationRecommendation fromJson(const QJsonObject &json);

    // "CDSSMedicationRecommendation(<generic name> - <indication>)"
    QString toString() const;

    bool operator==(const CDSSMedicationRecommendation &) const = default;
};

} // namespace orvanta
