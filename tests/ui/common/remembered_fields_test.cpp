#include "widgets/common/remembered_text_field.h"
#include "widgets/common/remembered_values_button.h"
#include "widgets/clinical/t2/t2_picker_chip.h"

#include "services/clinical/clinical_field_memory.h"
#include "services/database/store_fixture.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::run;

namespace {

// The field memory in a fresh store with a signed-in doctor.
class FieldMemoryTest : public orvanta::test::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        freshMemory();
    }
    void TearDown() override
    {
        _memory.reset();
        StoreFixture::TearDown();
    }
    // A memory that has loaded nothing yet (the box stays open).
    void freshMemory() { _memory = std::make_unique<ClinicalFieldMemory>(storeDeps()); }
    ClinicalFieldMemory &memory() { return *_memory; }

    void record(const QString &value, int times = 1, const QString &item = QStringLiteral("Fever"))
    {
        for (int i = 0; i < times; ++i) {
            now = now.addSecs(1);
            run(memory().record(QStringLiteral("chief_complaint"), item, QStringLiteral("duration"), value));
        }
    }
    QStringList values(const QString &query = QString(), const QString &item = QStringLiteral("Fever"))
    {
        return memory().values(QStringLiteral("chief_complaint"), item, QStringLiteral("duration"), query);
    }

private:
    std::unique_ptr<ClinicalFieldMemory> _memory;
};

// A field over a fixed list of remembered values, filtered as the memory filters.
struct FieldHarness
{
    explicit FieldHarness(QStringList all) : remembered(std::move(all))
    {
        RememberedTextField::Options o;
        o.suggestionsFor = [this](const QString &text) {
            QStringList out;
            for (const QString &v : remembered)
                if (text.isEmpty() || (v.startsWith(text, Qt::CaseInsensitive) && v.compare(text, Qt::CaseInsensitive) != 0))
                    out << v;
            return out;
        };
        o.loader = []() -> QCoro::Task<void> { co_return; };
        o.onCommit = [this](const QString &t) { commits << t; };
        o.onChanged = [this](const QString &t) { changes << t; };
        auto *column = new QVBoxLayout(&window);
        field = new RememberedTextField(o, &window);
        other = new QLineEdit(&window);
        column->addWidget(field);
        column->addWidget(other);
        column->addStretch();
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
    bool listShown() const { return field->isListShown(); }

    QStringList remembered;
    // Before the window: the field still commits while the window deletes it.
    QStringList commits;
    QStringList changes;
    QWidget window;
    RememberedTextField *field;
    QLineEdit *other;
};

} // namespace

TEST_F(FieldMemoryTest, RanksByUseThenRecencyAndMergesSpellings)
{
    record("3 days", 2);
    record("1 week");
    record("2  Weeks");
    record("2 weeks");  // same value as "2  Weeks": two uses, shown as last typed
    EXPECT_EQ(values(), (QStringList{"2 weeks", "3 days", "1 week"}));
    // Another item's field is another key; the item name is compared normalised.
    EXPECT_TRUE(values(QString(), "Cough").isEmpty());
    EXPECT_EQ(values(QString(), "  fever "), values());
    // Nothing is kept for an empty value or item.
    record("   ");
    record("5 days", 1, "  ");
    EXPECT_EQ(values().size(), 3);
}

TEST_F(FieldMemoryTest, QueryMatchesPrefixesOfWordsAndLeavesOutTheTypedValue)
{
    record("since (evening)");
    record("week-long");
    record("Long");
    record("longer");
    const QStringList hits = values("LONG");
    EXPECT_TRUE(hits.contains("week-long"));
    EXPECT_TRUE(hits.contains("longer"));
    EXPECT_FALSE(hits.contains("Long"));  // equal to the query
    EXPECT_EQ(values("even"), QStringList{"since (evening)"});
    EXPECT_TRUE(values("ong").isEmpty());
}

TEST_F(FieldMemoryTest, KeepsTwentyFiveValuesPerKeyAndReloadsFromTheBox)
{
    for (int i = 0; i < 26; ++i)
        record(QStringLiteral("value %1").arg(i), i == 0 ? 1 : 2);
    QStringList kept = values();
    EXPECT_EQ(kept.size(), ClinicalFieldMemory::kMaxPerKey);
    EXPECT_FALSE(kept.contains("value 0"));  // the least used went
    freshMemory();
    EXPECT_TRUE(values().isEmpty());
    run(memory().ensureLoaded());
    EXPECT_EQ(values(), kept);
}

