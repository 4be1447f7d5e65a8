#include "models/json_error.h"
#include "models/settings/indoor_prescription_settings.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace orvanta;

namespace {

TEST(IndoorPrescriptionSettings, EmptyObjectIsTheDefaultLayout)
{
    const auto s = IndoorPrescriptionSettings::fromJsonString("{}");
    EXPECT_EQ(s, IndoorPrescriptionSettings());
    EXPECT_EQ(s.orientation(), IndoorPageOrientation::portrait);
    EXPECT_EQ(s.marginLeft(), 20);
    EXPECT_EQ(s.paddingBottom(), 16);
    EXPECT_EQ(s.lineSpacing(), 1.5);
    EXPECT_EQ(s.wordSpacing(), 1.0);
    EXPECT_EQ(s.fontSize(), 14);
    EXPECT_EQ(s.centerLinePosition(), 0.5);
    EXPECT_EQ(s.centerLineWidth(), 2);
    EXPECT_EQ(s.centerLineColor(), QStringLiteral("#1E293B"));
    EXPECT_TRUE(s.institutionName().isEmpty());
    EXPECT_FALSE(s.logoPath());
    EXPECT_TRUE(s.showLogo());
    EXPECT_EQ(s.logoSize(), 80);
}

TEST(IndoorPrescriptionSettings, ReadingRules)
{
    EXPECT_EQ(IndoorPrescriptionSettings::fromJsonString(R"({"orientation":"landscape"})").orientation(),
              IndoorPageOrientation::landscape);
    for (const char *other : {R"({"orientation":"Landscape"})", R"({"orientation":1})", R"({"orientation":null})"})
        EXPECT_EQ(IndoorPrescriptionSettings::fromJsonString(other).orientation(), IndoorPageOrientation::portrait);

    const auto s = IndoorPrescriptionSettings::fromJsonString(R"({"marginTop":10,"fontSize":null,"logoPath":null})");
    EXPECT_EQ(s.marginTop(), 10.0);
    EXPECT_EQ(s.fontSize(), 14);
    EXPECT_FALSE(s.logoPath());
}

TEST(IndoorPrescriptionSettings, WrongKindsFail)
{
    const char *texts[] = {
        R"({"marginTop":"10"})", R"({"institutionName":5})", R"({"logoPath":true})",
        R"({"showLogo":"yes"})", R"({"centerLineColor":[]})", "[1]",
        "not json",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(IndoorPrescriptionSettings::fromJsonString(text), FormatError);
    }
}

TEST(IndoorPrescriptionSettings, RoundTripAndCopyWith)
{
    IndoorPrescriptionSettings::Changes c;
    c.orientation = IndoorPageOrientation::landscape;
    c.marginRight = 12.5;
    c.institutionName = QStringLiteral("সদর হাসপাতাল");
    c.logoPath = std::optional<QString>(QStringLiteral("/tmp/logo.png"));
    const auto s = IndoorPrescriptionSettings().copyWith(c);
    EXPECT_EQ(s.logoPath(), QStringLiteral("/tmp/logo.png"));
    EXPECT_EQ(IndoorPrescriptionSettings::fromJsonString(s.toJsonString()), s);

    const QJsonObject json = IndoorPrescriptionSettings().toJson();
    EXPECT_EQ(json.size(), 21);
    EXPECT_TRUE(json.value("logoPath").isNull());
    EXPECT_EQ(json.value("orientation"), QJsonValue("portrait"));
    EXPECT_EQ(IndoorPrescriptionSettings::fromJsonString(IndoorPrescriptionSettings().toJsonString()),
              IndoorPrescriptionSettings());

    EXPECT_EQ(s.copyWith(), s);
    IndoorPrescriptionSettings::Changes keep;
    keep.fontSize = 16;
    EXPECT_EQ(s.copyWith(keep).logoPath(), s.logoPath()) << "leaving logoPath out keeps it";
    IndoorPrescriptionSettings::Changes clear;
    clear.logoPath = std::optional<QString>();
    const auto cleared = s.copyWith(clear);
    EXPECT_FALSE(cleared.logoPath());
    EXPECT_EQ(cleared.institutionName(), s.institutionName());
    EXPECT_EQ(cleared.orientation(), IndoorPageOrientation::landscape);
}

} // namespace
