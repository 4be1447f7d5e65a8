#include "dashboard_fixture.h"

#include "providers/global_app_bar_controller.h"
#include "providers/prescription_theme_provider.h"
#include "providers/rx_toolbar_settings_provider.h"
#include "providers/update_provider.h"
#include "providers/zoom_provider.h"
#include "widgets/dashboard/global_app_bar.h"
#include "widgets/dashboard/user_app_bar_menu.h"
#include "services/sync/online_mode_service.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextDocument>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class GlobalAppBarTest : public DashboardFixture
{
protected:
    void SetUp() override
    {
        DashboardFixture::SetUp();
        controller = &holders->appBar;
        toolbar = &holders->toolbarSettings;
        bar = std::make_unique<GlobalAppBar>(controller, toolbar, &holders->theme, &holders->updates,
                                             sourceAssetsDir());
        bar->resize(1280, GlobalAppBar::kHeight);
        bar->show();
    }
    void TearDown() override
    {
        bar.reset();
        DashboardFixture::TearDown();
    }
    QString plain(const char *name)
    {
        auto *l = bar->findChild<QLabel *>(QString::fromLatin1(name));
        if (!l || !l->isVisible())
            return {};
        QTextDocument d;
        d.setHtml(l->text());
        return d.toPlainText();
    }
    void registerWorkspace(RxToolbarCallbacks cb = {})
    {
        controller->registerToolbar(std::move(cb), std::nullopt, true);
    }

    GlobalAppBarController *controller = nullptr;
    RxToolbarSettingsProvider *toolbar = nullptr;
    std::unique_ptr<GlobalAppBar> bar;
};

TEST_F(GlobalAppBarTest, TitleAreaUntilTheWorkspaceRegistersOnThePrescriptionPage)
{
    bar->setCurrentPage(QStringLiteral("Prescription"));
    EXPECT_FALSE(bar->showsRxToolbar());
    EXPECT_EQ(plain("appBarPageTitle"), QStringLiteral("Prescription"));

    int newRx = 0;
    RxToolbarCallbacks cb;
    cb.newPrescription = [&newRx] { ++newRx; };
    registerWorkspace(cb);
    processEvents();
    EXPECT_TRUE(bar->showsRxToolbar());
    auto *button = bar->findChild<QPushButton *>(QStringLiteral("rxToolbarItem_newRx"));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(newRx, 1);

    // Another page shows its title even while a workspace is registered.
    bar->setCurrentPage(QStringLiteral("Patients"));
    EXPECT_FALSE(bar->showsRxToolbar());
    EXPECT_EQ(plain("appBarPageTitle"), QStringLiteral("Patients"));
}

TEST_F(GlobalAppBarTest, PatientListHeaderShowsCountsAndTheSyncingChip)
{
    bar->setCurrentPage(QStringLiteral("Patients"));
    controller->setPatientListHeader(12, 12, true);
    processEvents();
    EXPECT_EQ(plain("appBarPageTitle"), QStringLiteral("Local Patients"));
    EXPECT_EQ(plain("appBarCountLine"), QStringLiteral("(Showing 12 of 12 local patients)"));
    controller->setPatientListHeader(5, 40, false);
    processEvents();
    EXPECT_EQ(plain("appBarPageTitle"), QStringLiteral("Patient List"));
    EXPECT_EQ(plain("appBarCountLine"), QStringLiteral("(Showing 5 of 40 results)"));

    auto *chip = bar->findChild<QWidget *>(QStringLiteral("appBarSyncChip"));
    ASSERT_TRUE(chip);
    EXPECT_FALSE(chip->isVisible());
    controller->setPatientListSyncing(true);
    processEvents();
    EXPECT_TRUE(chip->isVisible());

    controller->clearPageHeader();
    processEvents();
    EXPECT_EQ(plain("appBarPageTitle"), QStringLiteral("Patients"));
    EXPECT_TRUE(plain("appBarCountLine").isEmpty());
}