TEST_F(FieldMemoryTest, FailsToLoadWithoutADoctor)
{
    doctor.end();
    EXPECT_THROW(run(memory().ensureLoaded()), std::runtime_error);
    EXPECT_TRUE(values().isEmpty());
}

TEST(RememberedTextFieldTest, TypingFiltersTheList)
{
    FieldHarness h({"3 days", "2 weeks", "3 months"});
    EXPECT_TRUE(h.listShown());  // focus with an empty text offers everything
    QTest::keyClicks(h.field, "3");
    EXPECT_EQ(h.field->suggestions(), (QStringList{"3 days", "3 months"}));
    QTest::keyClicks(h.field, " days");
    // Typing a remembered value leaves it out; nothing else matches, so the list closes.
    EXPECT_FALSE(h.listShown());
}

TEST(RememberedTextFieldTest, ArrowDownThenEnterPicksTheFirstValueWithoutCommitting)
{
    FieldHarness h({"3 days", "2 weeks"});
    h.changes.clear();
    QTest::keyClick(h.field, Qt::Key_Down);
    EXPECT_EQ(h.field->highlightedIndex(), 0);
    QTest::keyClick(h.field, Qt::Key_Enter);
    EXPECT_EQ(h.field->text(), "3 days");
    EXPECT_EQ(h.field->cursorPosition(), 6);
    EXPECT_EQ(h.changes, QStringList{"3 days"});
    EXPECT_FALSE(h.listShown());
    EXPECT_TRUE(h.commits.isEmpty());
    h.other->setFocus();
    EXPECT_EQ(h.commits, QStringList{"3 days"});
}

TEST(RememberedTextFieldTest, PressingARowPicksItAndKeepsFocus)
{
    FieldHarness h({"3 days", "2 weeks"});
    h.changes.clear();
    QListWidget *list = h.field->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(h.field->text(), "2 weeks");
    EXPECT_EQ(h.changes, QStringList{"2 weeks"});
    EXPECT_TRUE(h.field->hasFocus());
    EXPECT_TRUE(h.commits.isEmpty());
}

TEST(RememberedTextFieldTest, HighlightIsClampedAndEscapeCloses)
{
    FieldHarness h({"a1", "a2", "a3"});
    QTest::keyClick(h.field, Qt::Key_Up);  // from none, Up also lands on the first row
    EXPECT_EQ(h.field->highlightedIndex(), 0);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(h.field, Qt::Key_Down);
    EXPECT_EQ(h.field->highlightedIndex(), 2);
    QTest::keyClick(h.field, Qt::Key_Escape);
    EXPECT_FALSE(h.listShown());
    // With the list closed the arrow keys are the field's again.
    QTest::keyClick(h.field, Qt::Key_Down);
    EXPECT_FALSE(h.listShown());
}

