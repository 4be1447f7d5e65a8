// The medicine search dialog on screen: the popup's selection column and its buttons, a pick
// from the dropdown, the add-medicine card's messages, and pictures of it in both themes for a
// look by eye ("<build>/tests/screenshots/medicine_search_*.png").
#include "widgets/medicine_search/multi_select_medicine_dialog.h"

#include "services/text/bangla_input_provider.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/medicine/medicine_edit_component.h"
#include "widgets/medicine_search/medicine_editor_factory.h"
#include "theme/app_theme.h"
#include "ui/medicine_search/medicine_search_fixture.h"
#include "widgets/medicine_search/add_medicine_component.h"
#include "widgets/medicine_search/add_multi_medicine_component.h"
#include "widgets/medicine_search/selected_medicine_drag_row.h"
#include "widgets/medicine_search/medicine_search_chip.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

class MultiSelectMedicineDialogTest : public MedicineSearchFixture
{
protected:
    void TearDown() override
    {
        if (view)
            EXPECT_TRUE(waitUntil([&] { return view->state().selection().pendingWork() == 0; }));
        view.reset();
        processEvents();
        MedicineSearchFixture::TearDown();
    }

    MultiSelectMedicineDialog &show(MultiSelectMedicineDialog::Layout layout, QSize size = {1200, 720})
    {
        MultiSelectMedicineDialog::Deps d{dialogDeps(), bangla};
        d.layout = layout;
        d.editorFactory = MedicineEditorFactory::make({bangla, PhoneticBanglaService::instance(), nullptr, nullptr});
        d.state.selection.trayMode = layout != MultiSelectMedicineDialog::Layout::Popup;
        view = std::make_unique<MultiSelectMedicineDialog>(std::move(d));
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Its stores stay in use until it has opened.
        EXPECT_TRUE(waitUntil([&] { return view->state().isOpened(); }));
        return *view;
    }

    QLineEdit *searchEdit() { return qobject_cast<QLineEdit *>(view->searchField()->editor()); }

    void typeSearch(const QString &text)
    {
        searchEdit()->setFocus();
        searchEdit()->selectAll();
        QTest::keyClicks(searchEdit(), text);
        // The earlier results stay until this run ends.
        ASSERT_TRUE(waitUntil([&] {
            const auto &rows = view->state().searchResults();
            return !rows.empty() && rows.front().medicineName.toLower().startsWith(text.left(3).toLower());
        }));
        processEvents();
    }

    // The chips on show (replaced ones may wait for their deletion).
    QList<MedicineSearchChip *> dropdownChips()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->dropdown()->findChildren<MedicineSearchChip *>();
    }

    BanglaInputProvider bangla;
    std::unique_ptr<MultiSelectMedicineDialog> view;
};

