// The advice row's option list with its instruction tabs, the confirmation toast on the window,
// the Bangla typing scope its field reports to, and its accent under the monochrome palette.

#include "widgets/medicine/advice_section.h"

#include "data/advice/medicine_instruction_data.h"
#include "services/text/bangla_input_provider.h"
#include "services/text/phonetic_bangla_service.h"
#include "theme/rx_mono.h"
#include "widgets/medicine/medicine_bangla_helper_scope.h"
#include "widgets/medicine/medicine_edit_palette.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include "support/test_support.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

struct Section
{
    BanglaInputProvider bangla;
    QWidget window;
    AdviceSection *section = nullptr;
    QStringList added, removed;

    Section()
    {
        window.resize(800, 600);
        section = new AdviceSection(
            bangla, PhoneticBanglaService::instance(), false,
            {[this](const QString &a) { added.append(a); }, [this](const QString &a) { removed.append(a); }, nullptr},
            &window);
        section->setGeometry(10, 10, 700, 300);
        window.show();
        section->field()->editor()->setFocus();
        processEvents();
    }
    void type(const QString &text)
    {
        section->field()->setText(text);
        section->flushSearch();
        settle();
    }
    // The list's rows before are gone.
    static void settle()
    {
        processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QList<QToolButton *> tabs() const { return section->options()->findChildren<QToolButton *>("adviceCategoryTab"); }
    void click(const QString &category)
    {
        tab(category)->click();
        settle();
    }
    QToolButton *tab(const QString &category) const
    {
        for (QToolButton *t : tabs()) {
            if (t->property("category").toString() == category)
                return t;
        }
        return nullptr;
    }
    QStringList shownTexts() const
    {
        QStringList out;
        for (int i = 0; i < section->options()->count(); ++i) {
            if (!section->options()->item(i)->text().isEmpty())
                out.append(section->options()->item(i)->text());
        }
        return out;
    }
    QLabel *toast() const
    {
        const auto all = window.findChildren<QLabel *>("adviceToast");
        return all.size() == 1 ? all.first() : nullptr;
    }
};

} // namespace

TEST(AdviceSection, CategoryTabsNarrowTheInstructionsAndAllShowsThemAgain)
{
    Section s;
    s.type("");
    ASSERT_EQ(s.tabs().size(), 1 + MedicineInstructionData::categories().size());
    EXPECT_TRUE(s.tab("")->isChecked());
    EXPECT_TRUE(s.tab("")->text().startsWith("সব"));
    // With no category chosen every group stands under its heading.
    EXPECT_TRUE(s.shownTexts().contains(MedicineInstructionData::categoryLabelBn("storage")));

    s.click("storage");
    const QStringList storageOnly = s.shownTexts();
    EXPECT_TRUE(storageOnly.contains("ঠান্ডা ও শুকনো স্থানে রাখুন"));
    EXPECT_FALSE(storageOnly.contains("পুরো কোর্স শেষ করুন"));
    EXPECT_FALSE(storageOnly.contains(MedicineInstructionData::categoryLabelBn("storage"))); // no heading
    EXPECT_TRUE(s.tab("storage")->isChecked());

    // A query the chosen category has nothing for: no group and no chosen tab.
    s.type("meal");
    EXPECT_EQ(s.tab("storage"), nullptr);
    EXPECT_FALSE(s.shownTexts().contains("খাবারের আগে সেবন করুন"));
    s.click("");
    EXPECT_TRUE(s.shownTexts().contains("খাবারের আগে সেবন করুন"));

    // A click on the chosen tab chooses all again.
    s.type("");
    s.click("lifestyle");
    s.click("lifestyle");
    EXPECT_TRUE(s.tab("")->isChecked());
}

TEST(AdviceSection, AnOfferedAdviceJoinsTheLineAndAChosenOneLeavesIt)
{
    Section s;
    s.section->setSelected({"খাওয়ার আগে"});
    s.type("");
    QListWidget *options = s.section->options();
    auto itemOf = [options](const QString &text) -> QListWidgetItem * {
        for (int i = 0; i < options->count(); ++i) {
            if (options->item(i)->data(Qt::UserRole).toString() == text)
                return options->item(i);
        }
        return nullptr;
    };
    ASSERT_NE(itemOf("খাওয়ার আগে"), nullptr);
    Q_EMIT options->itemClicked(itemOf("খাওয়ার আগে"));
    Q_EMIT options->itemClicked(itemOf("খালি পেটে"));
    EXPECT_EQ(s.removed, QStringList{"খাওয়ার আগে"});
    EXPECT_EQ(s.added, QStringList{"খালি পেটে"});
}

