// The combination memory and its index lists over the doctor's encrypted box.

#include "services/medicine/multi_medicine_memory_service.h"

#include "services/medicine/medicine_store_fixture.h"

namespace orvanta::test {
namespace {

CombinedMedicineEntry companion(QString id)
{
    return CombinedMedicineEntry{id, QStringLiteral("Tab."), id + " name", QString()};
}

MultiMedicineMemory combination(QString primary, QList<CombinedMedicineEntry> companions, QString generic = QString())
{
    MultiMedicineMemory m;
    m.primaryId = primary;
    m.primaryName = primary;
    m.primaryGeneric = generic;
    m.combinedMedicines = std::move(companions);
    m.savedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return m;
}

class MultiMedicineMemoryTest : public MedicineStoreFixture
{
protected:
    MultiMedicineMemoryService memory{deps()};
};

TEST_F(MultiMedicineMemoryTest, ElevenCombinationsKeepTenAndTheDroppedOneLeavesTheIndex)
{
    for (int i = 0; i < 11; ++i) {
        MultiMedicineMemory m = combination("Tab._Napa", {companion(QStringLiteral("c%1").arg(i))}, "Paracetamol");
        m.savedAt = now.addSecs(i);
        run(memory.saveCombination(m));
    }
    const QList<MultiMedicineMemory> kept = run(memory.getCombinationsForMedicine("Tab._Napa"));
    ASSERT_EQ(kept.size(), 10);
    EXPECT_EQ(kept.first().combinedMedicines.first().id, QStringLiteral("c10"));
    EXPECT_TRUE(kept.first().isDefault);
    EXPECT_EQ(std::count_if(kept.cbegin(), kept.cend(), [](const auto &m) { return m.isDefault; }), 1);
    EXPECT_TRUE(run(memory.indexEntries("index_c0")).isEmpty());
    EXPECT_EQ(run(memory.indexEntries("index_c1")), QStringList({"Tab._Napa"}));
    EXPECT_EQ(run(memory.indexEntries("generic_paracetamol")), QStringList({"Tab._Napa"}));
}

TEST_F(MultiMedicineMemoryTest, ASameCombinationInAnotherOrderIsReplacedInPlace)
{
    run(memory.saveCombination(combination("Tab._A", {companion("x"), companion("y")})));
    run(memory.saveCombination(combination("Tab._A", {companion("z")})));
    now = now.addDays(1);
    run(memory.saveCombination(combination("Tab._A", {companion("y"), companion("x")})));
    const QList<MultiMedicineMemory> list = run(memory.getCombinationsForMedicine("Tab._A"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1).combinedMedicines.first().id, QStringLiteral("y"));
    EXPECT_TRUE(list.at(1).isDefault);
    EXPECT_EQ(list.at(1).savedAt, now);
    EXPECT_FALSE(list.at(0).isDefault);
    EXPECT_TRUE(MultiMedicineMemory::sameCombination({companion("a"), companion("a"), companion("b")},
                                                     {companion("a"), companion("b"), companion("b")}));
    EXPECT_FALSE(
        MultiMedicineMemory::sameCombination({companion("a"), companion("a")}, {companion("a"), companion("b")}));
}

TEST_F(MultiMedicineMemoryTest, DefaultsAreFoundThroughCompanionsAndGenericsUntilDeleted)
{
    const MultiMedicineMemory kit = combination("Tab._Losec", {companion("Tab._Napa")}, "Omeprazole Magnesium");
    run(memory.saveCombination(kit));
    EXPECT_EQ(run(memory.getDefaultCombination("Tab._Napa", QString()))->primaryId, QStringLiteral("Tab._Losec"));
    EXPECT_EQ(run(memory.getDefaultCombination("Cap._Other", "OMEPRAZOLE magnesium"))->primaryId,
              QStringLiteral("Tab._Losec"));
    EXPECT_FALSE(run(memory.getDefaultCombination("Cap._Other", QString())).has_value());

    run(memory.deleteCombination("Tab._Losec", kit));
    EXPECT_FALSE(run(memory.getDefaultCombination("Tab._Napa", QString())).has_value());
    EXPECT_TRUE(run(memory.indexEntries("index_Tab._Napa")).isEmpty());
    EXPECT_TRUE(run(memory.indexEntries("generic_omeprazole magnesium")).isEmpty());
    EXPECT_TRUE(run(memory.getAllCombinations()).isEmpty());
}

} // namespace
} // namespace orvanta::test
