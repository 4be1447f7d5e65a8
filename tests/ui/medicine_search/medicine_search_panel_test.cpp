// The medicine search around its lists: the inline panel's placement and peek icons, the
// workspace's zoom and narrow slide-in selection, the formulation menu laid over the
// catalogue and the tab picker, the AI disclaimer on hover, the pre-medication link beside a
// picked line and the tray's "Load more"; pictures of the inline panel and the pinned list.
#include "widgets/medicine_search/inline_medicine_search_panel.h"

#include "services/text/bangla_input_provider.h"
#include "theme/app_theme.h"
#include "ui/medicine_search/medicine_search_fixture.h"
#include "models/medicine/medicine_group_item.h"
#include "widgets/ai/ai_disclaimer_banner.h"
#include "widgets/clinical/popup/expanded_workspace_scope.h"
#include "services/text/phonetic_bangla_service.h"
#include "widgets/medicine/medicine_edit_component.h"
#include "widgets/medicine/pre_medication_picker.h"
#include "widgets/medicine_search/medicine_editor_factory.h"
#include "widgets/medicine_search/formulation_filter_bar.h"
#include "widgets/medicine_search/formulation_menu_panel.h"
#include "widgets/medicine_search/formulation_tab_picker.h"
#include "widgets/medicine_search/medicine_search_chip.h"
#include "widgets/text_input/phonetic_autocomplete_field.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

using Layout = MultiSelectMedicineDialog::Layout;

class MedicineSearchPanelTest : public MedicineSearchFixture
{
protected:
    void TearDown() override
    {
        if (view)
            EXPECT_TRUE(waitUntil([&] { return view->state().selection().pendingWork() == 0; }));
        host.reset();
        processEvents();
        MedicineSearchFixture::TearDown();
    }

    MultiSelectMedicineDialog::Deps deps(Layout layout)
    {
        MultiSelectMedicineDialog::Deps d{dialogDeps(), bangla};
        d.layout = layout;
        d.state.selection.trayMode = layout == Layout::Panel;
        d.editorFactory = MedicineEditorFactory::make({bangla, PhoneticBanglaService::instance(), nullptr, nullptr});
        return d;
    }

    // The search inside a host window, as the workspace places it; `scoped`: docked with the
    // clinical column collapsed.
    MultiSelectMedicineDialog &showPanel(bool scoped, QSize size, MedicineSearchHeader::Placement placement = {})
    {
        host = std::make_unique<QWidget>();
        host->resize(size);
        QWidget *parent = host.get();
        if (scoped) {
            auto *scope = new ExpandedWorkspaceScope([this] { ++sectionsShown; }, host.get());
            scope->resize(size);
            parent = scope;
        }
        auto d = deps(Layout::Panel);
        d.placement = std::move(placement);
        d.onClose = [this] { ++closes; };
        panel = new InlineMedicineSearchPanel(std::move(d), parent);
        panel->resize(size);
        host->show();
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        view = panel->search();
        // Its stores stay in use until it has opened.
        EXPECT_TRUE(waitUntil([&] { return view->state().isOpened(); }));
        processEvents();
        return *view;
    }

    MultiSelectMedicineDialog &showDialog(Layout layout, QSize size = {1100, 700})
    {
        host = std::make_unique<MultiSelectMedicineDialog>(deps(layout));
        view = static_cast<MultiSelectMedicineDialog *>(host.get());
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        EXPECT_TRUE(waitUntil([&] { return view->state().isOpened(); }));
        processEvents();
        return *view;
    }

