#include "widgets/common/clinical_drawer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

struct DrawerHarness
{
    explicit DrawerHarness(QStringList items)
    {
        drawer = new ClinicalDrawer(QStringLiteral("Notes"), items, [this](const QList<ClinicalItem> &picked) {
            ++doneCalls;
            result = picked;
        });
        drawer->resize(640, 800);
        drawer->show();
    }
    ~DrawerHarness() { delete drawer; }

    QPushButton *chip(const QString &text) const
    {
        for (auto *c : drawer->findChildren<QPushButton *>("clinicalDrawerChip"))
            if (c->text() == text)
                return c;
        return nullptr;
    }
    void addCustom(const QString &text) const
    {
        drawer->findChild<QLineEdit *>("clinicalDrawerCustom")->setText(text);
        QTest::mouseClick(drawer->findChild<QPushButton *>("clinicalDrawerAdd"), Qt::LeftButton);
    }
    QList<QWidget *> cards() const
    {
        QList<QWidget *> out;
        for (auto *c : drawer->findChildren<QWidget *>("clinicalDrawerCard"))
            if (!c->isHidden())
                out << c;
        return out;
    }
    void done() const { QTest::mouseClick(drawer->findChild<QPushButton *>("clinicalDrawerDone"), Qt::LeftButton); }

    ClinicalDrawer *drawer;
    int doneCalls = 0;
    QList<ClinicalItem> result;
};

} // namespace

TEST(ClinicalDrawerTest, PicksPresetAndCustomItemsAndHandsThemOverInOrder)
{
    DrawerHarness h({"Smoker", "smoker", "Diabetic"});
    QTest::mouseClick(h.chip("Diabetic"), Qt::LeftButton);
    QTest::mouseClick(h.chip("smoker"), Qt::LeftButton);
    QTest::mouseClick(h.chip("Smoker"), Qt::LeftButton);  // differs only in case: a pick of its own
    QTest::mouseClick(h.chip("Diabetic"), Qt::LeftButton);  // already picked: nothing changes
    h.addCustom("Lives alone");
    h.addCustom("Lives alone");  // already picked: box cleared, nothing added
    EXPECT_TRUE(h.drawer->findChild<QLineEdit *>("clinicalDrawerCustom")->text().isEmpty());
    ASSERT_EQ(h.cards().size(), 4);

    // Edit the first card's boxes; the duration survives edits of the others.
    QWidget *first = h.cards()[0];
    first->findChild<QComboBox *>("clinicalDrawerDuration")->setCurrentText("Month");
    QTest::keyClicks(first->findChild<QLineEdit *>("clinicalDrawerFor"), "3");
    QTest::keyClicks(first->findChild<QLineEdit *>("clinicalDrawerValue"), "type 2");
    first->findChild<QPlainTextEdit *>("clinicalDrawerNote")->setPlainText("on insulin");
    EXPECT_EQ(h.drawer->pickedItems()[0].duration, "Month");

    QCoreApplication::processEvents();
    h.drawer->grab().save(QDir::current().filePath("clinical_drawer.png"));
    h.done();
    EXPECT_EQ(h.doneCalls, 1);
    ASSERT_EQ(h.result.size(), 4);
    EXPECT_EQ(h.result[0], (ClinicalItem{"Diabetic", "type 2", "3", "Month", "on insulin"}));
    EXPECT_EQ(h.result[1].text, "smoker");
    EXPECT_EQ(h.result[2].text, "Smoker");
    EXPECT_EQ(h.result[3], (ClinicalItem{"Lives alone", "", "", "Day", ""}));
    EXPECT_EQ(h.result[0].toFormattedString(), "Diabetic type 2 for 3 Month (on insulin)");
}

TEST(ClinicalDrawerTest, ChipsShowWhatIsPickedAndSearchFilters)
{
    DrawerHarness h({"Chest pain", "Back pain", "Cough"});
    QTest::mouseClick(h.chip("Cough"), Qt::LeftButton);
    EXPECT_TRUE(h.chip("Cough")->styleSheet().contains("#FFE5DD"));
    EXPECT_FALSE(h.chip("Back pain")->styleSheet().contains("#FFE5DD"));
    QTest::keyClicks(h.drawer->findChild<QLineEdit *>("clinicalDrawerSearch"), "PAIN");
    EXPECT_EQ(h.drawer->shownItems(), (QStringList{"Chest pain", "Back pain"}));
    h.drawer->findChild<QLineEdit *>("clinicalDrawerSearch")->clear();
    EXPECT_EQ(h.drawer->shownItems(), (QStringList{"Chest pain", "Back pain", "Cough"}));
}

