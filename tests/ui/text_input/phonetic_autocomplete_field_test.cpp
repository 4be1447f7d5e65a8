#include "services/text/bangla_input_provider.h"
#include "widgets/text_input/bangla_toggle_shortcut.h"
#include "widgets/text_input/bangla_typing_helper.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

void setBangla(BanglaInputProvider &bangla, bool on)
{
    if (bangla.isBanglaMode() != on)
        bangla.toggleMode();
}

// A window holding one field; `spacerAbove` pushes the field towards the bottom.
struct Screen
{
    QWidget window;
    PhoneticAutocompleteField *field;
    QLineEdit *edit;

    explicit Screen(BanglaInputProvider &bangla, PhoneticAutocompleteField::Options options = {}, int spacerAbove = 0)
    {
        window.resize(600, 600);
        auto *layout = new QVBoxLayout(&window);
        layout->addSpacing(spacerAbove);
        field = new PhoneticAutocompleteField(bangla, options, &window);
        layout->addWidget(field);
        layout->addStretch(1);
        edit = qobject_cast<QLineEdit *>(field->editor());
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QApplication::processEvents();
    }

    void pause() { QTest::qWait(160); }  // past the 110 ms debounce

    QStringList shownTexts() const
    {
        QStringList out;
        for (const auto &s : field->suggestions())
            out << s.text;
        return out;
    }
};
} // namespace

class PhoneticFieldTest : public ::testing::Test
{
protected:
    void SetUp() override { setBangla(bangla, true); }

    BanglaInputProvider bangla;
};

TEST_F(PhoneticFieldTest, TypesLatinKeysAsBanglaAndAcceptsAPhrase)
{
    Screen s(bangla);
    ASSERT_EQ(s.edit->objectName(), u("phoneticAutocompleteEditor"));
    QTest::keyClicks(s.edit, QStringLiteral("korbe"));
    EXPECT_EQ(s.edit->text(), u("করবে"));
    EXPECT_EQ(s.edit->cursorPosition(), 4);

    s.edit->clear();
    QTest::keyClicks(s.edit, QStringLiteral("khabar po"));
    EXPECT_EQ(s.edit->text(), u("খাবার প"));
    s.pause();
    ASSERT_TRUE(s.field->isOverlayOpen());
    EXPECT_EQ(s.field->overlay()->objectName(), u("phoneticSuggestionsOverlay"));
    ASSERT_FALSE(s.field->suggestions().isEmpty());
    EXPECT_EQ(s.field->suggestions().first().text, u("খাবার পরে"));
    EXPECT_EQ(s.field->suggestions().first().contextWords, 1);

    // Up from the first wraps to the last, down from the last back to the first.
    QTest::keyClick(s.edit, Qt::Key_Up);
    EXPECT_EQ(s.field->highlightedIndex(), s.field->suggestions().size() - 1);
    QTest::keyClick(s.edit, Qt::Key_Down);
    EXPECT_EQ(s.field->highlightedIndex(), 0);
    QSignalSpy submitted(s.field, &PhoneticAutocompleteField::submitted);
    QTest::keyClick(s.edit, Qt::Key_Return);  // after arrow keys Enter accepts
    EXPECT_EQ(s.edit->text(), u("খাবার পরে"));
    EXPECT_EQ(s.edit->cursorPosition(), s.edit->text().size());
    EXPECT_FALSE(s.field->isOverlayOpen());
    EXPECT_EQ(submitted.count(), 0);

    // Typing goes on after an accepted suggestion as a new word.
    QTest::keyClicks(s.edit, QStringLiteral(" din"));
    EXPECT_EQ(s.edit->text(), u("খাবার পরে দিন"));
}

