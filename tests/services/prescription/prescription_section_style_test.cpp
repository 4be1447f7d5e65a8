#include "services/prescription/prescription_section_style_service.h"
#include "support/doctor_prefs_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace orvanta;

namespace {

class SectionStyleTest : public ::testing::Test
{
protected:
    test::DoctorPrefs doc;
    PrescriptionSectionStyleBus bus;
    PrescriptionSectionStyleService styles{{doc.prefs(), doc.scopedKey(), bus}};

    void store(const char *section, const char *json)
    {
        doc.prefs().setString(doc.k(QStringLiteral("rx_section_style_") + QLatin1String(section)), QLatin1String(json));
    }
};

TEST_F(SectionStyleTest, DefaultsPerSection)
{
    const auto advice = styles.load("advice").values();
    EXPECT_EQ(advice.paddingLeft, 1.25);
    EXPECT_EQ(advice.paddingTop, 0.625);
    EXPECT_EQ(styles.load("diagnosis"), PrescriptionSectionStyle());
}

TEST_F(SectionStyleTest, StoredValuesAreClampedOrRefused)
{
    struct Case
    {
        const char *section;
        const char *json;
        SectionFontSize fontSize;
        SectionListStyle listStyle;
    };
    const Case cases[]{
        {"diagnosis", R"({"fontSize":12})", SectionFontSize::xxLarge, SectionListStyle::dot},
        {"diagnosis", R"({"fontSize":-3,"listStyle":9})", SectionFontSize::defaultSize, SectionListStyle::alpha},
        {"diagnosis", R"({"fontSize":"big"})", SectionFontSize::defaultSize, SectionListStyle::dot},
    };
    for (const Case &c : cases) {
        store(c.section, c.json);
        const auto v = styles.load(c.section).values();
        EXPECT_EQ(v.fontSize, c.fontSize) << c.json;
        EXPECT_EQ(v.listStyle, c.listStyle) << c.json;
    }
    for (const char *wrong : {"[1,2]", R"({"fontSize":2.5})", R"({"italic":1})", "oops"}) {
        store("medicines", wrong);
        EXPECT_EQ(styles.load("medicines"), PrescriptionSectionStyle::defaultFor("medicines")) << wrong;
    }
}

TEST_F(SectionStyleTest, SaveAndResetRoundTripAndNotify)
{
    QSignalSpy changed(&bus, &PrescriptionSectionStyleBus::changed);
    const auto style = PrescriptionSectionStyle().copyWith(
        {.fontSize = SectionFontSize::large, .italic = true, .paddingTop = 1.0, .paddingBottom = 2.0});
    ASSERT_TRUE(styles.save("history", style));
    EXPECT_EQ(styles.load("history"), style);
    EXPECT_EQ(PrescriptionSectionStyleService::contentMinHeight(style), 24);
    ASSERT_TRUE(styles.reset("medicines"));
    EXPECT_EQ(styles.load("medicines"), PrescriptionSectionStyle::defaultFor("medicines"));
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(SectionStyleTest, UnitsAndCopies)
{
    EXPECT_EQ(PrescriptionSectionStyleService::pxToUnits(200), 15);
    EXPECT_EQ(PrescriptionSectionStyleService::pxToUnits(12), 1.5);
    EXPECT_EQ(PrescriptionSectionStyleService::clampPx(-4), 0);
    PrescriptionSectionStyle::Values hidden;
    hidden.showInPrint = false;
    EXPECT_FALSE(PrescriptionSectionStyle(hidden).copyWith({.italic = true}).values().showInPrint);
}

} // namespace
