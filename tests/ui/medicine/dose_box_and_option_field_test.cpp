// The dose box of a slot and the remembered-option field of a row with its chip card.

#include "widgets/medicine/dose_box.h"
#include "widgets/medicine/dose_fraction_painter.h"
#include "widgets/medicine/dose_picker_popup.h"
#include "widgets/medicine/schedule_option_card.h"
#include "widgets/medicine/schedule_option_field.h"

#include "services/medicine/option_memory_service.h"
#include "services/text/bangla_input_provider.h"
#include "support/doctor_prefs_fixture.h"
#include "support/test_support.h"

#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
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
    BanglaInputProvider bangla;
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *first = new ScheduleOptionField(OptionType::tabletUnit, &memory, bangla, false, &window);
    column->addWidget(first);
    column->addStretch();
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList values;
    first->onChanged = [&](const QString &v) { values.append(v); };
    first->lineEdit()->setFocus();
    typeText(first->lineEdit(), QStringLiteral("ক্যাপলেট"));
    QTest::keyClick(first->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return first->options().contains(QStringLiteral("ক্যাপলেট")); }));
    // Reported at once, and again once kept, as an option chosen from the list.
    ASSERT_TRUE(waitUntil([&] { return values.size() == 2; }));
    EXPECT_EQ(values, QStringList(2, QStringLiteral("ক্যাপলেট")));

    auto *second = new ScheduleOptionField(OptionType::tabletUnit, &memory, bangla, false, &window);
    column->insertWidget(1, second);
    second->show();
    ASSERT_TRUE(waitUntil([&] { return second->options().contains(QStringLiteral("ক্যাপলেট")); }));
    values.clear();
    second->onChanged = [&](const QString &v) { values.append(v); };
    QTest::mouseClick(second->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(second->chips() && second->chips()->isVisible());
    QToolButton *chip = nullptr;
    for (auto *c : second->chips()->findChildren<QToolButton *>("optionChip")) {
        if (c->text() == QStringLiteral("ক্যাপলেট"))
            chip = c;
    }
    ASSERT_TRUE(chip);
    QTest::mousePress(chip, Qt::LeftButton);
    EXPECT_EQ(values.last(), QStringLiteral("ক্যাপলেট"));
    EXPECT_EQ(second->text(), QStringLiteral("ক্যাপলেট"));
    EXPECT_FALSE(second->chips()->isVisible());
}

TEST(ScheduleOptionField, TheCardFiltersFoldsAndOffersToCreate)
{
    BanglaInputProvider bangla;
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *field = new ScheduleOptionField(OptionType::tabletUnit, nullptr, bangla, true, &window);
    column->addWidget(field);
    column->addStretch();
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList values;
    field->onChanged = [&](const QString &v) { values.append(v); };
    const QString known = field->options().value(0);
    ASSERT_FALSE(known.isEmpty());

    auto chipTexts = [&] {
        QStringList out;
        for (auto *c : field->chips()->findChildren<QToolButton *>("optionChip"))
            if (c->isVisibleTo(field->chips()))
                out.append(c->text());
        return out;
    };
    // Chips of earlier layouts linger hidden until deleted; only shown ones count.
    auto shown = [&](const char *name) -> QWidget * {
        for (auto *w : field->chips()->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(field->chips()))
                return w;
        return nullptr;
    };
    auto createChip = [&] { return static_cast<QToolButton *>(shown("createOptionChip")); };
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(field->chips());
    processEvents();
    EXPECT_EQ(chipTexts(), field->options());
    EXPECT_EQ(createChip(), nullptr);

    // The same text in another case is a new option, and its chip stays on offer.
    QTest::keyClicks(field->lineEdit(), known.toUpper());
    processEvents();
    processEvents();
    EXPECT_TRUE(chipTexts().contains(known));
    ASSERT_NE(createChip(), nullptr);
    EXPECT_EQ(createChip()->text(), QStringLiteral("➕  Create \"%1\"").arg(known.toUpper()));

    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), "zzqx");
    processEvents();
    EXPECT_TRUE(chipTexts().isEmpty());
    EXPECT_NE(shown("noOptionsLabel"), nullptr);
    QTest::mousePress(createChip(), Qt::LeftButton);
    EXPECT_EQ(values.last(), "zzqx");

    // The chip of the current value clears it.
    field->setValue(known);
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    processEvents();
    for (auto *c : field->chips()->findChildren<QToolButton *>("optionChip")) {
        if (c->text() == known && c->isVisibleTo(field->chips())) {
            EXPECT_TRUE(c->isChecked());
            QTest::mousePress(c, Qt::LeftButton);
            break;
        }
    }
    EXPECT_EQ(values.last(), QString());
    EXPECT_EQ(field->text(), QString());

    // A press elsewhere closes the card and takes what was typed.
    auto *elsewhere = new QToolButton(&window);
    column->addWidget(elsewhere);
    processEvents();
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    processEvents();
    ASSERT_TRUE(field->chips()->isVisible());
    QTest::keyClicks(field->lineEdit(), "vial");
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(field->chips()->isVisible());
    EXPECT_FALSE(field->lineEdit()->hasFocus());
    ASSERT_TRUE(waitUntil([&] { return values.last() == "vial"; }));
}

