// The dose box of a slot and the remembered-option field of a row.

#include "widgets/medicine/dose_box.h"
#include "widgets/medicine/dose_fraction_painter.h"
#include "widgets/medicine/dose_picker_popup.h"
#include "widgets/medicine/schedule_option_field.h"

#include "services/medicine/option_memory_service.h"
#include "support/doctor_prefs_fixture.h"
#include "support/test_support.h"

#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvanta::test {

namespace {

// QTest types ASCII only; Bangla goes in as key events that carry their text.
void typeText(QWidget *target, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &press);
    }
}

} // namespace

TEST(DoseFractionPainter, FacesOfCodesAndWrittenQuantities)
{
    using Face = DoseFractionPainter::Face;
    EXPECT_EQ(DoseFractionPainter::faceOf(-21, true), (Face{"৫", "১", "২"}));
    EXPECT_EQ(DoseFractionPainter::faceOf(-4, false), (Face{"1", "1", "2"}));
    EXPECT_EQ(DoseFractionPainter::faceOf(-3, true), (Face{"", "৩", "৪"}));
    EXPECT_EQ(DoseFractionPainter::faceOf(12, true), (Face{"১২", "", ""}));
    EXPECT_EQ(DoseFractionPainter::parse("২ ১/২"), (Face{"২", "১", "২"}));
    EXPECT_EQ(DoseFractionPainter::parse("১/৪"), (Face{"", "১", "৪"}));
    EXPECT_EQ(DoseFractionPainter::parse("১ ১/২ টি"), (Face{"১ ১/২ টি", "", ""})); // three parts: plain

    // The stacked half takes less room than the same dose written out, and ink lands above
    // and below the bar.
    QFont font;
    font.setPointSize(14);
    const Face half = DoseFractionPainter::faceOf(-21, false);
    EXPECT_LT(DoseFractionPainter::size(half, font).width(), QFontMetricsF(font).horizontalAdvance("5 1/2"));
    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DoseFractionPainter::paint(painter, QRectF(0, 0, 60, 40), half, font, Qt::black);
    painter.end();
    auto inkIn = [&image](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(0, 19));
    EXPECT_TRUE(inkIn(21, 40));
}

TEST(DoseBox, PressTypeAndPickReportCodes)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *box = new DoseBox(0, QString(), true, &window);
    column->addWidget(box);
    column->addStretch();
    window.resize(700, 500);
    window.show();
    QList<QPair<int, QString>> reported;
    box->onChanged = [&](int code, const QString &text) { reported.append({code, text}); };

    QTest::mouseClick(box, Qt::LeftButton); // an empty box pressed means one unit
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.first(), qMakePair(1, QString()));
    ASSERT_TRUE(box->popup());
    const auto &cells = box->popup()->cells();
    ASSERT_EQ(cells.size(), 47); // 0 to 33, then the expand cell
    EXPECT_TRUE(cells.last().expand);
    EXPECT_EQ(cells.last().label, QStringLiteral("+৬৬"));

    box->popup()->onPressed(cells.last());
    EXPECT_EQ(box->popup()->cells().size(), 80);
    box->popup()->onPressed(box->popup()->cells().last());
    EXPECT_EQ(box->popup()->cells().size(), 113); // everything, no expand cell

    reported.clear();
    box->selectAll();
    typeText(box, QStringLiteral("৫ ১/২"));
    EXPECT_EQ(reported.last(), qMakePair(-21, QString()));
    box->selectAll();
    typeText(box, QStringLiteral("ঘুমানোর আগে"));
    EXPECT_EQ(reported.last(), qMakePair(-8, QStringLiteral("ঘুমানোর আগে")));

    QTest::mouseClick(box, Qt::RightButton); // a custom text goes at once
    EXPECT_EQ(reported.last(), qMakePair(0, QString()));
    box->setValue(2, QString());
    QTest::mouseClick(box, Qt::RightButton);
    EXPECT_EQ(reported.last(), qMakePair(1, QString()));
}

TEST(ScheduleOptionField, ANewTextIsKeptAndOfferedByTheNextField)
{
    DoctorPrefs prefs;
    OptionMemoryService memory({[&prefs]() -> Preferences & { return prefs.prefs(); }});
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *first = new ScheduleOptionField(OptionType::tabletUnit, &memory, false, &window);
    column->addWidget(first);
    column->addStretch();
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList values;
    first->onChanged = [&](const QString &v) { values.append(v); };
    first->setFocus();
    typeText(first, QStringLiteral("ক্যাপলেট"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(values.last(), QStringLiteral("ক্যাপলেট"));
    ASSERT_TRUE(waitUntil([&] { return first->options().contains(QStringLiteral("ক্যাপলেট")); }));

    auto *second = new ScheduleOptionField(OptionType::tabletUnit, &memory, false, &window);
    column->insertWidget(1, second);
    second->show();
    ASSERT_TRUE(waitUntil([&] { return second->options().contains(QStringLiteral("ক্যাপলেট")); }));
    second->onChanged = [&](const QString &v) { values.append(v); };
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(second->chips());
    QToolButton *chip = nullptr;
    for (auto *c : second->chips()->findChildren<QToolButton *>("optionChip")) {
        if (c->text() == QStringLiteral("ক্যাপলেট"))
            chip = c;
    }
    ASSERT_TRUE(chip);
    QTest::mousePress(chip, Qt::LeftButton);
    EXPECT_EQ(values.last(), QStringLiteral("ক্যাপলেট"));
    EXPECT_EQ(second->text(), QStringLiteral("ক্যাপলেট"));
}

} // namespace orvanta::test