TEST_F(PhoneticFieldTest, PicksASuggestionWithThePointerAndTab)
{
    Screen s(bangla);
    QTest::keyClicks(s.edit, QStringLiteral("kk"));
    s.pause();
    ASSERT_TRUE(s.field->isOverlayOpen());
    EXPECT_EQ(s.shownTexts(), (QStringList{u("ক্ক"), u("ক্ষ"), u("ক্ষ্ণ"), u("ক্ষ্ম")}));
    auto *list = s.field->overlay()->findChild<QListWidget *>(QStringLiteral("phoneticSuggestionsList"));
    ASSERT_TRUE(list);
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QApplication::processEvents();
    EXPECT_EQ(s.edit->text(), u("ক্ষ"));
    EXPECT_FALSE(s.field->isOverlayOpen());
    EXPECT_TRUE(s.edit->hasFocus());

    QTest::keyClicks(s.edit, QStringLiteral(" kk"));
    s.pause();
    ASSERT_TRUE(s.field->isOverlayOpen());
    QTest::keyClick(s.edit, Qt::Key_Down);
    QTest::keyClick(s.edit, Qt::Key_Down);
    QTest::keyClick(s.edit, Qt::Key_Tab);  // accepts instead of moving focus
    EXPECT_EQ(s.edit->text(), u("ক্ষ ক্ষ্ণ"));
    EXPECT_TRUE(s.edit->hasFocus());
}

TEST_F(PhoneticFieldTest, EnterWithoutArrowsSubmitsAndEscapeCloses)
{
    Screen s(bangla);
    QSignalSpy submitted(s.field, &PhoneticAutocompleteField::submitted);
    QTest::keyClicks(s.edit, QStringLiteral("kk"));
    s.pause();
    ASSERT_TRUE(s.field->isOverlayOpen());
    QTest::keyClick(s.edit, Qt::Key_Escape);
    EXPECT_FALSE(s.field->isOverlayOpen());

    QTest::keyClicks(s.edit, QStringLiteral("h"));  // the word goes on: kkh
    EXPECT_EQ(s.edit->text(), u("ক্ষ"));
    s.pause();
    ASSERT_TRUE(s.field->isOverlayOpen());
    QTest::keyClick(s.edit, Qt::Key_Return);
    EXPECT_FALSE(s.field->isOverlayOpen());
    ASSERT_EQ(submitted.count(), 1);
    EXPECT_EQ(submitted.first().first().toString(), u("ক্ষ"));
}

TEST_F(PhoneticFieldTest, OneLetterOrOnlyTheTransliterationOpensNothing)
{
    Screen s(bangla);
    QSignalSpy changed(s.field, &PhoneticAutocompleteField::suggestionsChanged);
    QTest::keyClicks(s.edit, QStringLiteral("k"));
    s.pause();
    EXPECT_FALSE(s.field->isOverlayOpen());
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed.last().first().value<QList<PhoneticSuggestion>>().isEmpty());

    // "bhalOb" has no dictionary word and no conjunct: the plain transliteration alone.
    QTest::keyClicks(s.edit, QStringLiteral("halOb"));
    s.pause();
    EXPECT_FALSE(s.field->isOverlayOpen());
}