    template<typename T = QToolButton> T *find(const QString &name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (T *w : host->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }

    void pick(const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(view->searchField()->editor());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        ASSERT_TRUE(waitUntil([&] {
            const auto &rows = view->state().searchResults();
            return !rows.empty() && rows.front().medicineName.toLower().startsWith(text.left(3));
        }));
        processEvents();
        view->state().pick(view->state().searchResults().front());
        processEvents();
    }

    BanglaInputProvider bangla;
    std::unique_ptr<QWidget> host;
    InlineMedicineSearchPanel *panel = nullptr;
    MultiSelectMedicineDialog *view = nullptr;
    int sectionsShown = 0;
    int closes = 0;
};

TEST_F(MedicineSearchPanelTest, ThePlacementIconsCallTheHostAndFollowItsAnswer)
{
    int docks = 0, centres = 0, peeks = 0;
    MedicineSearchHeader::Placement placement;
    placement.showToggle = true;
    placement.onDockLeft = [&] { ++docks; };
    placement.onMoveToCenter = [&] { ++centres; };
    placement.onToggleClinicalPeek = [&] { ++peeks; };
    showPanel(false, {900, 640}, placement);
    EXPECT_FALSE(panel->isCollapsed());
    EXPECT_FALSE(find("medicine_clinical_peek")) << "a centred panel has no peek";

    find("medicine_dock_left")->click();
    EXPECT_EQ(docks, 1);
    panel->setPlacement(MedicinePanelPlacement::leftDock, false);
    QToolButton *centre = find("medicine_move_to_center");
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->toolTip(), "Move to center column");
    ASSERT_TRUE(find("medicine_clinical_peek"));
    EXPECT_EQ(find("medicine_clinical_peek")->toolTip(), "Show clinical underneath");
    find("medicine_clinical_peek")->click();
    EXPECT_EQ(peeks, 1);
    panel->setPlacement(MedicinePanelPlacement::leftDock, true);
    EXPECT_EQ(find("medicine_clinical_peek")->toolTip(), "Hide clinical peek");
    find("medicine_move_to_center")->click();
    EXPECT_EQ(centres, 1);

    // The inline layout has no tray, no zoom and no "Selection"; close is in its header.
    EXPECT_FALSE(find("medicine_popup_zoom_in"));
    EXPECT_FALSE(find("medicine_selection_toggle"));
    find("close_button")->click();
    EXPECT_EQ(closes, 1);
}

TEST_F(MedicineSearchPanelTest, CollapsedThePanelIsTheWorkspaceZoomedAndNarrowWithASlideInSelection)
{
    auto &search = showPanel(true, {900, 640});
    ASSERT_TRUE(panel->isCollapsed());
    EXPECT_FALSE(search.isNarrow());
    EXPECT_TRUE(search.selectionColumn()->isVisible());
    // Wide: zoom, "Show clinical sections" and close live in the selection pane.
    EXPECT_FALSE(find("medicine_selection_toggle"));
    find("medicine_show_sections")->click();
    EXPECT_EQ(sectionsShown, 1);
    find("medicine_popup_zoom_in")->click();
    EXPECT_DOUBLE_EQ(search.state().zoom(), 1.05);
    EXPECT_EQ(prefs().getDouble("medicine_popup_zoom_scale"), 1.05);

    // 900 wide at 1.25 lays out at 720: the zoom makes it narrow.
    search.state().setZoom(1.25);
    processEvents();
    EXPECT_TRUE(search.isNarrow());
    EXPECT_FALSE(search.selectionColumn()->isVisible());
    find("medicine_selection_toggle")->click();
    processEvents();
    EXPECT_TRUE(search.selectionColumn()->isVisible());
    EXPECT_EQ(search.selectionColumn()->width(), int(MultiSelectMedicineDialog::slideInPanelWidth(720) * 1.25));
    find("close_button")->click();
    EXPECT_EQ(closes, 1);

    search.state().setZoom(1.0);
    processEvents();
    EXPECT_FALSE(search.isNarrow());
    EXPECT_TRUE(search.selectionColumn()->isVisible());
}

TEST(MedicineSearchLayoutTest, NarrowBelow768UnzoomedAndTheSlideInWidth)
{
    struct Narrow
    {
        double width, zoom;
        bool narrow;
    };
    for (const Narrow &c :
         {Narrow{767, 1.0, true}, Narrow{768, 1.0, false}, Narrow{800, 1.1, true}, Narrow{700, 0.9, false}})
        EXPECT_EQ(MultiSelectMedicineDialog::isNarrowLayout(c.width, c.zoom), c.narrow) << c.width << " " << c.zoom;
    struct Slide
    {
        int layoutWidth, panel;
    };
    for (const Slide &c : {Slide{450, 360}, Slide{1000, 720}, Slide{408, 360}, Slide{380, 360}, Slide{300, 300}})
        EXPECT_EQ(MultiSelectMedicineDialog::slideInPanelWidth(c.layoutWidth), c.panel) << c.layoutWidth;
}

