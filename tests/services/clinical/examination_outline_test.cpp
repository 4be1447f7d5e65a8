#include "services/clinical/examination_outline.h"

#include <gtest/gtest.h>

using namespace orvanta;
using Outline = ExaminationOutline;

namespace {
// A compact picture of a parse: "Block[items]{Sub[items]}" and "~loose", ";"-separated.
QString shape(const Outline::Parsed &p)
{
    QStringList parts;
    const auto items = [](const QList<Outline::Item> &list) {
        QStringList t;
        for (const auto &i : list)
            t << QString(i.text).replace('\n', '/');
        return t.join(',');
    };
    for (const auto &b : p.blocks) {
        QString s = b.heading + '[' + items(b.items) + ']';
        for (const auto &sb : b.subBlocks)
            s += '{' + sb.heading + '[' + items(sb.items) + "]}";
        parts << s;
    }
    for (const auto &l : p.loose)
        parts << '~' + QString(l.text).replace('\n', '/');
    return parts.join(';');
}
} // namespace

TEST(ExaminationOutlineTest, ParsesBlocksSubBlocksAndLooseLines)
{
    struct Case
    {
        const char *name;
        QString text;
        QString expected;
    };
    const QString zw3 = QString(3, QChar(0x200B));
    const Case cases[] = {
        {"generator output",
         "General Examination:\n  Vital Signs:\n    • Pulse 80/min\n    • BP 120/80\n\n"
         "Respiratory System:\n  • Vesicular breath sound",
         "General Examination[]{Vital Signs[Pulse 80/min,BP 120/80]};Respiratory System[Vesicular breath sound]"},
        {"unindented bullet closes block, indent continues it",
         "Respiratory System:\n  • Crackles\n• Loose one\n  more of it",
         "Respiratory System[Crackles];~Loose one/more of it"},
        {"two unindented bullets under a heading", "Cardiovascular:\n• S1 S2\n• No murmur",
         "Cardiovascular[];~S1 S2;~No murmur"},
        {"bullets before any heading", "• Pallor\n  mild\n• Icterus", "~Pallor/mild;~Icterus"},
        {"colons removed from headings, bullet ending in colon is an item",
         "BP: 120/80:\n  • Note:", "BP 120/80[Note:]"},
        {"blank line does not close a block", "Rheumatology:\n  • Swollen knee\n\nplain line",
         "Rheumatology[Swollen knee,plain line]"},
        {"custom items block joins the open block", "Dental Examination:\n  • Caries\n\n" + zw3 + "Gait steady",
         "Dental Examination[Caries," + zw3 + "Gait steady]"},
        {"only indented headings", "  Vital Signs:\n  Other:", ""},
        {"empty", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape(Outline::parse(c.text)), c.expected) << c.name;
}

TEST(ExaminationOutlineTest, ItemsKnowTheirSourceLines)
{
    const auto p = Outline::parse("Respiratory System:\n  • Crackles\n• Loose\n  cont\n• Loose");
    ASSERT_EQ(p.blocks.size(), 1);
    EXPECT_EQ(p.blocks[0].items[0].lines, QList<int>{1});
    ASSERT_EQ(p.loose.size(), 2);
    EXPECT_EQ(p.loose[0].lines, (QList<int>{2, 3}));
    EXPECT_EQ(p.loose[1].lines, QList<int>{4});
}

TEST(ExaminationOutlineTest, HeadingsMapToTabsExactly)
{
    EXPECT_EQ(Outline::tabIdForHeading("General Examination"), "general");
    EXPECT_EQ(Outline::tabIdForHeading("Vital Signs"), "general");
    EXPECT_EQ(Outline::tabIdForHeading("Neurological System"), "neurological");
    EXPECT_EQ(Outline::tabIdForHeading("Paediatric Examination"), "paediatrics");
    EXPECT_EQ(Outline::tabIdForHeading("Psychiatric Assessment"), "psychiatric");
    EXPECT_FALSE(Outline::tabIdForHeading("respiratory system"));
    EXPECT_FALSE(Outline::tabIdForHeading("Quick Examination"));
}

TEST(ExaminationOutlineTest, RemovingOneFindingLeavesLookAlikesAndCleansEmptyHeadings)
{
    const QString text = "Respiratory System:\n  • Wheeze\n  • Expiratory wheeze\n\n"
                         "General Examination:\n  Vital Signs:\n    • Pulse 80/min\n  Appearance:\n    • Pale";
    const auto p = Outline::parse(text);
    const auto wheeze = p.blocks[0].items[0];
    ASSERT_EQ(wheeze.text, "Wheeze");
    EXPECT_EQ(Outline::removeLines(text, wheeze.lines),
              "Respiratory System:\n  • Expiratory wheeze\n\n"
              "General Examination:\n  Vital Signs:\n    • Pulse 80/min\n  Appearance:\n    • Pale");

    // The only finding under a sub-heading: the sub-heading goes, the block heading stays
    // because a sibling still has content.
    const auto pulse = p.blocks[1].subBlocks[0].items[0];
    EXPECT_EQ(
        Outline::removeLines(text, pulse.lines),
        "Respiratory System:\n  • Wheeze\n  • Expiratory wheeze\n\nGeneral Examination:\n  Appearance:\n    • Pale");

    // A loose line goes with its continuation lines only; its twin further down stays.
    const QString loose = "Cardiovascular:\n• Soft murmur\n  grade 2\n• Soft murmur";
    const auto lp = Outline::parse(loose);
    EXPECT_EQ(Outline::removeLines(loose, lp.loose[0].lines), "Cardiovascular:\n• Soft murmur");
}

TEST(ExaminationOutlineTest, CleaningCollapsesBlankRunsAndKeepsHeadingsWithDeeperContent)
{
    EXPECT_EQ(Outline::clean("A:\n  • x\n\n\n\nB:\n  • y"), "A:\n  • x\n\nB:\n  • y");
    EXPECT_EQ(Outline::clean("A:\n  Sub:\n    • y"), "A:\n  Sub:\n    • y");
    EXPECT_EQ(Outline::clean("A:\n  Sub:\n\nB:\n  • y"), "B:\n  • y");
    EXPECT_EQ(Outline::clean("A:\n  • note:"), "A:\n  • note:");
}
