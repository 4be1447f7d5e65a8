#include "models/examination/custom_exam_item_block.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(CustomExamItemBlockTest, StoredFormAndPrintedBlock)
{
    const QList<CustomExamItem> items{{"Gait", "steady"}, {"  ", "x"}, {"Pallor", ""}};
    QVariantMap exam;
    CustomExamItemBlock::writeToExamination(exam, items);
    EXPECT_EQ(exam.value("custom_exam").toString(), "Gait (steady)\nPallor");
    EXPECT_EQ(CustomExamItemBlock::loadFromExamination(exam),
              (QList<CustomExamItem>{{"Gait", "steady"}, {"Pallor", ""}}));
    EXPECT_EQ(CustomExamItemBlock::loadFromExamination({{"custom_exam", "Old one\n\nOther"}}),
              (QList<CustomExamItem>{{"Old one", ""}, {"Other", ""}}));

    const QString zw3(3, QChar(0x200B)), zw4(4, QChar(0x200B));
    const QString first = CustomExamItemBlock::mergePreview("Respiratory System:\n  • Clear", {{"Gait", ""}});
    EXPECT_EQ(first, "Respiratory System:\n  • Clear\n\n" + zw3 + "Gait" + zw4);
    // The block is replaced, not appended again; no items leave the text without it.
    EXPECT_EQ(CustomExamItemBlock::mergePreview(first, {{"Gait", ""}, {"Pallor", ""}}),
              "Respiratory System:\n  • Clear\n\n" + zw3 + "Gait\nPallor" + zw4);
    EXPECT_EQ(CustomExamItemBlock::mergePreview(first, {}), "Respiratory System:\n  • Clear");
    EXPECT_EQ(CustomExamItemBlock::mergePreview("", {{"Gait", ""}}), zw3 + "Gait" + zw4);
    // A block whose closing mark went with a removed line is still found by its labels.
    EXPECT_EQ(CustomExamItemBlock::mergePreview("A:\n  • x\n\n" + zw3 + "Gait", {{"Gait", ""}}),
              "A:\n  • x\n\n" + zw3 + "Gait" + zw4);
}
