#include "models/clinical/investigation_recommendation.h"
#include "models/clinical/titration_step.h"

#include "models/json_error.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

// Qt's decoder keeps 2.0 as the integer 2, so only a fraction or an out-of-range value shows
// that a step number is not an integer.
TEST(DecisionSupportTitrationStep, StepNumberMustBeAnInteger)
{
    EXPECT_EQ(TitrationStep::fromJson(parse(R"({"stepNumber": 2})")).stepNumber, 2);
    EXPECT_EQ(TitrationStep::fromJson(parse(R"({"stepNumber": 2.0})")).stepNumber, 2);
    EXPECT_EQ(TitrationStep::fromJson(parse(R"({"stepNumber": null})")).stepNumber, 1);
    for (const char *bad : {R"({"stepNumber": 2.5})", R"({"stepNumber": "2"})", R"({"stepNumber": true})",
                            R"({"stepNumber": 9999999999})"})
        EXPECT_THROW(TitrationStep::fromJson(parse(bad)), FormatError) << bad;
}

TEST(DecisionSupportTitrationStep, JsonRoundTripAndText)
{
    const TitrationStep empty = TitrationStep::fromJson(QJsonObject());
    const QJsonObject written = empty.toJson();
    EXPECT_TRUE(written.value(QStringLiteral("durationBn")).isNull());
    EXPECT_TRUE(written.value(QStringLiteral("conditionBn")).isNull());
    EXPECT_EQ(written.size(), 8);
    EXPECT_EQ(empty.toString(), QStringLiteral("Step 1:  OD x "));

    const TitrationStep s = TitrationStep::fromJson(parse(
        R"({"stepNumber": 3, "dose": "20 mg", "frequency": "BD", "duration": "2 weeks",
            "condition": "BP above target", "dosageString": "1+0+1", "durationBn": "২ সপ্তাহ"})"));
    EXPECT_EQ(s.toString(), QStringLiteral("Step 3: 20 mg BD x 2 weeks"));
    const QByteArray text = QJsonDocument(s.toJson()).toJson();
    EXPECT_EQ(TitrationStep::fromJson(QJsonDocument::fromJson(text).object()), s);
}

TEST(DecisionSupportInvestigationRecommendation, DefaultsAndJsonRoundTrip)
{
    const auto empty = InvestigationRecommendation::fromJson(QJsonObject());
    EXPECT_EQ(empty.priority, QStringLiteral("Recommended"));
    EXPECT_TRUE(empty.toJson().value(QStringLiteral("targetValue")).isNull());

    const auto r = InvestigationRecommendation::fromJson(parse(
        R"({"name": "Serum creatinine", "loincCode": "2160-0", "rationale": "baseline", "timing": "before start",
            "priority": "Essential", "targetValue": "< 1.2 mg/dL"})"));
    const QByteArray text = QJsonDocument(r.toJson()).toJson();
    EXPECT_EQ(InvestigationRecommendation::fromJson(QJsonDocument::fromJson(text).object()), r);
    EXPECT_THROW(InvestigationRecommendation::fromJson(parse(R"({"loincCode": 2160})")), FormatError);
}