TEST_F(MedicineSearchPanelTest, TheFormulationMenuLiesOverTheCatalogueAndClosesOnAPressBeside)
{
    auto &dialog = showDialog(Layout::Popup);
    QToolButton *toggle = dialog.header()->filterBar()->menuButton();
    toggle->click();
    processEvents();
    ASSERT_TRUE(dialog.formulationMenu());
    EXPECT_TRUE(dialog.formulationMenu()->isVisible());

    // A press beside the menu closes it, and the filter bar no longer shows it open.
    QWidget *layer = find<QWidget>("formulation_menu_layer");
    ASSERT_TRUE(layer);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(layer->width() / 2, layer->height() - 4));
    processEvents();
    EXPECT_FALSE(dialog.state().formulationMenuOpen());
    EXPECT_FALSE(find<QWidget>("formulation_menu"));
    EXPECT_FALSE(dialog.header()->filterBar()->menuButton()->property("marked").toBool());

    dialog.header()->filterBar()->menuButton()->click();
    processEvents();
    find<QPushButton>("formulation_row_Lozenge")->click();
    processEvents();
    EXPECT_EQ(dialog.state().formFilter(), "Lozenge");
    EXPECT_FALSE(dialog.state().formulationMenuOpen());

    // "Customize tabs…" closes the menu and opens the picker without waiting for it.
    dialog.header()->filterBar()->menuButton()->click();
    processEvents();
    find<QPushButton>("formulation_customize")->click();
    processEvents();
    EXPECT_FALSE(dialog.state().formulationMenuOpen());
    auto *picker = find<FormulationTabPicker>("formulation_tab_picker");
    ASSERT_TRUE(picker);
    picker->setTicked("Drops", false);
    picker->setTicked("Eye Drops", true);
    picker->saveButton()->click();
    processEvents();
    EXPECT_EQ(dialog.state().formFilterTabs(), (QStringList{"Tab.", "Cap.", "Syp.", "Susp.", "Inj.", "Eye Drops"}));
}

TEST(FormulationTabPickerTest, SavesOneToEightInCatalogueOrder)
{
    using namespace orvanta;
    FormulationTabPicker picker({"Drops", "Nope"});
    // A code the catalogue does not know counts until the save drops it.
    EXPECT_TRUE(picker.countLine()->text().contains("(2/8 selected)"));
    picker.setTicked("Tab.", true);
    EXPECT_EQ(picker.chosenCodes(), (QStringList{"Tab.", "Drops"}));
    for (const char *code : {"Cap.", "Syp.", "Inj.", "Susp.", "Lozenge", "Gel"})
        picker.setTicked(code, true);
    EXPECT_TRUE(picker.countLine()->text().contains("(9/8 selected)"));
    EXPECT_FALSE(picker.saveButton()->isEnabled());
    EXPECT_TRUE(picker.countLine()->styleSheet().contains("#DC2626"));
    picker.setTicked("Gel", false);
    EXPECT_TRUE(picker.saveButton()->isEnabled());
    FormulationTabPicker empty({"Tab."});
    empty.setTicked("Tab.", false);
    EXPECT_FALSE(empty.saveButton()->isEnabled());
}

