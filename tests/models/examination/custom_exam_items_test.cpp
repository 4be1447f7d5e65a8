#include "models/examination/custom_exam_items.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(CustomExamItemsTest, StoredFormAndPrintedBlock)
{
    const QList<CustomExamItem> items{{"Gait", "steady"}, {"  ", "x"}, {"Pallor", ""}};
    QVariantMap exam;
    CustomExamItemsCodec::writeToExamination(exam, items);
    EXPECT_EQ(exam.value("custom_exam").toString(), "Gait (steady)\nPallor");
    EXPECT_EQ(CustomExamItemsCodec::loadFromExamination(exam), (QList<CustomExamItem>{{"Gait", "steady"}, {"Pallor", ""}}));
    EXPECT_EQ(CustomExamItemsCodec::loadFromExamination({{"custom_exam", "Old one\n\nOther"}}),
              (QList<CustomExamItem>{{"Old one", ""}, {"Other", ""}}));

    const QString zw3(3, QChar(0x200B)), zw4(4, QChar(0x200B));
    const QString first = CustomExamItemsCodec::mergePreview("Respiratory System:\n  • Clear", {{"Gait", ""}});
    EXPECT_EQ(first, "Respiratory System:\n  • Clear\n\n" + zw3 + "Gait" + zw4);
    // The block is replaced, not appended again; no items leave the text without it.
    EXPECT_EQ(CustomExamItemsCodec::mergePreview(first, {{"Gait", ""}, {"Pallor", ""}}),
              "Respiratory System:\n  • Clear\n\n" + zw3 + "Gait\nPallor" + zw4);
    EXPECT_EQ(CustomExamItemsCodec::mergePreview(first, {}), "Respiratory System:\n  • Clear");
    EXPECT_EQ(CustomExamItemsCodec::mergePreview("", {{"Gait", ""}}), zw3 + "Gait" + zw4);
    // A block whose closing mark went with a removed line is still found by its labels.
    EXPECT_EQ(CustomExamItemsCodec::mergePreview("A:\n  • x\n\n" + zw3 + "Gait", {{"Gait", ""}}),
              "A:\n  • x\n\n" + zw3 + "Gait" + zw4);
}
