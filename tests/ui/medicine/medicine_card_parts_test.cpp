// The drawn pieces of a card: where the leader's dashes fall, the badges' faces, and the
// interaction badge's pulse stopping at once when the finding has been looked at.
#include "widgets/medicine/medicine_card_parts.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using Dashes = QList<QPair<double, double>>;

TEST(MedicineCardParts, LeaderDashesAndBadgeFaces)
{
    EXPECT_EQ(MedicineFieldLeader::dashes(0), Dashes{});
    EXPECT_EQ(MedicineFieldLeader::dashes(4), (Dashes{{0, 3}}));
    EXPECT_EQ(MedicineFieldLeader::dashes(7), (Dashes{{0, 3}, {5.5, 7}}));

    const std::tuple<DdiSeverity, const char *, quint32> faces[] = {
        {DdiSeverity::contraindicated, "✕ DDI", 0xFFB71C1C},
        {DdiSeverity::major, "⚠ DDI", 0xFFC62828},
        {DdiSeverity::moderate, "! DDI", 0xFFE65100},
        {DdiSeverity::minor, "! DDI", 0xFFF9A825},
        {DdiSeverity::unknown, "! DDI", 0xFFF9A825},
    };
    for (const auto &[severity, label, colour] : faces) {
        MedicineCardInteractionBadge badge(severity, false, {});
        EXPECT_EQ(badge.label(), QString::fromUtf8(label));
        EXPECT_EQ(badge.color(), QColor::fromRgba(colour));
        EXPECT_TRUE(badge.toolTip().isEmpty()) << "without an action there is nothing to press";
    }
    EXPECT_EQ(MedicineCardDuplicateBadge(DuplicateSeverity::critical, {}).label(), "⚠ DUP");
    EXPECT_EQ(MedicineCardDuplicateBadge(DuplicateSeverity::high, {}).label(), "! GRP");
    EXPECT_EQ(MedicineCardDuplicateBadge(DuplicateSeverity::moderate, {}).label(), "ℹ GRP");
}

TEST(MedicineCardParts, APulseStopsAtOnceWhenTheFindingIsSeen)
{
    MedicineCardInteractionBadge badge(DdiSeverity::major, true, [] {});
    EXPECT_TRUE(badge.isPulsing());
    badge.setPulse(false);
    EXPECT_FALSE(badge.isPulsing());
    EXPECT_EQ(badge.toolTip(), "Tap to view interaction details");
}

} // namespace
} // namespace orvanta