TEST_F(GlobalAppBarTest, EditModeArrowsMoveItemsAndStopAtTheEnds)
{
    toolbar->setOrder({RxToolbarItemId::newRx, RxToolbarItemId::draft, RxToolbarItemId::preview,
                       RxToolbarItemId::layoutSettings, RxToolbarItemId::templateSearch});
    bar->setCurrentPage(QStringLiteral("Prescription"));
    registerWorkspace();
    bar->setLayoutEditMode(true);
    processEvents();
    const auto arrow = [&](const char *side, const char *item) {
        return bar->findChild<QPushButton *>(QString::fromLatin1(side) + QString::fromLatin1(item));
    };
    ASSERT_TRUE(arrow("rxToolbarMoveLeft_", "newRx"));
    EXPECT_FALSE(arrow("rxToolbarMoveLeft_", "newRx")->isEnabled());
    EXPECT_TRUE(arrow("rxToolbarMoveRight_", "newRx")->isEnabled());
    EXPECT_FALSE(arrow("rxToolbarMoveRight_", "templateSearch")->isEnabled());
    EXPECT_EQ(arrow("rxToolbarMoveLeft_", "draft"), nullptr) << "draft takes no space and has no arrows";

    // Moving the second item right places it third.
    toolbar->setOrder({RxToolbarItemId::newRx, RxToolbarItemId::preview, RxToolbarItemId::layoutSettings,
                       RxToolbarItemId::templateSearch});
    processEvents();
    arrow("rxToolbarMoveRight_", "preview")->click();
    processEvents();
    EXPECT_EQ(toolbar->order(),
              (QList<RxToolbarItemId>{RxToolbarItemId::newRx, RxToolbarItemId::layoutSettings, RxToolbarItemId::preview,
                                      RxToolbarItemId::templateSearch}));
    auto *gear = bar->findChild<QPushButton *>(QStringLiteral("appBarLayoutSettingsButton"));
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->toolTip(), QStringLiteral("Layout Edit Mode — click to save"));
    bar->setLayoutEditMode(false);
    EXPECT_EQ(arrow("rxToolbarMoveLeft_", "preview"), nullptr);
    EXPECT_EQ(bar->findChild<QPushButton *>(QStringLiteral("appBarLayoutSettingsButton"))->toolTip(),
              QStringLiteral("Prescription Layout"));
}

TEST_F(GlobalAppBarTest, TemplateSearchOffersUpdateOnlyForAStoredName)
{
    QStringList filtered;
    QString created;
    RxToolbarCallbacks cb;
    cb.templateSearchChanged = [&filtered](const QString &t) { filtered << t; };
    cb.createTemplateFromSearch = [&created](const QString &t) { created = t; };
    bar->setCurrentPage(QStringLiteral("Prescription"));
    registerWorkspace(cb);
    bar->setTemplateLookup(
        [](const QString &name) { return name.compare(QStringLiteral("Fever"), Qt::CaseInsensitive) == 0; });
    processEvents();
    auto *input = bar->findChild<QLineEdit *>(QStringLiteral("appBarTemplateSearchInput"));
    auto *update = bar->findChild<QWidget *>(QStringLiteral("appBarTemplateUpdate"));
    ASSERT_TRUE(input && update);
    ASSERT_TRUE(bar->showsRxToolbar());
    ASSERT_TRUE(input->isVisible());
    const struct
    {
        const char *text;
        bool update;
    } rows[] = {{"  fEVER ", true}, {"Fever 2", false}, {"   ", false}, {"", false}};
    for (const auto &r : rows) {
        input->clear();
        QTest::keyClicks(input, QString::fromLatin1(r.text));
        EXPECT_EQ(update->isVisible(), r.update) << r.text;
    }
    QTest::keyClicks(input, QStringLiteral("Cough"));
    EXPECT_EQ(filtered.last(), QStringLiteral("Cough"));
    EXPECT_EQ(controller->searchText(), QStringLiteral("Cough"));
    bar->findChild<QPushButton *>(QStringLiteral("appBarTemplateCreate"))->click();
    EXPECT_EQ(created, QStringLiteral("Cough"));
}

TEST_F(GlobalAppBarTest, ColourlessThemeDrawsTextActionsAndNoUpdateMeansNoChip)
{
    holders->theme.setGlobalTheme(PrescriptionThemeMode::colorless);
    bar->setCurrentPage(QStringLiteral("Prescription"));
    registerWorkspace();
    processEvents();
    auto *newRx = bar->findChild<QPushButton *>(QStringLiteral("rxToolbarItem_newRx"));
    ASSERT_TRUE(newRx);
    EXPECT_TRUE(newRx->styleSheet().contains(QStringLiteral("background: transparent")));
    holders->theme.setGlobalTheme(PrescriptionThemeMode::colorful);
    processEvents();
    newRx = bar->findChild<QPushButton *>(QStringLiteral("rxToolbarItem_newRx"));
    EXPECT_FALSE(newRx->styleSheet().contains(QStringLiteral("background: transparent")));
    EXPECT_FALSE(bar->findChild<QWidget *>(QStringLiteral("appBarUpdateChip"))->isVisible());
}

TEST_F(GlobalAppBarTest, UserButtonShowsTheNameInCapitals)
{
    bar->setUserName(QStringLiteral("Dr. Ayesha"));
    EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("appBarUserName"))->text(), QStringLiteral("DR. AYESHA"));
    bar->setUserName(std::nullopt);
    EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("appBarUserName"))->text(), QStringLiteral("DOCTOR"));
}