TEST(AdviceSection, TypedTextStaysSelectedAfterAnAdviceJoinsTheLine)
{
    Section s;
    auto *line = qobject_cast<QLineEdit *>(s.section->field()->editor());
    ASSERT_NE(line, nullptr);
    s.section->selectTyped(); // nothing typed: nothing to select
    EXPECT_FALSE(line->hasSelectedText());
    s.type("khabar");
    line->clearFocus();
    s.section->selectTyped();
    EXPECT_EQ(line->selectedText(), "khabar");
    EXPECT_TRUE(line->hasFocus());
}

TEST(AdviceSection, TheToastSitsAboveTheWindowsBottomAndOnlyTheLatestStays)
{
    Section s;
    s.section->showSaved("রাতে");
    QLabel *first = s.toast();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), &s.window);
    EXPECT_EQ(first->geometry().bottom() + 1, 600 - 80);
    EXPECT_LE(std::abs(first->geometry().center().x() - 400), 1);
    EXPECT_TRUE(first->text().startsWith("✓ সংরক্ষিত: "));

    QPointer<QLabel> replaced(first);
    s.section->showSaved("সকালে");
    processEvents();
    EXPECT_TRUE(replaced.isNull());
    ASSERT_NE(s.toast(), nullptr);
    EXPECT_TRUE(s.toast()->text().endsWith("সকালে"));

    // Its own timer removes it; so does a click.
    QTimer *timer = s.toast()->findChild<QTimer *>("adviceToastTimer");
    ASSERT_TRUE(timer && timer->isActive());
    timer->setInterval(0);
    ASSERT_TRUE(waitUntil([&] {
        Section::settle();
        return s.window.findChildren<QLabel *>("adviceToast").isEmpty();
    }));
    s.section->showSaved("দুপুরে");
    QTest::mouseClick(s.toast(), Qt::LeftButton);
    Section::settle();
    EXPECT_TRUE(s.window.findChildren<QLabel *>("adviceToast").isEmpty());

    // The section leaving takes its toast along.
    s.section->showSaved("রাতে");
    delete s.section;
    EXPECT_TRUE(s.window.findChildren<QLabel *>("adviceToast").isEmpty());
}

TEST(AdviceSection, ItsFieldReportsToTheEnclosingBanglaScopeOnFocus)
{
    Section s;
    s.section->field()->editor()->clearFocus();
    auto *scope = new MedicineBanglaHelperScope(&s.window);
    QSignalSpy registered(scope, &MedicineBanglaHelperScope::fieldRegistered);
    s.section->field()->editor()->setFocus();
    processEvents();
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(registered.first().first().value<QObject *>(), s.section->field()->editor());

    QWidget outside;
    EXPECT_EQ(MedicineBanglaHelperScope::nearest(&outside), nullptr);
    MedicineBanglaHelperScope::registerField(&outside, &outside); // nothing to report to
}

TEST(AdviceSection, AccentsFollowTheMonochromeScope)
{
    QWidget plain, forced;
    RxForceMono::apply(&forced);
    EXPECT_EQ(MedicineEditPalette::fieldAccent(&plain), MedicineEditPalette::kFieldAccent);
    EXPECT_EQ(MedicineEditPalette::fieldAccent(&forced), MedicineEditPalette::kForcedMonoSlate);
    EXPECT_EQ(MedicineEditPalette::accent(&plain, MedicineEditPalette::kAdviceAccent),
              MedicineEditPalette::kAdviceAccent);
    EXPECT_EQ(MedicineEditPalette::accent(&forced, MedicineEditPalette::kAdviceAccent),
              RxMono::on().map(MedicineEditPalette::kAdviceAccent));
    EXPECT_NE(MedicineEditPalette::accent(&forced, MedicineEditPalette::kAdviceAccent),
              MedicineEditPalette::kAdviceAccent);
}

} // namespace orvanta::test
