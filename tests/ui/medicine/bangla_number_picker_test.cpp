// The number box of a schedule row: what its grid offers, cells, typing, Enter and an
// accidental click that must not clear the owner's value.

#include "widgets/medicine/bangla_number_picker.h"

#include "support/test_support.h"

#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

QStringList shownCells(BanglaNumberPicker *picker)
{
    QStringList out;
    for (auto *c : picker->grid()->findChildren<QToolButton *>("numberCell"))
        if (c->isVisibleTo(picker->grid()))
            out.append(c->text());
    return out;
}

QToolButton *shownMore(BanglaNumberPicker *picker)
{
    for (auto *b : picker->grid()->findChildren<QToolButton *>("numberMore"))
        if (b->isVisibleTo(picker->grid()))
            return b;
    return nullptr;
}

} // namespace

TEST(BanglaNumberPicker, OptionsAreReadyValuesThenTypedOnesFilteredByTheQuery)
{
    EXPECT_EQ(BanglaNumberPicker::options(true, {}, QString(), QString()).size(), 30);
    EXPECT_EQ(BanglaNumberPicker::options(true, {}, QString(), QStringLiteral("১")),
              (QStringList{"১", "১০", "১১", "১২", "১৩", "১৪", "১৫", "১৬", "১৭", "১৮", "১৯", "২১"}));
    // An owner's value in the other digit set comes last, after the typed ones.
    const QStringList all = BanglaNumberPicker::options(true, {"1.5"}, "7", QString());
    EXPECT_EQ(all.mid(30), (QStringList{"1.5", "7"}));
    EXPECT_EQ(BanglaNumberPicker::options(false, {}, QString(), "1.5").last(), "1.5");
}

TEST(BanglaNumberPicker, CellsTypingAndAnAccidentalClick)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *picker = new BanglaNumberPicker(false, false, &window);
    auto *elsewhere = new QToolButton(&window);
    column->addWidget(picker);
    column->addStretch();
    column->addWidget(elsewhere); // clear of the grid
    window.resize(600, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList reported;
    picker->onChanged = [&](const QString &v) { reported.append(v); };
    picker->setValue("7");

    // A click empties the box; a press elsewhere leaves the owner's value showing.
    QTest::mouseClick(picker, Qt::LeftButton);
    processEvents();
    EXPECT_EQ(picker->text(), "");
    EXPECT_EQ(shownCells(picker).size(), 30);
    EXPECT_EQ(shownMore(picker), nullptr);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(picker->grid()->isVisible());
    EXPECT_EQ(picker->text(), "7");
    EXPECT_TRUE(reported.isEmpty());

    // Typing reports as it goes; what was typed is offered later, behind More.
    QTest::mouseClick(picker, Qt::LeftButton);
    QTest::keyClicks(picker, "1.5");
    EXPECT_EQ(reported, (QStringList{"1", "1.", "1.5"}));
    picker->selectAll();
    QTest::keyClicks(picker, "  4 ");
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(reported.mid(3), (QStringList{"4", "4"})); // blanks are never a value
    picker->setValue("4");
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    QTest::mouseClick(picker, Qt::LeftButton);
    processEvents();
    EXPECT_EQ(shownCells(picker).size(), 30);
    QToolButton *more = shownMore(picker);
    ASSERT_NE(more, nullptr);
    QTest::mousePress(more, Qt::LeftButton);
    processEvents();
    processEvents();
    EXPECT_EQ(shownCells(picker).mid(30), (QStringList{"1.", "1.5"}));

    // The current value's cell clears it.
    for (auto *c : picker->grid()->findChildren<QToolButton *>("numberCell")) {
        if (c->isVisibleTo(picker->grid()) && c->text() == "4") {
            EXPECT_TRUE(c->isChecked());
            QTest::mousePress(c, Qt::LeftButton);
            break;
        }
    }
    EXPECT_EQ(reported.last(), "");
    EXPECT_EQ(picker->text(), "");
    EXPECT_FALSE(picker->grid()->isVisible());
}

} // namespace orvanta::test
