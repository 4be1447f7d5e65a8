// The medicine chip of the search: where its card goes, and when the card closes (timers driven
// by hand: 300 ms after the pointer left chip and card, 8 s after opening, on an action).
#include "widgets/medicine/medicine_hover_chip.h"

#include "services/safety/safety_fakes.h"

#include "support/test_support.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace orvanta::test {
namespace {

TEST(MedicineHoverChipTest, TheCardStaysInsideItsBound)
{
    struct Case
    {
        const char *why;
        QRect chip;
        QRect bound;
        QRect card;
    };
    const QSize window(1200, 800);
    const Case cases[] = {
        {"a narrow bound gives the narrowest card", QRect(20, 100, 80, 24), QRect(0, 0, 180, 800), QRect(12, 128, 160, 200)},
        {"a wide bound gives the widest card", QRect(20, 100, 80, 24), QRect(0, 0, 1000, 800), QRect(20, 128, 300, 200)},
        {"near the right edge it moves left", QRect(900, 100, 80, 24), QRect(0, 0, 1000, 800), QRect(688, 128, 300, 200)},
        {"near the bottom it opens above", QRect(20, 700, 80, 24), QRect(0, 0, 1000, 800), QRect(20, 496, 300, 200)},
        {"no room above either: below after all", QRect(20, 150, 80, 24), QRect(0, 0, 1000, 300), QRect(20, 178, 300, 200)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MedicineHoverChip::cardGeometry(c.chip, c.bound, c.bound.height() == 300 ? QSize(1000, 300) : window),
                  c.card)
            << c.why;
}

TEST(MedicineHoverChipTest, TheCardClosesLateOnLeavingAtOnceOnAnActionAndAfterEightSeconds)
{
    std::chrono::milliseconds now{0};
    QList<ManualTimer *> timers;
    int pins = 0, taps = 0;
    QWidget window;
    window.resize(800, 600);
    auto *chip = new MedicineHoverChip(
        {.medicine = MedicineData("Tab.", "Napa", "Paracetamol", "500 mg", "Beximco", ""),
         .displayName = "Napa 500 mg",
         .onTap = [&] { ++taps; },
         .onTogglePin = [&] { ++pins; },
         .makeTimer =
             [&] {
                 auto t = std::make_unique<ManualTimer>(&now);
                 timers.append(t.get());
                 return std::unique_ptr<RefreshTimer>(std::move(t));
             }},
        &window);
    chip->setGeometry(20, 20, 160, 28);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto advance = [&](std::chrono::milliseconds by) {
        now += by;
        for (auto *t : timers)
            t->advanceTo(now);
    };

    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(chip->isCardOpen()) << "a press selects; only the menu mark opens the card";

    QTest::mouseClick(chip->findChild<QToolButton *>("hoverChipMenu"), Qt::LeftButton);
    ASSERT_TRUE(chip->isCardOpen());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chip, &leave);
    advance(299ms);
    EXPECT_TRUE(chip->isCardOpen());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(chip->card(), &enter);
    advance(10ms);
    EXPECT_TRUE(chip->isCardOpen()) << "the pointer reached the card in time";
    advance(8s);
    EXPECT_FALSE(chip->isCardOpen()) << "eight seconds after opening, whatever the pointer";

    QTest::mouseClick(chip->findChild<QToolButton *>("hoverChipMenu"), Qt::LeftButton);
    ASSERT_TRUE(chip->isCardOpen());
    chip->card()->findChild<QPushButton *>("hoverChipPin")->click();
    EXPECT_EQ(pins, 1);
    EXPECT_FALSE(chip->isCardOpen());
}

} // namespace
} // namespace orvanta::test
