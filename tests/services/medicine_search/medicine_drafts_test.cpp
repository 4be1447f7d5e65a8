// The add-medicine form and the group editor refuse what would be stored broken: a custom
// medicine without a brand or a dosage form, a group row with a dose but no medicine.
#include "services/medicine_search/custom_medicine_draft.h"
#include "services/medicine_search/medicine_group_draft.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(CustomMedicineDraft, BrandAndDosageFormAreRequiredAndNothingTypedIsLost)
{
    CustomMedicineDraft draft{"   ", "Tablet", "Acme", {{"Paracetamol", "500 mg"}}};
    EXPECT_EQ(std::get<QString>(draft.build()), CustomMedicineDraft::kBrandRequired);
    draft.brandName = " Zimax ";
    draft.dosageForm = "  ";
    EXPECT_EQ(std::get<QString>(draft.build()), CustomMedicineDraft::kFormRequired);
    EXPECT_EQ(draft.manufacturer, "Acme");

    draft.dosageForm = " Tablet";
    draft.generics.append(qMakePair(QStringLiteral("Amlodipine"), QStringLiteral("  ")));
    const MedicineData row = std::get<MedicineData>(draft.build());
    EXPECT_EQ(row.medicineName, "Zimax");
    EXPECT_EQ(row.dosageForm, "Tablet");
    EXPECT_EQ(row.genericName, "Paracetamol 500 mg + Amlodipine");
    EXPECT_EQ(row.powerStrength, "");
    EXPECT_EQ(row.company, "Acme");
}

TEST(MedicineGroupDraft, BlankRowsAreDroppedAndUnnamedRowsWithADoseRefused)
{
    using Item = MedicineGroupItem;
    const MedicineGroupDraft::Items rows{
        std::make_shared<Item>(" Napa ", "", "", "", "", QStringLiteral("1+0+1"), QStringLiteral("৭ দিন")),
        std::make_shared<Item>("  "),
        std::make_shared<Item>("Seclo"),
    };
    const auto kept = std::get<MedicineGroupDraft::Items>(MedicineGroupDraft::checkRows(rows));
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0]->medicineName, "Napa");
    EXPECT_EQ(kept[1]->medicineName, "Seclo");

    MedicineGroupDraft::Items withUnnamed = rows;
    withUnnamed.append(std::make_shared<Item>("", "", "", "", "", std::nullopt, QStringLiteral("চলবে")));
    EXPECT_EQ(std::get<QString>(MedicineGroupDraft::checkRows(withUnnamed)), MedicineGroupDraft::unnamedRowMessage(4));
}
