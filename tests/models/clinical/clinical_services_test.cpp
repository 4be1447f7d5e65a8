#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "models/clinical/chief_complaint_id.h"
#include "models/clinical/investigation_recommendation.h"
#include "models/clinical/titration_step.h"
#include "models/json_error.h"

using namespace orvanta;

namespace {
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

TEST(ChiefComplaintId, ParseListTrimsSkipsAndDeduplicates)
{
    const QVariantList in{QStringLiteral(" fever "), QVariant(), QStringLiteral("cough"),
                          QStringLiteral("   "), QStringLiteral("fever"), 12,
                          QVariant::fromValue(nullptr)};
    const auto ids = ChiefComplaintId::parseList(QVariant(in));
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(toRawValues(*ids), QStringList({"fever", "cough", "12"}));

    // The same from JSON.
    const auto fromJson =
        ChiefComplaintId::parseList(QJsonDocument::fromJson(R"([" a", null, "a ", 3])").array()
                                        .toVariantList());
    ASSERT_TRUE(fromJson.has_value());
    EXPECT_EQ(toRawValues(*fromJson), QStringList({"a", "3"}));
    const auto fromJsonValue = ChiefComplaintId::parseList(
        QJsonValue(QJsonDocument::fromJson(R"(["b", "b"])").array()));
    ASSERT_TRUE(fromJsonValue.has_value());
    EXPECT_EQ(fromJsonValue->size(), 1);
}

TEST(ChiefComplaintId, ParseListGivesNothing)
{
    EXPECT_FALSE(ChiefComplaintId::parseList(QVariant()).has_value());
    EXPECT_FALSE(ChiefComplaintId::parseList(QVariant::fromValue(nullptr)).has_value());
    EXPECT_FALSE(ChiefComplaintId::parseList(QVariant(QStringLiteral("fever"))).has_value());
    EXPECT_FALSE(ChiefComplaintId::parseList(QVariant(QVariantMap{{"a", 1}})).has_value());
    EXPECT_FALSE(ChiefComplaintId::parseList(QVariant(QVariantList{})).has_value());
    EXPECT_FALSE(
        ChiefComplaintId::parseList(QVariant(QVariantList{QString(" "), QVariant()})).has_value());
    EXPECT_FALSE(ChiefComplaintId::parseList(QJsonValue(QStringLiteral("x"))).has_value());
}

TEST(ChiefComplaintId, EqualityAndOrder)
{
    EXPECT_EQ(ChiefComplaintId("a"), ChiefComplaintId("a"));
    EXPECT_NE(ChiefComplaintId("a"), ChiefComplaintId("A"));
    EXPECT_LT(ChiefComplaintId("abc"), ChiefComplaintId("abd"));
    EXPECT_TRUE(toRawValues({}).isEmpty());
}

TEST(TitrationStep, DefaultsRoundTripAndWrongKinds)
{
    const TitrationStep empty = TitrationStep::fromJson(QJsonObject());
    EXPECT_EQ(empty.stepNumber, 1);
    EXPECT_EQ(empty.frequency, "OD");
    EXPECT_TRUE(empty.dose.isEmpty());
    EXPECT_FALSE(empty.durationBn.has_value());

    const QJsonObject in = parse(R"({"stepNumber": 2, "dose": "10 mg", "frequency": "BD",
        "duration": "2 weeks", "condition": "if BP > 140", "dosageString": "1+0+1",
        "durationBn": "২ সপ্তাহ", "conditionBn": null})");
    const TitrationStep s = TitrationStep::fromJson(in);
    EXPECT_EQ(s.stepNumber, 2);
    EXPECT_EQ(s.durationBn, QStringLiteral("২ সপ্তাহ"));
    const QJsonObject out = s.toJson();
    EXPECT_EQ(out, in);
    EXPECT_EQ(TitrationStep::fromJson(out), s);

    for (const char *bad : {R"({"stepNumber": "2"})", R"({"dose": 10})",
                            R"({"durationBn": 2})", R"({"stepNumber": 1.5})"})
        EXPECT_THROW(TitrationStep::fromJson(parse(bad)), FormatError) << bad;
}

TEST(InvestigationRecommendation, DefaultsRoundTripAndWrongKinds)
{
    const auto empty = InvestigationRecommendation::fromJson(QJsonObject());
    EXPECT_EQ(empty.priority, "Recommended");
    EXPECT_TRUE(empty.name.isEmpty());
    EXPECT_FALSE(empty.targetValue.has_value());
    EXPECT_TRUE(empty.toJson().value("targetValue").isNull());

    const QJsonObject in = parse(R"({"name": "HbA1c", "loincCode": "4548-4",
        "rationale": "glycaemic control", "timing": "every 3 months", "priority": "Essential",
        "targetValue": "< 7%"})");
    const auto r = InvestigationRecommendation::fromJson(in);
    EXPECT_EQ(r.toJson(), in);
    EXPECT_EQ(InvestigationRecommendation::fromJson(r.toJson()), r);

    EXPECT_THROW(InvestigationRecommendation::fromJson(parse(R"({"priority": true})")),
                 FormatError);
    EXPECT_THROW(InvestigationRecommendation::fromJson(parse(R"({"targetValue": 7})")),
                 FormatError);
}
