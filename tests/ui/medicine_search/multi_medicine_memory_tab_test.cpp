// The saved combinations page: listing a medicine's combinations, making one the default,
// removing the default and deleting after a confirmation, over the doctor's real box.
#include "widgets/medicine_search/multi_medicine_memory_tab.h"

#include "services/medicine/medicine_store_fixture.h"
#include "services/medicine/multi_medicine_memory_service.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

MultiMedicineMemory combination(QString companion, QDateTime at)
{
    MultiMedicineMemory m;
    m.primaryId = "Tab._Napa";
    m.primaryName = "Tab. Napa";
    m.primaryGeneric = "Paracetamol";
    m.combinedMedicines = {CombinedMedicineEntry{companion + "_1", "Tab.", companion, "X"}};
    m.savedAt = at;
    m.isDefault = true;
    return m;
}

class MultiMedicineMemoryTabTest : public MedicineStoreFixture
{
protected:
    MultiMedicineMemoryService memory{deps()};
};

TEST_F(MultiMedicineMemoryTabTest, DefaultAndDeleteActOnTheCardsPrimaryMedicine)
{
    run(memory.saveCombination(combination("Seclo", now.addSecs(-60))));
    run(memory.saveCombination(combination("Fexo", now)));
    bool answer = false;
    MultiMedicineMemoryTab tab(memory, "Tab._Napa", "Tab. Napa", [&](QWidget *, const QString &) { return answer; });
    ASSERT_TRUE(waitUntil([&] { return !tab.loading(); }));
    ASSERT_EQ(tab.combinations().size(), 2);
    const auto defaults = [&] {
        int n = 0;
        for (const auto &c : tab.combinations())
            n += c.isDefault;
        return n;
    };
    EXPECT_EQ(defaults(), 1);

    const MultiMedicineMemory other = tab.combinations()[0].isDefault ? tab.combinations()[1] : tab.combinations()[0];
    run(tab.setAsDefault(other));
    EXPECT_EQ(defaults(), 1);
    run(tab.removeDefault(other));
    EXPECT_EQ(defaults(), 0);

    run(tab.deleteCombination(other));  // "Cancel"
    EXPECT_EQ(tab.combinations().size(), 2);
    answer = true;
    run(tab.deleteCombination(other));
    EXPECT_EQ(tab.combinations().size(), 1);

    MultiMedicineMemoryTab none(memory, "Tab._Unknown", "Unknown");
    ASSERT_TRUE(waitUntil([&] { return !none.loading(); }));
    processEvents();
    EXPECT_TRUE(none.findChild<QLabel *>("combinations_empty"));
}

} // namespace
} // namespace orvanta::test