TEST(RememberedTextFieldTest, EnterWithoutHighlightReachesTheField)
{
    FieldHarness h({"3 days"});
    ASSERT_TRUE(h.listShown());
    QSignalSpy returned(h.field, &QLineEdit::returnPressed);
    QTest::keyClick(h.field, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_TRUE(h.field->text().isEmpty());
}

TEST(RememberedTextFieldTest, ShowsThreeRowsAndScrollsBeyond)
{
    FieldHarness four({"a1", "a2", "a3", "a4"});
    ASSERT_TRUE(four.listShown());
    EXPECT_EQ(four.field->list()->height(), 3 * RememberedTextField::kRowHeight);
    EXPECT_EQ(four.field->list()->width(), four.field->width());
    EXPECT_GT(four.field->list()->verticalScrollBar()->maximum(), 0);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(four.field, Qt::Key_Down);
    // The fourth row was scrolled into view: its bottom is the last visible point.
    EXPECT_EQ(four.field->list()->verticalScrollBar()->value(), RememberedTextField::kRowHeight);

    FieldHarness three({"a1", "a2", "a3"});
    EXPECT_EQ(three.field->list()->verticalScrollBar()->maximum(), 0);
}

TEST(RememberedTextFieldTest, LeavingAnEmptyFieldStillCommits)
{
    FieldHarness h({});
    h.other->setFocus();
    EXPECT_EQ(h.commits, QStringList{""});
}

TEST(RememberedTextFieldTest, ArrowOpensEverythingAndTogglesClosed)
{
    FieldHarness h({"3 days", "2 weeks"});
    h.field->setText("3");
    h.other->setFocus();
    h.field->arrowAction()->trigger();
    EXPECT_TRUE(h.field->hasFocus());
    EXPECT_EQ(h.field->suggestions(), (QStringList{"3 days", "2 weeks"}));
    EXPECT_TRUE(h.listShown());
    h.field->arrowAction()->trigger();
    EXPECT_FALSE(h.listShown());

    FieldHarness none({});
    none.field->arrowAction()->trigger();
    EXPECT_FALSE(none.listShown());
}

TEST(RememberedTextFieldTest, AFailedLoaderLeavesAPlainField)
{
    RememberedTextField::Options o;
    int asked = 0;
    o.suggestionsFor = [&asked](const QString &) {
        ++asked;
        return QStringList{"x"};
    };
    o.loader = []() -> QCoro::Task<void> {
        throw std::runtime_error("no box");
        co_return;
    };
    RememberedTextField field(o);
    EXPECT_FALSE(field.isLoaded());
    field.setFocus();
    QTest::keyClicks(&field, "ab");
    EXPECT_EQ(field.text(), "ab");
    EXPECT_EQ(asked, 0);
}

TEST_F(FieldMemoryTest, ValuesButtonTakesNoSpaceWithoutHistoryAndWritesTheChoice)
{
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    row->addWidget(edit);
    QStringList selected;
    RememberedValuesButton::Options o{edit, "diagnosis", "Asthma", "note", [&](const QString &v) { selected << v; }};
    auto *button = new RememberedValuesButton(memory(), o, &window);
    row->addWidget(button);
    window.show();
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return button->isLoaded(); }));
    EXPECT_TRUE(button->isHidden());

    run(memory().record("diagnosis", "asthma", "note", "well controlled"));
    run(memory().record("diagnosis", "Asthma", "note", "nocturnal"));
    run(memory().record("diagnosis", "Asthma", "note", "nocturnal"));
    button->refresh();
    ASSERT_FALSE(button->isHidden());
    button->click();
    QMenu *menu = button->openMenu();
    ASSERT_NE(menu, nullptr);
    auto *list = menu->findChild<QListWidget *>("rememberedValuesList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "nocturnal");
    EXPECT_GE(list->width(), 180);
    const QRect r = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(edit->text(), "well controlled");
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());
    EXPECT_EQ(selected, QStringList{"well controlled"});
}

TEST_F(FieldMemoryTest, ValuesButtonWithoutControllerOnlyTellsTheCallback)
{
    run(memory().record("history", "Smoking", "status", "ex-smoker"));
    QStringList selected;
    RememberedValuesButton button(memory(),
                                  {nullptr, "history", "Smoking", "status", [&](const QString &v) { selected << v; }});
    ASSERT_FALSE(button.isHidden());
    button.click();
    auto *list = button.openMenu()->findChild<QListWidget *>("rememberedValuesList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(selected, QStringList{"ex-smoker"});
}

TEST(RememberedValuesButtonTest, StaysHiddenWhenTheMemoryCannotLoad)
{
    // Nobody signed in.
    orvanta::test::TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    SafeHoardex opener({engine, std::nullopt});
    DoctorSessionHolder doctor;
    ClinicalFieldMemory memory({opener, doctor, {}});
    RememberedValuesButton button(memory, {nullptr, "diagnosis", "Asthma", "note", {}});
    EXPECT_FALSE(button.isLoaded());
    EXPECT_TRUE(button.isHidden());
}

TEST_F(FieldMemoryTest, TemplateTwoChipOffersRememberedNotesOnlyWithASection)
{
    T2PickerChip plain("Asthma", false, [] {});
    EXPECT_EQ(plain.memoryButton(), nullptr);
    EXPECT_FALSE(memory().isLoaded()); // a chip without a section never reads the memory

    run(memory().record("diagnosis", "Asthma", "note", "nocturnal"));
    QStringList picked;
    T2PickerChip chip("Asthma", true, [] {}, {&memory(), "diagnosis", "note", [&](const QString &v) { picked << v; }});
    RememberedValuesButton *arrow = chip.memoryButton();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return arrow->isLoaded(); }));
    ASSERT_FALSE(arrow->isHidden());
    arrow->click();
    auto *list = arrow->openMenu()->findChild<QListWidget *>("rememberedValuesList");
    ASSERT_EQ(list->count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(picked, QStringList{"nocturnal"});

    T2PickerChip other("Gout", false, [] {}, {&memory(), "diagnosis", "note", {}});
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return other.memoryButton()->isLoaded(); }));
    EXPECT_TRUE(other.memoryButton()->isHidden()); // nothing remembered for this item
}