TEST_F(MedicineSearchPanelTest, APressBesideTheResultsOrOnTheTabEmptiesTheSearch)
{
    auto &dialog = showDialog(Layout::Popup);
    auto *edit = qobject_cast<QLineEdit *>(dialog.searchField()->editor());
    QTest::keyClicks(edit, "napa");
    ASSERT_TRUE(waitUntil([&] { return !dialog.state().searchResults().empty(); }));
    processEvents();
    ASSERT_TRUE(dialog.dropdown()->isVisible());
    QWidget *layer = find<QWidget>("medicine_search_dropdown_layer");
    ASSERT_TRUE(layer);
    const QPoint beside(layer->width() / 2, layer->height() - 4);
    ASSERT_FALSE(dialog.dropdown()->geometry().contains(beside));
    QTest::mouseClick(layer, Qt::LeftButton, {}, beside);
    processEvents();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(dialog.state().searchResults().empty());
    EXPECT_FALSE(dialog.dropdown()->isVisible());

    // Blanks show no results, yet a press on the tab beside its chips still empties the field.
    QTest::keyClicks(edit, "  ");
    QWidget *tab = find<QWidget>("medicines_tab");
    const QPoint empty(tab->width() / 2, tab->height() - 10);
    QWidget *under = tab->childAt(empty);
    QTest::mouseClick(under ? under : tab, Qt::LeftButton, {}, under ? under->mapFrom(tab, empty) : empty);
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(MedicineSearchPanelTest, TheDisclaimerShowsOnceWhileThePointerRestsOnTheBadge)
{
    showDialog(Layout::Popup);
    QLabel *badge = find<QLabel>("ai_disclaimer_badge");
    ASSERT_TRUE(badge);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(badge, &enter);
    QCoreApplication::sendEvent(badge, &enter);
    const auto banners = [&] { return find<AiDisclaimerBanner>("ai_disclaimer_banner") ? 1 : 0; };
    EXPECT_EQ(host->findChildren<AiDisclaimerBanner *>().size(), 1);
    AiDisclaimerBanner *banner = host->findChildren<AiDisclaimerBanner *>().front();
    EXPECT_TRUE(banner->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_LE(banner->width(), 340);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(badge, &leave);
    EXPECT_EQ(banners(), 0);
    // Gone with its badge too.
    QCoreApplication::sendEvent(badge, &enter);
    delete badge;
    EXPECT_TRUE(host->findChildren<AiDisclaimerBanner *>().isEmpty());
}

TEST_F(MedicineSearchPanelTest, APickedLineLinksAsThePremedicationOfAnother)
{
    auto &dialog = showDialog(Layout::Workspace, {1200, 700});
    pick("napa");
    pick("seclo");
    const auto &items = dialog.state().selection().items();
    ASSERT_EQ(items.size(), 2);
    const QString first = items[0].id, second = items[1].id;
    QToolButton *link = dialog.selectionPane()->premedButtonOf(first);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->toolTip(), "Link as premedication");

    link->click();
    processEvents();
    auto *picker = find<PreMedicationPicker>("preMedicationPicker");
    ASSERT_TRUE(picker);
    auto *target = picker->findChild<QComboBox *>("premedTarget");
    ASSERT_EQ(target->count(), 1) << "only the other picked line is offered";
    target->setCurrentIndex(0);
    picker->findChild<QLineEdit *>("premedOffset")->setText("30");
    picker->findChild<QPushButton *>("premedSave")->click();
    processEvents();
    const auto line = [&] { return workspace.medicines()[workspace.indexOfMedicine(first)]; };
    EXPECT_EQ(line().premedForId, second);
    EXPECT_EQ(line().premedOffsetMinutes, 30);
    EXPECT_EQ(dialog.selectionPane()->premedButtonOf(first)->toolTip(), "Edit premedication link");

    // The line's next edit keeps the link.
    auto *editor = qobject_cast<MedicineEditComponent *>(dialog.selectionPane()->editorOf(first));
    ASSERT_TRUE(editor);
    editor->addAdvice("খাবারের পরে");
    ASSERT_TRUE(waitUntil([&] { return line().advice.contains("খাবারের পরে"); }));
    EXPECT_EQ(line().premedForId, second);
}

TEST_F(MedicineSearchPanelTest, ThePopupOffersNoPremedicationLinkAndTheTrayLoadsMore)
{
    auto &popup = showDialog(Layout::Popup);
    pick("napa");
    EXPECT_FALSE(popup.selectionPane()->premedButtonOf(popup.state().selection().items()[0].id));
    ASSERT_TRUE(waitUntil([&] { return popup.state().selection().pendingWork() == 0; }));
    host.reset();
    view = nullptr;

    run(usage->init());
    for (const auto &row : MedicineCatalogueFixture::smallRows())
        run(usage->trackMedicineUsage(row.company, row.dosageForm, row.genericName, row.medicineName,
                                      row.powerStrength));
    auto &tray = showDialog(Layout::Panel, {700, 800});
    ASSERT_TRUE(waitUntil([&] { return tray.state().tabMedicines().size() == 6; }));
    processEvents();
    const auto chips = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tray.findChild<QWidget *>("medicines_tab")->findChildren<MedicineSearchChip *>().size();
    };
    EXPECT_EQ(chips(), 5);
    QPushButton *more = find<QPushButton>("load_more_button");
    ASSERT_TRUE(more);
    EXPECT_EQ(more->text(), "Load more (1)");
    more->click();
    processEvents();
    EXPECT_EQ(chips(), 6);
    EXPECT_FALSE(find<QPushButton>("load_more_button"));
}

