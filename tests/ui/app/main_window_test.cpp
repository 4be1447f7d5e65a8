// The main window's own keys: Ctrl+B flips Bangla typing for every phonetic field, in the
// window and in the dialogs over it, and says which mode is on.

#include "app/main_app_window.h"
#include "services/text/bangla_input_provider.h"
#include "support/test_support.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// A phonetic field alone in `host`, focused in its active window.
QLineEdit *phoneticFieldIn(BanglaInputProvider &bangla, QWidget *host)
{
    PhoneticAutocompleteField::Options options;
    options.showSuggestions = false;
    auto *layout = new QVBoxLayout(host);
    auto *field = new PhoneticAutocompleteField(bangla, options, host);
    layout->addWidget(field);
    layout->addStretch();
    return qobject_cast<QLineEdit *>(field->editor());
}

void focus(QWidget *window, QLineEdit *edit)
{
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    edit->setFocus();
    processEvents();
}

QString message(QWidget *window)
{
    auto *label = window->findChild<QLabel *>(QStringLiteral("banglaModeMessage"), Qt::FindDirectChildrenOnly);
    return label && label->isVisible() ? label->text() : QString();
}

class MainWindowKeysTest : public ::testing::Test
{
protected:
    // The test's own switch, in English as at every start.
    BanglaInputProvider bangla;
};

TEST_F(MainWindowKeysTest, CtrlBFlipsBanglaTypingInEveryPhoneticFieldAndSaysWhichModeIsOn)
{
    MainAppWindow window(bangla);
    auto *page = new QWidget;
    window.content()->addWidget(page);
    QLineEdit *edit = phoneticFieldIn(bangla, page);
    window.resize(900, 600);
    focus(&window, edit);

    // Every start is in English.
    QTest::keyClicks(edit, QStringLiteral("ami"));
    EXPECT_EQ(edit->text(), QStringLiteral("ami"));

    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(bangla.isBanglaMode());
    EXPECT_EQ(message(&window), u("বাংলা মোড চালু"));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ami"));
    EXPECT_EQ(edit->text(), u("আমি"));

    // Only Ctrl+B: Meta+B and a plain B leave the mode alone.
    QTest::keyClick(edit, Qt::Key_B, Qt::MetaModifier);
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_TRUE(bangla.isBanglaMode());

    // A field in a dialog over the window follows the same switch.
    QDialog dialog(&window);
    QLineEdit *inDialog = phoneticFieldIn(bangla, &dialog);
    focus(&dialog, inDialog);
    QTest::keyClick(inDialog, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(bangla.isBanglaMode());
    EXPECT_EQ(message(&dialog), QStringLiteral("English mode"));
    QTest::keyClicks(inDialog, QStringLiteral("ami"));
    EXPECT_EQ(inDialog->text(), QStringLiteral("ami"));
    // The message goes after a moment.
    EXPECT_TRUE(waitUntil([&] { return message(&dialog).isEmpty(); }, 3000));
}

} // namespace