TEST_F(MultiSelectMedicineDialogTest, PopupPicksFromTheDropdownAndCountsTheMedicines)
{
    auto &dialog = show(MultiSelectMedicineDialog::Layout::Popup);
    EXPECT_FALSE(dialog.addButton()->isVisible());
    EXPECT_TRUE(dialog.findChild<QLabel *>("selection_empty")->isVisible());

    typeSearch("napa");
    ASSERT_TRUE(dialog.dropdown()->isVisible());
    ASSERT_FALSE(dropdownChips().isEmpty());
    QTest::mouseClick(dropdownChips().first(), Qt::LeftButton, {}, QPoint(10, 10));
    processEvents();
    ASSERT_EQ(workspace.medicines().size(), 1);
    EXPECT_FALSE(dialog.dropdown()->isVisible());
    EXPECT_EQ(searchEdit()->selectedText(), "napa");
    EXPECT_EQ(dialog.addButton()->text(), "Add 1 Medicine");
    // Moving the cursor shows the same results again.
    const auto shown = dialog.state().searchResults().size();
    QTest::keyClick(searchEdit(), Qt::Key_Left);
    processEvents();
    EXPECT_TRUE(dialog.dropdown()->isVisible());
    EXPECT_EQ(dialog.state().searchResults().size(), shown);

    typeSearch("seclo");
    QTest::mouseClick(dropdownChips().first(), Qt::LeftButton, {}, QPoint(10, 10));
    typeSearch("fexo");
    QTest::mouseClick(dropdownChips().first(), Qt::LeftButton, {}, QPoint(10, 10));
    processEvents();
    EXPECT_EQ(dialog.addButton()->text(), "Add 3 Medicines");
    EXPECT_EQ(workspace.medicines().size(), 3);

    // An edit in a picked medicine's editor replaces its line in the prescription.
    auto *editor = qobject_cast<MedicineEditComponent *>(
        dialog.selectionPane()->editorOf(dialog.state().selection().items().front().id));
    ASSERT_TRUE(editor);
    const QString editedId = dialog.state().selection().items().front().id;
    editor->addAdvice("খাবারের পরে");
    ASSERT_TRUE(waitUntil([&] {
        const int at = workspace.indexOfMedicine(editedId);
        return at >= 0 && workspace.medicines()[at].advice.contains("খাবারের পরে");
    }));
    EXPECT_EQ(workspace.medicines().size(), 3);

    // Cancel closes but leaves the lines in the prescription.
    dialog.findChild<QPushButton *>("cancel_button")->click();
    EXPECT_EQ(workspace.medicines().size(), 3);
}

TEST_F(MultiSelectMedicineDialogTest, TheAddMedicineCardRefusesWithoutBrandOrForm)
{
    auto &dialog = show(MultiSelectMedicineDialog::Layout::Panel);
    QTest::keyClicks(searchEdit(), "Zimax");
    processEvents();
    dialog.findChild<QToolButton *>("create_medicine_button")->click();
    processEvents();
    auto *card = dialog.findChild<AddMedicineComponent *>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->brandField()->text(), "Zimax");
    card->createMedicine();
    EXPECT_EQ(card->errorLabel()->text(), "Dosage form is required");
    card->brandField()->clear();
    card->formField()->setEditText("Tablet");
    card->createMedicine();
    EXPECT_EQ(card->errorLabel()->text(), "Brand name is required");
    EXPECT_EQ(card->formField()->currentText(), "Tablet");
    EXPECT_TRUE(workspace.medicines().isEmpty());
}

TEST_F(MultiSelectMedicineDialogTest, PicturesInBothThemes)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QPalette palette = app->palette();
    const QString styleSheet = app->styleSheet();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    backend.state<FakeManagedAiState>().answer = R"([
        {"generic_name": "Amoxicillin", "brand_name": "Moxacil", "dosage_form": "Capsule", "strength": "500 mg",
         "dosage": "1+1+1", "duration": "7 days"},
        {"generic_name": "Cetirizine", "brand_name": "Alatrol", "dosage_form": "Tablet", "strength": "10 mg",
         "dosage": "0+0+1", "duration": "5 days"}])";
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        applyAppTheme(*app, buildAppTheme(b));
        auto &dialog = show(MultiSelectMedicineDialog::Layout::Popup);
        run(dialog.state().ai().request());
        typeSearch("napa");
        QTest::mouseClick(dropdownChips().first(), Qt::LeftButton, {}, QPoint(10, 10));
        typeSearch("nap");
        processEvents();
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_TRUE(dialog.grab().save(folder + "/medicine_search_" + tag + ".png"));
        searchEdit()->clear();
        processEvents();
        EXPECT_TRUE(dialog.grab().save(folder + "/medicine_search_tab_" + tag + ".png"));
        ASSERT_TRUE(waitUntil([&] { return dialog.state().selection().pendingWork() == 0; }));
        view.reset();
        workspace.setMedicines({});
    }
    auto &panel = show(MultiSelectMedicineDialog::Layout::Workspace, {1100, 640});
    typeSearch("seclo");
    QTest::mouseClick(dropdownChips().first(), Qt::LeftButton, {}, QPoint(10, 10));
    processEvents();
    EXPECT_TRUE(panel.grab().save(folder + "/medicine_search_workspace_dark.png"));
    app->setStyleSheet(styleSheet);
    QApplication::setPalette(palette);
}

} // namespace
} // namespace orvanta::test