TEST(ClinicalDrawerTest, RemovingACardClosesTheGapAndKeepsTheOtherEdits)
{
    DrawerHarness h({"A", "B", "C"});
    for (const char *t : {"A", "B", "C"})
        QTest::mouseClick(h.chip(t), Qt::LeftButton);
    QTest::keyClicks(h.cards()[2]->findChild<QLineEdit *>("clinicalDrawerValue"), "x");
    QTest::mouseClick(h.cards()[0]->findChild<QPushButton *>("clinicalDrawerRemove"), Qt::LeftButton);
    ASSERT_EQ(h.cards().size(), 2);
    // The card that moved up still edits its own item.
    QTest::keyClicks(h.cards()[1]->findChild<QLineEdit *>("clinicalDrawerValue"), "y");
    h.done();
    ASSERT_EQ(h.result.size(), 2);
    EXPECT_EQ(h.result[0].text, "B");
    EXPECT_EQ(h.result[1], (ClinicalItem{"C", "xy", "", "Day", ""}));
    EXPECT_FALSE(h.chip("A")->styleSheet().contains("#FFE5DD"));
}

TEST(ClinicalDrawerTest, EmptyPresetsDoneWithNothingAndCloseDropsThePicks)
{
    DrawerHarness empty({});
    EXPECT_TRUE(empty.drawer->findChildren<QPushButton *>("clinicalDrawerChip").isEmpty());
    empty.done();
    EXPECT_EQ(empty.doneCalls, 1);
    EXPECT_TRUE(empty.result.isEmpty());

    DrawerHarness closed({"A"});
    QTest::mouseClick(closed.chip("A"), Qt::LeftButton);
    QSignalSpy gone(closed.drawer, &ClinicalDrawer::closed);
    QTest::mouseClick(closed.drawer->findChild<QPushButton *>("clinicalDrawerClose"), Qt::LeftButton);
    EXPECT_EQ(gone.count(), 1);
    EXPECT_EQ(closed.doneCalls, 0);
}

TEST(ClinicalDrawerTest, OpensOverTheWindowAndTheVeilDismisses)
{
    QWidget window;
    window.resize(1000, 700);
    window.show();
    int done = 0;
    ClinicalDrawer *drawer = ClinicalDrawer::open(&window, "Notes", {"A"}, [&](const QList<ClinicalItem> &) { ++done; });
    QPointer<ClinicalDrawer> alive(drawer);
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return drawer->x() == 500; }, 2000));
    EXPECT_EQ(drawer->width(), 500);
    QWidget *veil = window.findChild<QWidget *>("clinicalDrawerVeil");
    ASSERT_NE(veil, nullptr);
    QCoreApplication::processEvents();
    window.grab().save(QDir::current().filePath("clinical_drawer_open.png"));
    QTest::mouseClick(veil, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(done, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(window.findChild<QWidget *>("clinicalDrawerVeil"), nullptr);
}

TEST(ClinicalItemTest, PrintedFormJoinsTheFilledParts)
{
    struct Case { ClinicalItem item; const char *printed; };
    for (const Case &k : {Case{{"Fever", "", "3", "Day", "evening"}, "Fever for 3 Day (evening)"},
                          Case{{"Fever", "", "", "Day", "evening"}, "Fever (evening)"},  // a unit without an amount
                          Case{{"Hb", "9 g/dL", "", "", ""}, "Hb 9 g/dL"},
                          Case{{"", "", "", "", ""}, ""}}) {
        EXPECT_EQ(k.item.toFormattedString(), QString::fromUtf8(k.printed));
    }
    const ClinicalItem a{"Cough", "dry", "2", "Week", "night"};
    EXPECT_EQ(a.copyWith(std::nullopt, std::nullopt, QStringLiteral("Month")), (ClinicalItem{"Cough", "dry", "2", "Month", "night"}));
}