// --- The user menu -----------------------------------------------------------------------

class UserMenuTest : public DashboardFixture
{
protected:
    void SetUp() override
    {
        DashboardFixture::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        host->show();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu *>(w))
                w->close();
        }
        host.reset();
        DashboardFixture::TearDown();
    }
    UserAppBarMenu::Context context()
    {
        UserAppBarMenu::Context c;
        c.window = host.get();
        c.controller = &holders->appBar;
        c.zoom = &holders->zoom;
        c.preferences = &Preferences::instance();
        c.user = UserAppBarMenu::User{QStringLiteral("Dr. Ayesha"), QStringLiteral("a@example.org"),
                                      QStringLiteral("Cardiology")};
        return c;
    }
    std::unique_ptr<QWidget> host;
};

TEST_F(UserMenuTest, ZoomButtonsStopAtTheBounds)
{
    auto *zoom = &holders->zoom;
    const struct
    {
        double scale;
        bool minus, plus;
    } rows[] = {{0.75, false, true}, {1.0, true, false}, {0.8, true, true}};
    for (const auto &r : rows) {
        zoom->setScale(r.scale);
        QMenu *menu = UserAppBarMenu::open(context(), std::nullopt, QStringLiteral("1.4.0"));
        EXPECT_EQ(menu->findChild<QPushButton *>(QStringLiteral("userMenuZoomOut"))->isEnabled(), r.minus) << r.scale;
        EXPECT_EQ(menu->findChild<QPushButton *>(QStringLiteral("userMenuZoomIn"))->isEnabled(), r.plus) << r.scale;
        delete menu;
    }
    // The row follows a zoom change.
    zoom->setScale(0.8);
    QMenu *menu = UserAppBarMenu::open(context(), std::nullopt, QString());
    menu->findChild<QPushButton *>(QStringLiteral("userMenuZoomIn"))->click();
    EXPECT_EQ(menu->findChild<QLabel *>(QStringLiteral("userMenuZoomValue"))->text(), QStringLiteral("85%"));
    delete menu;
}

TEST_F(UserMenuTest, EveryRowPutsItsIconAndItsLabelInTheSameColumns)
{
    QMenu *menu = UserAppBarMenu::open(context(), 10, QStringLiteral("1.4.0"));
    processEvents();
    // The x of a row's icon and of its label, in the menu.
    const auto columns = [menu](const char *name) -> std::pair<int, int> {
        auto *row = menu->findChild<QWidget *>(QString::fromLatin1(name));
        if (!row)
            return {-1, -1};
        const auto labels = row->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        if (labels.size() < 2)
            return {-1, -1};
        return {labels[0]->mapTo(menu, QPoint()).x(), labels[1]->mapTo(menu, QPoint()).x()};
    };
    const auto reference = columns("userMenuZoom");
    ASSERT_GT(reference.first, 0);
    for (const char *row : {"userMenuCredits", "userMenuOnline", "userMenuProfile", "userMenuPrintConfig",
                            "userMenuIndoorSwitchRow", "userMenuSpeciality", "userMenuSettings", "userMenuLogout"})
        EXPECT_EQ(columns(row), reference) << row;
    delete menu;
}

TEST_F(UserMenuTest, RowsFollowWhatIsKnown)
{
    UserAppBarMenu::Context c = context();
    QMenu *menu = UserAppBarMenu::open(c, 42, QStringLiteral("1.4.0"));
    EXPECT_TRUE(menu->findChild<QWidget *>(QStringLiteral("userMenuEmail")));
    EXPECT_TRUE(menu->findChild<QWidget *>(QStringLiteral("userMenuSpeciality")));
    EXPECT_TRUE(menu->findChild<QWidget *>(QStringLiteral("userMenuVersion")));
    EXPECT_EQ(menu->findChild<QLabel *>(QStringLiteral("userMenuCreditsValue"))->text(), QStringLiteral("42"));
    delete menu;

    c.user = UserAppBarMenu::User{QStringLiteral("Dr. B"), QString(), QString()};
    menu = UserAppBarMenu::open(c, std::nullopt, QString());
    EXPECT_FALSE(menu->findChild<QWidget *>(QStringLiteral("userMenuEmail")));
    EXPECT_FALSE(menu->findChild<QWidget *>(QStringLiteral("userMenuSpeciality")));
    EXPECT_FALSE(menu->findChild<QWidget *>(QStringLiteral("userMenuVersion")));
    EXPECT_EQ(menu->findChild<QLabel *>(QStringLiteral("userMenuCreditsValue"))->text(), QStringLiteral("—"));
    delete menu;

    c.user.reset();
    menu = UserAppBarMenu::open(c, std::nullopt, QString());
    EXPECT_EQ(menu->findChild<QLabel *>(QStringLiteral("userMenuName"))->text(), QStringLiteral("Doctor"));
    delete menu;
}