TEST_F(MedicineSearchPanelTest, AGroupIsDeletedAfterAConfirmationThatDoesNotBlock)
{
    run(groups->initialize());
    run(groups->createGroup({std::make_shared<MedicineGroupItem>("Napa")}, "Fever", 0, "custom"));
    auto &dialog = showDialog(Layout::Popup);
    ASSERT_EQ(dialog.state().medicineGroups().size(), 1);
    dialog.findChild<QTabBar *>("medicine_tabs")->setCurrentIndex(1);
    processEvents();
    QToolButton *chip = find("group_chip");
    ASSERT_TRUE(chip);
    chip->click(); // returns with the menu open
    auto *menu = chip->findChild<QMenu *>();
    ASSERT_TRUE(menu && menu->isVisible());
    menu->findChild<QAction *>("delete_group_action")->trigger();
    menu->hide();
    auto *confirm = find<QMessageBox>("delete_group_confirmation");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), "Are you sure you want to delete \"Fever\"?");
    EXPECT_EQ(dialog.state().medicineGroups().size(), 1) << "nothing goes before the answer";
    for (QAbstractButton *b : confirm->buttons()) {
        if (b->text() == "Delete")
            b->click();
    }
    ASSERT_TRUE(waitUntil([&] { return dialog.state().medicineGroups().isEmpty(); }));
    processEvents();
    EXPECT_TRUE(find<QLabel>("groups_empty"));
}

TEST_F(MedicineSearchPanelTest, PicturesOfTheInlinePanelAndThePinnedList)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QPalette palette = app->palette();
    const QString styleSheet = app->styleSheet();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    run(usage->init());
    for (const auto &row : MedicineCatalogueFixture::smallRows())
        run(usage->trackMedicineUsage(row.company, row.dosageForm, row.genericName, row.medicineName,
                                      row.powerStrength));
    run(usage->togglePin("Seclo", "20 mg", "Capsule"));
    run(usage->togglePin("Fexo", "120 mg", "Tablet"));
    MedicineSearchHeader::Placement placement;
    placement.showToggle = true;
    placement.placement = MedicinePanelPlacement::leftDock;
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        applyAppTheme(*app, buildAppTheme(b));
        prefs().remove("medicine_grid_filter");
        auto &inlinePanel = showPanel(false, {560, 640}, placement);
        pick("napa");
        qobject_cast<QLineEdit *>(view->searchField()->editor())->clear();
        processEvents();
        EXPECT_TRUE(host->grab().save(folder + "/medicine_search_inline_" + tag + ".png"));
        ASSERT_TRUE(waitUntil([&] { return inlinePanel.state().selection().pendingWork() == 0; }));
        auto &workspaceView = showPanel(true, {1100, 640}, placement);
        workspaceView.state().setZoom(1.1);
        pick("fexo");
        processEvents();
        EXPECT_TRUE(host->grab().save(folder + "/medicine_search_inline_workspace_" + tag + ".png"));
        ASSERT_TRUE(waitUntil([&] { return workspaceView.state().selection().pendingWork() == 0; }));
        auto &narrow = showPanel(true, {700, 640}, placement);
        pick("seclo");
        narrow.state().toggleSelectionPanel();
        processEvents();
        EXPECT_TRUE(host->grab().save(folder + "/medicine_search_inline_narrow_" + tag + ".png"));
        ASSERT_TRUE(waitUntil([&] { return narrow.state().selection().pendingWork() == 0; }));
        prefs().setInt("medicine_grid_filter", 3);
        auto &pinned = showDialog(Layout::Panel, {560, 640});
        ASSERT_TRUE(waitUntil([&] { return pinned.state().tabMedicines().size() == 2; }));
        processEvents();
        EXPECT_TRUE(host->grab().save(folder + "/medicine_search_pinned_" + tag + ".png"));
        prefs().remove("medicine_grid_filter");
        auto &tray = showDialog(Layout::Panel, {560, 640});
        ASSERT_TRUE(waitUntil([&] { return tray.state().tabMedicines().size() == 6; }));
        processEvents();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(find<QLabel>("ai_disclaimer_badge"), &enter);
        EXPECT_TRUE(host->grab().save(folder + "/medicine_search_tray_" + tag + ".png"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(find<QLabel>("ai_disclaimer_badge"), &leave);
        tray.header()->filterBar()->menuButton()->click();
        processEvents();
        EXPECT_TRUE(host->grab().save(folder + "/medicine_search_formulation_menu_" + tag + ".png"));
        workspace.setMedicines({});
        prefs().setDouble("medicine_popup_zoom_scale", 1.0);
    }
    app->setStyleSheet(styleSheet);
    QApplication::setPalette(palette);
}

} // namespace
} // namespace orvanta::test
