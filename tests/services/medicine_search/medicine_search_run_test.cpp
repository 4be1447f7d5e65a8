// One search over a small catalogue with the doctor's used and custom medicines in memory:
// brand and generic modes, history first, duplicates by unique key, the formulation filter.
#include "services/medicine_search/medicine_search_run.h"

#include "support/medicine_catalogue_fixture.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;
using Type = MedicineSearchRun::SearchType;

namespace {

std::shared_ptr<MedicineUsage> used(QString name, QString strength, QString form, QString generic, qint64 count)
{
    return std::make_shared<MedicineUsage>(
        (name + "_" + strength + "_" + form).toLower(), name, strength, form, generic, QStringLiteral("Co"), count);
}

QStringList labels(const MedicineSearchRun::Rows &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.medicineName + "|" + r.dosageForm + "|" + r.company;
    return out;
}

class MedicineSearchRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        catalogue.write(MedicineCatalogueFixture::smallRows());
        run(catalogue.catalogue->loadDatabase());
    }
    TempDir dir;
    MedicineCatalogueFixture catalogue{dir.path()};
    MedicineSearchRun search{*catalogue.catalogue};
};

} // namespace

TEST_F(MedicineSearchRunTest, WithoutHistoryCatalogueDuplicatesOfTwoCompaniesBothStay)
{
    const auto rows = search.run(QStringLiteral("napa"), Type::Brand, std::nullopt);
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_TRUE(labels(rows).contains("Napa|Tablet|Beximco"));
    EXPECT_TRUE(labels(rows).contains("Napa|Tablet|Other Pharma"));
    EXPECT_TRUE(search.run(QStringLiteral("  "), Type::Brand, std::nullopt).empty());
}

TEST_F(MedicineSearchRunTest, UsedMedicinesLeadByRankThenCountAndHideTheirCatalogueRows)
{
    search.setUsed({used("Xnapa", "1 mg", "Tab.", "X", 99), used("Napa", "500 mg", "Tab.", "Paracetamol", 12),
                    used("Napa Extra", "500 mg+65 mg", "Tablet", "Paracetamol + Caffeine", 30),
                    used("Cold Napa", "", "Tab.", "Y", 50)});
    const auto rows = search.run(QStringLiteral("nap"), Type::Brand, std::nullopt);
    ASSERT_GE(rows.size(), 4u);
    // Rank 0 (starts with) by count, then rank 1 (a later word starts with); "Xnapa" does not match.
    EXPECT_EQ(rows[0].medicineName, "Napa Extra");
    EXPECT_EQ(rows[1].medicineName, "Napa");
    EXPECT_EQ(rows[2].medicineName, "Cold Napa");
    EXPECT_FALSE(labels(rows).join(",").contains("Xnapa"));
    // "napa 500 mg_tab" is the used row: both catalogue tablets of that key are gone.
    EXPECT_FALSE(labels(rows).contains("Napa|Tablet|Beximco"));
    EXPECT_FALSE(labels(rows).contains("Napa|Tablet|Other Pharma"));
    EXPECT_TRUE(labels(rows).contains("Napa|Syrup|Beximco"));
}

TEST_F(MedicineSearchRunTest, GenericModeMatchesUsedMedicinesByGenericName)
{
    search.setUsed({used("Ace", "500 mg", "Tablet", "Paracetamol", 3)});
    EXPECT_EQ(search.usedMatching(QStringLiteral("para"), Type::Generic).size(), 1u);
    EXPECT_TRUE(search.usedMatching(QStringLiteral("para"), Type::Brand).empty());
    const auto rows = search.run(QStringLiteral("omepra"), Type::Generic, std::nullopt);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].medicineName, "Seclo");
}

TEST_F(MedicineSearchRunTest, CustomRowsMergeUnlessTheCatalogueNamesThemTheSame)
{
    search.setCustom({std::make_shared<MedicineData>("Tablet", "Napa", "Paracetamol", "500 mg", "Mine", ""),
                      std::make_shared<MedicineData>("Tab.", "Napa", "Paracetamol", "", "Mine", ""),
                      std::make_shared<MedicineData>("Cream", "Napacort", "Hydrocortisone", "", "Mine", "")});
    const QStringList rows = labels(search.run(QStringLiteral("napa"), Type::Brand, std::nullopt));
    EXPECT_FALSE(rows.contains("Napa|Tablet|Mine"));
    EXPECT_EQ(rows.first(), "Napa|Tab.|Mine");
    EXPECT_TRUE(rows.contains("Napacort|Cream|Mine"));
}

TEST_F(MedicineSearchRunTest, FormulationFilterKeepsOnlyTheSyrups)
{
    const auto rows = search.run(QStringLiteral("napa"), Type::Brand, QStringLiteral("Syp."));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dosageForm, "Syrup");
    EXPECT_TRUE(MedicineSearchRun::matchesFormFilter(rows[0], std::nullopt));
}