namespace orvanta::test {
namespace {

TEST_F(MultiSelectMedicineDialogTest, DraggingTheFirstOntoTheLowerHalfOfTheThirdReordersThePrescription)
{
    auto &dialog = show(MultiSelectMedicineDialog::Layout::Panel);
    for (const char *name : {"napa", "seclo", "fexo"}) {
        typeSearch(QString::fromLatin1(name));
        QTest::mouseClick(dropdownChips().first(), Qt::LeftButton, {}, QPoint(10, 10));
    }
    processEvents();
    const auto &items = dialog.state().selection().items();
    ASSERT_EQ(items.size(), 3);
    const QString first = items[0].id, third = items[2].id;
    auto *target = dialog.findChild<SelectedMedicineDragRow *>("selected_drag_" + third);
    ASSERT_TRUE(target);
    target->dropAt(first, QPoint(10, target->height() - 2));
    QStringList names;
    for (const auto &m : workspace.medicines())
        names << m.name;
    EXPECT_EQ(names, (QStringList{"Seclo 20 mg", "Fexo 120 mg", "Napa 500 mg"}));
    target->dropAt(third, QPoint(10, 2));  // onto itself: refused
    EXPECT_EQ(workspace.medicines().last().name, "Napa 500 mg");
}

TEST_F(MultiSelectMedicineDialogTest, TheCombinedPickerAddsAtMostThree)
{
    run(catalogue->catalogue->loadDatabase());
    Medicine line;
    line.type = "Tab.";
    line.name = "Napa 500 mg";
    QList<CombinedMedicineEntry> changed;
    AddMultiMedicineComponent picker(*catalogue->catalogue, line, {},
                                     [&](const QList<CombinedMedicineEntry> &l) { changed = l; });
    picker.searchField()->setText("se");
    picker.runSearch();
    ASSERT_GE(picker.results()->count(), 1);
    for (const auto &row : MedicineCatalogueFixture::smallRows())
        picker.addRow(row);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(picker.messageLabel()->text(), "Maximum 3 medicines can be combined");
}

} // namespace
} // namespace orvanta::test

namespace {

// A label wider than its cell keeps its start and loses its end, never both ends.
TEST(MedicineSearchChipTest, ALongLabelIsCutAtItsEnd)
{
    using namespace orvanta;
    const QString label = QStringLiteral("Napa Extra 500 mg+65 mg");
    MedicineSearchChip chip(MedicineData(), label, false, false, {});
    chip.show();
    chip.resize(120, chip.sizeHint().height());
    EXPECT_TRUE(chip.text().startsWith(QStringLiteral("Napa"))) << chip.text().toStdString();
    EXPECT_TRUE(chip.text().endsWith(QChar(0x2026))) << chip.text().toStdString();
    EXPECT_EQ(chip.fullText(), label);
    chip.resize(chip.sizeHint().width() + 300, chip.sizeHint().height());
    EXPECT_EQ(chip.text(), label);
}

} // namespace

namespace {

// The arrow's menu opens and the press returns at once (no nested event loop); a pinned chip
// says so with its icon, its label unchanged.
TEST(MedicineSearchChipTest, TheArrowOpensTheMenuWithoutWaitingAndAPinIsAnIcon)
{
    using namespace orvanta;
    MedicineSearchChip chip(MedicineData(), QStringLiteral("Napa 500 mg"), false, true, {});
    chip.resize(200, chip.sizeHint().height());
    chip.show();
    EXPECT_EQ(chip.fullText(), "Napa 500 mg");
    EXPECT_FALSE(chip.icon().isNull());
    QTest::mousePress(&chip, Qt::LeftButton, {}, QPoint(chip.width() - 4, chip.height() / 2));
    ASSERT_TRUE(chip.menu());
    EXPECT_TRUE(chip.menu()->isVisible());
    chip.menu()->hide();
}

} // namespace
