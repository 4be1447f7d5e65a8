// The unique key of a catalogue row, Bangla-aware numbers and the shared reordering rule.
#include "services/medicine_search/medicine_search_rules.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::medicine_search;

TEST(MedicineSearchRules, UniqueKeyIgnoresCompanyCaseBlanksAndFormSpelling)
{
    struct Case
    {
        MedicineData row;
        QString key;
    };
    const Case cases[] = {
        {{" Tablet ", "Napa", "Paracetamol", "500 mg", "Beximco", ""}, "napa 500 mg_tab"},
        {{"Tab.", "NAPA", "", "500  mg", "Other", "x"}, "napa 500 mg_tab"},
        {{"Syrup", "Napa  Extra", "", "", "", ""}, "napa extra_syp"},
        {{"Pessary", "Clotrim", "", "", "", ""}, "clotrim_pessary"},
        {{"Powder for Suspension", "Amoxil", "", "", "", ""}, "amoxil_susp"},
        {{"IV Infusion", "Saline", "", "", "", ""}, "saline_infusion"},
        {{"Eye Drops", "Moxi", "", "", "", ""}, "moxi_drop"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(uniqueKey(c.row), c.key) << c.row.medicineName.toStdString();
}

TEST(MedicineSearchRules, BanglaAwareIntegers)
{
    EXPECT_EQ(parseIntWithBangla(QStringLiteral(" ১২ ")), 12);
    EXPECT_EQ(parseIntWithBangla(QStringLiteral("7")), 7);
    EXPECT_EQ(parseIntWithBangla(QStringLiteral("x")), 0);
    EXPECT_EQ(parseIntWithBangla(QString()), 0);
}

TEST(MedicineSearchRules, ReorderByIdsMovesOnlyTheNamedItemsIntoTheirOldSlots)
{
    const QStringList items{"A", "B", "C", "D"};
    const auto id = [](const QString &s) { return s; };
    EXPECT_EQ(reorderByIds(items, {"D", "B"}, id), (QStringList{"A", "D", "C", "B"}));
    EXPECT_EQ(reorderByIds(items, {"X", "C"}, id), items);
    EXPECT_EQ(reorderByIds(items, {"C", "A", "C"}, id), (QStringList{"C", "B", "A", "D"}));
    EXPECT_EQ(reorderByIds(items, {"B", "C", "D", "A"}, id), (QStringList{"B", "C", "D", "A"}));
}
