// The medicines combined with a line: at most three, no repeat of the same form and name.
#include "services/medicine_search/combined_medicine_list.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(CombinedMedicineList, RefusesARepeatAndAFourthMedicine)
{
    CombinedMedicineList list({}, [] { return qint64(1718000000000); });
    EXPECT_FALSE(list.add({"Tablet", "Napa", "Paracetamol", "500 mg", "", ""}));
    EXPECT_EQ(list.entries()[0].id, "Napa_1718000000000");
    EXPECT_EQ(list.entries()[0].name, "Napa 500 mg");
    EXPECT_EQ(list.add({"Tablet", "NAPA", "", "500 mg", "", ""}), CombinedMedicineList::kAlreadyAdded);
    EXPECT_FALSE(list.add({"Syrup", "Napa", "", "500 mg", "", ""})) << "another form is another medicine";
    EXPECT_FALSE(list.add({"Capsule", "Seclo", "", "20 mg", "", ""}));
    EXPECT_TRUE(list.full());
    EXPECT_EQ(list.add({"Tablet", "Fexo", "", "", "", ""}), "Maximum 3 medicines can be combined");
    list.removeAt(1);
    EXPECT_FALSE(list.full());
    EXPECT_EQ(list.entries().size(), 2);
}