TEST_F(UserMenuTest, SwitchesStoreTheirPreferences)
{
    QMenu *menu = UserAppBarMenu::open(context(), std::nullopt, QString());
    auto *indoor = menu->findChild<QAbstractButton *>(QStringLiteral("userMenuIndoorSwitch"));
    auto *mono = menu->findChild<QAbstractButton *>(QStringLiteral("userMenuMonochromeSwitch"));
    ASSERT_TRUE(indoor && mono);
    EXPECT_FALSE(indoor->isChecked());
    EXPECT_TRUE(mono->isChecked()) << "monochrome examination defaults on";
    indoor->click();
    mono->click();
    EXPECT_TRUE(indoor->isChecked());
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("selected_prescription_type")),
              QStringLiteral("indoor"));
    EXPECT_EQ(Preferences::instance().getBool(QStringLiteral("examination_monochrome_mode")), false);
    delete menu;
}

TEST_F(UserMenuTest, ShowFetchesCreditsOnlyWhenNoneAreHeldAndKeepsStoredOnlineMode)
{
    int fetches = 0;
    UserAppBarMenu::Context c = context();
    c.fetchCredits = [&fetches]() -> QCoro::Task<std::optional<int>> {
        ++fetches;
        co_return 120;
    };
    Preferences::instance().setBool(QStringLiteral("app_online_mode"), false);
    std::optional<QString> result = QStringLiteral("unset");
    bool done = false;
    [](UserAppBarMenu::Context ctx, std::optional<QString> *out, bool *finished) -> QCoro::Task<void> {
        auto t = UserAppBarMenu::show(ctx);
        *out = co_await t;
        *finished = true;
    }(c, &result, &done);
    QMenu *menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = host->findChild<QMenu *>(QStringLiteral("userAppBarMenu"));
        return menu && menu->isVisible();
    }));
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(holders->appBar.creditBalance(), 120);
    EXPECT_FALSE(menu->findChild<QAbstractButton *>(QStringLiteral("userMenuOnlineSwitch"))->isChecked());
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result, std::nullopt) << "closed without a choice";

    // Held balance: no fetch. Choosing Settings opens it over the dashboard.
    QString pushed;
    c.pushScreen = [&pushed](const QString &title, const QString &) { pushed = title; };
    done = false;
    [](UserAppBarMenu::Context ctx, std::optional<QString> *out, bool *finished) -> QCoro::Task<void> {
        auto t = UserAppBarMenu::show(ctx);
        *out = co_await t;
        *finished = true;
    }(c, &result, &done);
    ASSERT_TRUE(waitUntil([&] {
        menu = host->findChild<QMenu *>(QStringLiteral("userAppBarMenu"));
        return menu && menu->isVisible();
    }));
    EXPECT_EQ(fetches, 1);
    QAction *settings = menu->findChild<QAction *>(QStringLiteral("userMenuSettings"));
    ASSERT_TRUE(settings);
    settings->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result, QStringLiteral("settings"));
    EXPECT_EQ(pushed, QStringLiteral("Settings"));
}

TEST_F(UserMenuTest, AMenuThatGoesWithItsWindowEndsTheWaitWithoutAChoice)
{
    std::optional<QString> result = QStringLiteral("unset");
    bool done = false;
    [](UserAppBarMenu::Context ctx, std::optional<QString> *out, bool *finished) -> QCoro::Task<void> {
        auto t = UserAppBarMenu::show(ctx);
        *out = co_await t;
        *finished = true;
    }(context(), &result, &done);
    ASSERT_TRUE(waitUntil([&] { return host->findChild<QMenu *>(QStringLiteral("userAppBarMenu")) != nullptr; }));
    host.reset();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result, std::nullopt);
}

TEST_F(UserMenuTest, WithoutAnAnchorTheMenuOpensNearTheTopRight)
{
    const QPoint p = UserAppBarMenu::position(host.get(), nullptr);
    EXPECT_EQ(p, host->mapToGlobal(QPoint(1000 - 12 - UserAppBarMenu::kWidth, 48)));
    QWidget anchor(host.get());
    anchor.setGeometry(900, 10, 80, 28);
    anchor.show();
    EXPECT_EQ(UserAppBarMenu::position(host.get(), &anchor),
              anchor.mapToGlobal(QPoint(80 - UserAppBarMenu::kWidth, 30)));
}

} // namespace
