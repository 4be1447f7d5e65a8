// Dose codes: the ready doses of the dose box, typed labels, amounts and insulin doses.

#include "models/medicine/dose_code.h"
#include "models/medicine/schedules/base_schedule.h"
#include "utils/bangla_number.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(DoseCode, ReadyDosesRoundTripLabelToCodeInBothLanguages)
{
    for (bool bangla : {false, true}) {
        const QList<DoseOption> &options = DoseCode::readyOptions(bangla);
        ASSERT_EQ(options.size(), 113);
        QSet<int> codes;
        for (const DoseOption &o : options) {
            SCOPED_TRACE(o.label.toStdString());
            EXPECT_EQ(DoseCode::fromLabel(o.label, bangla), o.code);
            EXPECT_EQ(DoseCode::label(o.code, bangla), o.label);
            EXPECT_EQ(DoseCode::amount(o.code), o.value);
            EXPECT_EQ(DoseCode::fromAmount(o.value), o.code);
            codes.insert(o.code);
        }
        EXPECT_EQ(codes.size(), 113);
    }
    const QList<DoseOption> &en = DoseCode::readyOptions(false);
    EXPECT_EQ(en.at(5).label, "1 1/2");
    EXPECT_EQ(en.at(11).label, "4 1/2");
    EXPECT_EQ(en.at(11).code, -20);
    EXPECT_EQ(en.at(22).label, "10");
    EXPECT_EQ(en.last().label, "100");
}

TEST(DoseCode, LabelsOfCodesNoOptionCarries)
{
    EXPECT_EQ(DoseCode::label(-21, true), "৫ ১/২");
    EXPECT_EQ(DoseCode::label(-21, false), "5 1/2");
    EXPECT_EQ(DoseCode::label(-26, false), "10 1/2");
    EXPECT_EQ(DoseCode::label(150, true), "১৫০");
    EXPECT_EQ(DoseCode::label(DoseCode::kCustom, true), "");
    // Only the current language's labels are ready doses; anything else is custom text.
    EXPECT_EQ(DoseCode::fromLabel("2", true), DoseCode::kCustom);
    EXPECT_EQ(DoseCode::fromLabel("২", true), 2);
    EXPECT_EQ(DoseCode::fromLabel("2 tab", false), DoseCode::kCustom);
    EXPECT_EQ(DoseCode::fromLabel("  ", false), 0);
}

TEST(DoseCode, AgreesWithTheScheduleDisplayOnEveryAmount)
{
    // The print shows the same amount the codec reads, for every code it writes.
    for (const DoseOption &o : DoseCode::readyOptions(true)) {
        EXPECT_EQ(BaseSchedule::scheduleValueToDisplay(o.code), o.label) << o.code;
    }
    for (int code : {-7, -9, -19})
        EXPECT_FALSE(DoseCode::amount(code).has_value()) << code;
}

TEST(DoseCode, InsulinDosesAreReadExactlyOrRefused)
{
    struct Case
    {
        const char *text;
        std::optional<int> code;
    };
    const Case cases[] = {
        {"1.5", -4},  {"১.৫", -4},  {"3.5", -6},  {"4.5", -20}, {"9.5", -25}, {"10.5", -26},
        {"0.5", -2},  {"0.75", -3}, {"35", 35},   {" 2 ", 2},   {"২০", 20},   {"2.505", -5},
        {"0", 0},     {"1.25", {}}, {"2.6", {}},  {"0.3", {}},  {"-2", {}},   {"abc", {}},
        {"", {}},     {"1e3", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DoseCode::fromInsulinText(QString::fromUtf8(c.text)), c.code) << c.text;

    const QStringList &options = DoseCode::insulinDoseOptions();
    ASSERT_EQ(options.size(), 48);
    for (const QString &o : options) {
        const auto code = DoseCode::fromInsulinText(o);
        ASSERT_TRUE(code.has_value()) << o.toStdString();
        EXPECT_EQ(DoseCode::insulinLabel(*code, true), o) << o.toStdString();
    }
    EXPECT_EQ(DoseCode::insulinLabel(-20, true), "4.5");
    EXPECT_EQ(DoseCode::insulinLabel(-12, true), "0");
    EXPECT_EQ(DoseCode::insulinLabel(-4, false), "১ ১/২");
    EXPECT_EQ(DoseCode::formatBanglaLabel("1.5"), "১ ½");
    EXPECT_EQ(DoseCode::formatBanglaLabel("0.25"), "¼");
    EXPECT_EQ(DoseCode::formatBanglaLabel("10"), "১০");
}

TEST(BanglaNumber, ReadsBanglaAndAsciiDigitsAndRefusesOtherText)
{
    EXPECT_EQ(BanglaNumber::readInt("২০"), 20);
    EXPECT_EQ(BanglaNumber::readInt(" 1২ "), 12);
    EXPECT_EQ(BanglaNumber::readInt("-৩"), -3);
    EXPECT_EQ(BanglaNumber::readInt("১/২"), std::nullopt);
    EXPECT_EQ(BanglaNumber::readInt("2 tabs"), std::nullopt);
    EXPECT_EQ(BanglaNumber::readInt(""), std::nullopt);
    EXPECT_EQ(BanglaNumber::readInt("99999999999"), std::nullopt);
    EXPECT_EQ(BanglaNumber::readDecimal("১.৫"), 1.5);
    EXPECT_EQ(BanglaNumber::readDecimal(".5"), 0.5);
    EXPECT_EQ(BanglaNumber::readDecimal("1.2.3"), std::nullopt);
    EXPECT_EQ(BanglaNumber::readDecimal("inf"), std::nullopt);
    EXPECT_EQ(BanglaNumber::toBanglaDigits("1.5"), "১.৫");
    EXPECT_EQ(BanglaNumber::toAsciiDigits("৭ দিন"), "7 দিন");
}