TEST(ScheduleOptionCard, RowsOfOneToFiveChipsFoldedToThree)
{
    const QList<QPair<QString, int>> widths{{QString(40, 'x'), 160}, {"abc", 90}, {QString(10, 'x'), 105}};
    for (const auto &[text, width] : widths)
        EXPECT_EQ(ScheduleOptionCard::chipWidth(text), width) << text.size();

    QStringList options;
    for (int i = 0; i < 20; ++i)
        options.append(QStringLiteral("opt %1").arg(i)); // 90 wide: five to a wide row
    EXPECT_EQ(ScheduleOptionCard::packRows(options, 1000).size(), 4);
    EXPECT_EQ(ScheduleOptionCard::packRows(options, 332).size(), 7); // three of 95 in 300

    ScheduleOptionCard card({});
    card.fill({options, QString(), QString(), false, true}, 332, 800);
    auto *more = card.findChild<QToolButton *>("expandRowsButton");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), "Show 4 more rows");
    // Typing shows every matching row: "opt 1" and "opt 10" to "opt 19".
    card.fill({options, QStringLiteral("opt 1"), QString(), true, false}, 332, 800);
    int chips = 0;
    for (auto *b : card.findChildren<QToolButton *>()) {
        if (b->isVisibleTo(&card)) {
            EXPECT_EQ(b->objectName(), "optionChip");
            ++chips;
        }
    }
    EXPECT_EQ(chips, 11);
}

TEST(ScheduleOptionField, RomanisedTypingOffersPhoneticSuggestionsInPlaceOfTheCard)
{
    BanglaInputProvider bangla;
    bangla.toggleMode();
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *field = new ScheduleOptionField(OptionType::tabletUnit, nullptr, bangla, false, &window);
    column->addWidget(field);
    column->addStretch();
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList values;
    field->onChanged = [&](const QString &v) { values.append(v); };
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(field->lineEdit(), "k");
    QTest::qWait(200);
    EXPECT_FALSE(field->isOverlayOpen()); // one letter suggests nothing
    EXPECT_TRUE(field->chips()->isVisible());

    QTest::keyClicks(field->lineEdit(), "habar");
    ASSERT_TRUE(waitUntil([&] { return field->isOverlayOpen(); }));
    EXPECT_FALSE(field->chips()->isVisible());
    EXPECT_NE(field->text(), "khabar"); // typed as Bangla
    auto *list = field->overlay()->findChild<QListWidget *>("phoneticSuggestionsList");
    ASSERT_TRUE(list && list->count() > 0);
    const QString chosen = field->suggestions().first().text;
    Q_EMIT list->itemClicked(list->item(0));
    ASSERT_TRUE(waitUntil([&] { return !values.isEmpty() && values.last() == chosen; }));
    EXPECT_EQ(field->text(), chosen);
}

} // namespace orvanta::test
