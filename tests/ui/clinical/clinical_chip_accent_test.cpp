#include "widgets/clinical/clinical_chip_accent.h"

#include "providers/prescription_theme_provider.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {
PrescriptionTheme themeWith(QRgb complaint)
{
    PrescriptionTheme base = PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorful);
    PrescriptionTheme::Colors c = base.colors();
    c.chiefComplaintColor = complaint;
    return PrescriptionTheme(PrescriptionThemeMode::manual, base.sectionHeaderFillStyle(), c);
}
} // namespace

TEST(ClinicalChipAccentTest, ThemeColoursAreMadeReadable)
{
    using S = ClinicalChipSection;
    EXPECT_EQ(ClinicalChipAccent::fromTheme(themeWith(0xFFFAFAFA), S::complaint, false), QColor(0xFF1E293B));
    EXPECT_EQ(ClinicalChipAccent::fromTheme(themeWith(0xFFFAFAFA), S::negativeHistory, true), QColor(0xFF94A3B8));
    EXPECT_EQ(ClinicalChipAccent::fromTheme(themeWith(0xFF050505), S::complaint, true), QColor(0xFF94A3B8));
    EXPECT_EQ(ClinicalChipAccent::fromTheme(themeWith(0xFF050505), S::complaint, false), QColor(0xFF050505));
    EXPECT_EQ(ClinicalChipAccent::fromTheme(themeWith(0xFF2563EB), S::complaint, true), QColor(0xFF2563EB));
    const PrescriptionTheme colourless = PrescriptionThemeProvider::preset(PrescriptionThemeMode::colorless);
    EXPECT_EQ(ClinicalChipAccent::fromTheme(colourless, S::investigation, false), QColor(0xFF0F172A));
    EXPECT_EQ(ClinicalChipAccent::fromTheme(colourless, S::advice, true), QColor(0xFF334155));
    EXPECT_EQ(ClinicalChipAccent::sectionOf("comorbidities"), S::history);
    EXPECT_EQ(ClinicalChipAccent::sectionOf("systemicEnquiry"), S::negativeHistory);
}