TEST_F(PhoneticFieldTest, ToggleOffAndOnWithCtrlB)
{
    Screen s(bangla);
    installBanglaToggleShortcut(&s.window, bangla);
    QTest::keyClicks(s.edit, QStringLiteral("kk"));
    s.pause();
    ASSERT_TRUE(s.field->isOverlayOpen());

    QTest::keyClick(s.edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(bangla.isBanglaMode());
    QApplication::processEvents();  // the list closes after the next frame
    EXPECT_FALSE(s.field->isOverlayOpen());

    QSignalSpy changed(s.field, &PhoneticAutocompleteField::suggestionsChanged);
    QTest::keyClicks(s.edit, QStringLiteral(" ok"));
    EXPECT_EQ(s.edit->text(), u("ক্ক ok"));
    s.pause();
    EXPECT_FALSE(s.field->isOverlayOpen());
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed.last().first().value<QList<PhoneticSuggestion>>().isEmpty());

    QTest::keyClick(s.edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(bangla.isBanglaMode());
    QTest::keyClicks(s.edit, QStringLiteral(" ami"));
    EXPECT_EQ(s.edit->text(), u("ক্ক ok আমি"));
}

TEST_F(PhoneticFieldTest, FieldNearTheBottomOpensAbove)
{
    Screen s(bangla, {}, 520);
    QTest::keyClicks(s.edit, QStringLiteral("kk"));
    s.pause();
    ASSERT_TRUE(s.field->isOverlayOpen());
    EXPECT_TRUE(s.field->opensAbove());
    EXPECT_LE(s.field->overlay()->height(), 180);
    const QPoint fieldTop = s.edit->mapTo(&s.window, QPoint(0, 0));
    EXPECT_EQ(s.field->overlay()->geometry().bottom() + 1, fieldTop.y() - 4);

    Screen top(bangla);
    QTest::keyClicks(top.edit, QStringLiteral("kk"));
    top.pause();
    ASSERT_TRUE(top.field->isOverlayOpen());
    EXPECT_FALSE(top.field->opensAbove());
    EXPECT_EQ(top.field->overlay()->width(), 260);
}

TEST_F(PhoneticFieldTest, InlinePanelAndLocalOverride)
{
    PhoneticAutocompleteField::Options inlineOptions;
    inlineOptions.inlineSuggestions = true;
    Screen s(bangla, inlineOptions);
    QTest::keyClicks(s.edit, QStringLiteral("kk"));
    s.pause();
    EXPECT_FALSE(s.field->isOverlayOpen());
    EXPECT_TRUE(s.field->inlinePanel()->isVisible());
    EXPECT_EQ(s.field->inlinePanel()->count(), 4);
    QTest::keyClick(s.edit, Qt::Key_Down);  // no effect without the floating list
    EXPECT_EQ(s.field->highlightedIndex(), 0);
    QTest::mouseClick(s.field->inlinePanel()->viewport(), Qt::LeftButton, {},
                      s.field->inlinePanel()->visualItemRect(s.field->inlinePanel()->item(3)).center());
    QApplication::processEvents();
    EXPECT_EQ(s.edit->text(), u("ক্ষ্ম"));
    EXPECT_FALSE(s.field->inlinePanel()->isVisible());

    // banglaEnabled false on one control beats the application-wide switch.
    PhoneticAutocompleteField::Options latinOnly;
    latinOnly.banglaEnabled = false;
    Screen plain(bangla, latinOnly);
    QTest::keyClicks(plain.edit, QStringLiteral("kk"));
    EXPECT_EQ(plain.edit->text(), u("kk"));
}

TEST_F(PhoneticFieldTest, MultiLineFieldTransliterates)
{
    PhoneticAutocompleteField::Options options;
    options.maxLines = 3;
    QWidget window;
    auto *field = new PhoneticAutocompleteField(bangla, options, &window);
    window.show();
    auto *plain = qobject_cast<QPlainTextEdit *>(field->editor());
    ASSERT_TRUE(plain);
    plain->setFocus();
    QTest::keyClicks(plain, QStringLiteral("ami bhalO"));
    EXPECT_EQ(plain->toPlainText(), u("আমি ভালো"));
    field->setText(u("kk"));  // programmatic text is never transliterated
    EXPECT_EQ(field->text(), u("kk"));
}

TEST_F(PhoneticFieldTest, HelperSheetInsertsAtTheCaret)
{
    PhoneticAutocompleteField::Options options;
    options.showBanglaHelper = true;
    Screen s(bangla, options);
    auto *button = s.field->findChild<BanglaTypingHelperButton *>(QStringLiteral("banglaTypingHelperButton"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());

    s.field->setText(u("আমি যাব"));
    s.edit->setCursorPosition(3);
    QTest::mouseClick(button, Qt::LeftButton);
    auto *sheet = s.window.findChild<BanglaTypingHelperSheet *>(QStringLiteral("banglaTypingHelperSheet"));
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->basicChips().size(), 20);
    ASSERT_EQ(sheet->conjunctChips().size(), 61);

    BanglaHintChip *kkh = sheet->conjunctChips().first();
    EXPECT_EQ(kkh->bangla(), u("ক্ষ"));
    kkh->click();
    EXPECT_EQ(s.edit->text(), u("আমিক্ষ যাব"));
    EXPECT_EQ(s.edit->cursorPosition(), 6);
    EXPECT_TRUE(sheet->isVisible());  // stays open for more

    s.edit->setSelection(0, 3);
    sheet->basicChips().first()->click();  // the whole label, both forms
    EXPECT_EQ(s.edit->text(), u("আ / াক্ষ যাব"));
    EXPECT_EQ(s.edit->cursorPosition(), 5);
    sheet->close();

    setBangla(bangla, false);
    EXPECT_FALSE(button->isVisible());
}
