#include "models/prescription/prescription_theme.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

TEST(ColorContrast, PicksDarkSlateOnlyAboveHalfLuminance)
{
    const QRgb slate = qRgb(0x1E, 0x29, 0x3B);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(ColorContrast::computeLuminanceColor(qRgb(255, 255, 255)), slate);
    EXPECT_EQ(ColorContrast::computeLuminanceColor(qRgb(0, 0, 0)), white);
    EXPECT_EQ(ColorContrast::computeLuminanceColor(qRgb(188, 188, 188)), slate);
    EXPECT_EQ(ColorContrast::computeLuminanceColor(qRgb(187, 187, 187)), white);
    // Alpha plays no part.
    EXPECT_EQ(ColorContrast::computeLuminanceColor(qRgba(255, 255, 255, 0)), slate);
}

TEST(PrescriptionTheme, CopyWithKeepsWhatIsNotGiven)
{
    const PrescriptionTheme::Colors colors{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const PrescriptionTheme theme(PrescriptionThemeMode::colorful, SectionHeaderFillStyle::soft, colors);
    const auto changed = theme.copyWith(PrescriptionThemeMode::manual);
    EXPECT_EQ(changed.mode(), PrescriptionThemeMode::manual);
    EXPECT_EQ(changed.sectionHeaderFillStyle(), SectionHeaderFillStyle::soft);
    EXPECT_EQ(changed.colors(), colors);
    EXPECT_EQ(theme.copyWith(std::nullopt, SectionHeaderFillStyle::premium).mode(), PrescriptionThemeMode::colorful);
}

TEST(PrescriptionUiTemplateId, StoredByExactName)
{
    using T = PrescriptionUiTemplateId;
    EXPECT_EQ(prescriptionUiTemplateIdFromName(QStringLiteral("template2")), T::template2);
    EXPECT_EQ(prescriptionUiTemplateIdFromName(QStringLiteral("Template2")), T::template1);
    EXPECT_EQ(prescriptionUiTemplateIdFromName(QString()), T::template1);
    EXPECT_EQ(prescriptionUiTemplateIdFromName(std::nullopt), T::template1);
    EXPECT_EQ(toName(T::template3), QStringLiteral("template3"));
    EXPECT_EQ(toString(SectionTitleCase::asEntered), QStringLiteral("SectionTitleCase.asEntered"));
}

} // namespace
