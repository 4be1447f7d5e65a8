// The pre-medication picker: an offset in Bangla digits is read, a non-number is refused with
// a message (the dialog stays), a target that left the candidates is not kept, and Unlink
// reports the removal.
#include "widgets/medicine/pre_medication_picker.h"

#include "support/test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

Medicine line(const QString &id, const QString &generic)
{
    Medicine m;
    m.id = id;
    m.type = "Tab.";
    m.name = "Brand " + id;
    m.genericName = generic;
    return m;
}

TEST(PreMedicationPickerTest, BanglaDigitsAreReadAndANonNumberIsRefused)
{
    const Medicine source = line("S", "Omeprazole");
    PreMedicationPicker picker(source, {source, line("T", "Aspirin")}, false);
    auto *target = picker.findChild<QComboBox *>("premedTarget");
    auto *save = picker.findChild<QPushButton *>("premedSave");
    EXPECT_EQ(target->count(), 1) << "the source is never its own target";
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(picker.findChild<QPushButton *>("premedUnlink"));
    EXPECT_EQ(picker.findChild<QLineEdit *>("premedOffset")->text(), "5");

    target->setCurrentIndex(0);
    auto *offset = picker.findChild<QLineEdit *>("premedOffset");
    offset->setText("abc");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(picker.choice());
    EXPECT_TRUE(picker.findChild<QLabel *>("premedError")->isVisibleTo(&picker));
    EXPECT_EQ(offset->text(), "abc") << "what was typed stays";

    offset->setText("৩০");
    picker.findChild<QComboBox *>("premedUnit")->setCurrentIndex(1);
    EXPECT_EQ(picker.generatedText(), "Premed: 30 hours before Aspirin");
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(picker.choice());
    EXPECT_EQ(*picker.choice(), (PremedLinkChoice{QString("T"), 1800, "before", std::nullopt}));
}

TEST(PreMedicationPickerTest, AVanishedTargetIsClearedAndUnlinkRemovesTheLink)
{
    const Medicine source = line("S", "Omeprazole").copyWith({.premedForId = QString("gone"), .premedOffsetMinutes = 60});
    PreMedicationPicker picker(source, {line("T", "Aspirin")}, false);
    EXPECT_EQ(picker.findChild<QComboBox *>("premedTarget")->currentIndex(), -1);
    EXPECT_FALSE(picker.findChild<QPushButton *>("premedSave")->isEnabled());
    EXPECT_EQ(picker.generatedText(), "") << "no label names the line itself";
    EXPECT_EQ(picker.findChild<QLineEdit *>("premedOffset")->text(), "1");
    QTest::mouseClick(picker.findChild<QPushButton *>("premedUnlink"), Qt::LeftButton);
    ASSERT_TRUE(picker.choice());
    EXPECT_EQ(*picker.choice(), PremedLinkChoice{});
}

// The card's link button goes through show(): a Save must reach the caller (the dialog closes
// itself, which once dropped the choice before the caller resumed).
TEST(PreMedicationPickerTest, ShowHandsASavedChoiceToTheCallerAndCancelHandsNothing)
{
    QWidget host;
    host.show();
    const Medicine source = line("S", "Omeprazole");
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "cancel");
        std::optional<PremedLinkChoice> got;
        auto run = PreMedicationPicker::show({source, line("T", "Aspirin")}, &host,
                                             [&got](const PremedLinkChoice &c) { got = c; }, source, false);
        auto *picker = host.findChild<PreMedicationPicker *>("preMedicationPicker");
        ASSERT_TRUE(picker);
        picker->findChild<QComboBox *>("premedTarget")->setCurrentIndex(0);
        QTest::mouseClick(picker->findChild<QPushButton *>(save ? "premedSave" : "premedCancel"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return run.isReady(); }));
        if (save) {
            ASSERT_TRUE(got);
            EXPECT_EQ(got->forId, QString("T"));
        } else {
            EXPECT_FALSE(got);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(host.findChild<PreMedicationPicker *>("preMedicationPicker")) << "the dialog is freed once it has answered";
    }
}

} // namespace
} // namespace orvanta::test
