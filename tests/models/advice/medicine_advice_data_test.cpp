// The built-in advice phrases and instruction catalogue the medicine line editor offers.

#include "data/advice/medicine_advice_data.h"
#include "data/advice/medicine_instruction_data.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(MedicineAdviceData, SearchesFindPhrasesAndInstructionsInCatalogueOrder)
{
    EXPECT_EQ(MedicineAdviceData::searchAdvice(""), MedicineAdviceData::phrases());
    const QStringList meal = MedicineAdviceData::searchAdvice(QStringLiteral("খাওয়ার"));
    ASSERT_GE(meal.size(), 2);
    EXPECT_EQ(meal.first(), QStringLiteral("খাওয়ার আগে"));
    EXPECT_TRUE(MedicineAdviceData::searchAdvice("zzz").isEmpty());

    for (const MedicineInstruction &i : MedicineInstructionData::all())
        EXPECT_TRUE(MedicineInstructionData::categories().contains(i.category)) << i.textEn.toStdString();
    EXPECT_EQ(MedicineInstructionData::categoryLabelBn("storage"), QStringLiteral("সংরক্ষণ"));
    EXPECT_EQ(MedicineInstructionData::categoryLabelBn("other"), "other");
    EXPECT_EQ(MedicineInstructionData::searchPositionInstructions("  ").first(),
              QStringLiteral("সোজা হয়ে বসুন ৩০ মিনিট"));
    EXPECT_EQ(MedicineInstructionData::searchPositionInstructions(QStringLiteral("কাত")).size(), 2);
}
