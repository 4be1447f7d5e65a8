#pragma once
// The main window shell with stand-in pages: a fake prescription workspace whose unsaved
// work and save result the test sets, placeholder pages elsewhere, a local deep-link service,
// a temporary preferences file, and sign-out / login seams that record their calls.

#include "app/shell_providers.h"
#include "services/update/update_service.h"
#include "services/session/doctor_session_holder.h"
#include "screens/dashboard/dashboard_pages.h"
#include "screens/dashboard/dashboard_screen.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/deep_link/deep_link_service.h"
#include "services/settings/small_settings_services.h"
#include "services/sync/online_mode_service.h"
#include "support/test_api.h"
#include "support/test_support.h"
#include "theme/app_theme.h"
#include "utils/asset_bundle.h"
#include "widgets/dashboard/app_icon_rail_button.h"
#include "widgets/dashboard/app_icon_rail_column.h"
#include "widgets/dashboard/global_app_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace orvanta::test {

// The assets folder of the source tree (icons the rail and app bar draw).
inline QString sourceAssetsDir() { return sourcePath(QStringLiteral("assets")); }

// Applies a theme to the whole application, as the program does, and puts the application's
// look back when it goes.
class AppThemeScope
{
public:
    explicit AppThemeScope(Brightness brightness)
        : _app(qobject_cast<QApplication *>(QCoreApplication::instance())), _palette(_app->palette()),
          _styleSheet(_app->styleSheet()), _font(_app->font())
    {
        apply(brightness);
    }
    ~AppThemeScope()
    {
        _app->setStyleSheet(_styleSheet);
        QApplication::setPalette(_palette);
        QApplication::setFont(_font);
    }
    void apply(Brightness brightness) { applyAppTheme(*_app, buildAppTheme(brightness)); }
    AppThemeScope(const AppThemeScope &) = delete;
    AppThemeScope &operator=(const AppThemeScope &) = delete;

private:
    QApplication *_app;
    QPalette _palette;
    QString _styleSheet;
    QFont _font;
};

class FakeWorkspace : public QWidget, public PrescriptionWorkspaceAccess
{
public:
    FakeWorkspace(PrescriptionPageInputs inputs, QWidget *parent) : QWidget(parent), in(std::move(inputs))
    {
        setObjectName(QStringLiteral("fakeWorkspace"));
    }
    bool hasMeaningfulWork() const override { return meaningful; }
    QCoro::Task<bool> savePrescription() override
    {
        ++saves;
        if (saveCounter)
            ++*saveCounter;
        co_return saveResult;
    }
    void addMedicine(const Medicine &m) override { medicines << m.name; }

    // What a real workspace does on an edit: report unsaved work to the shell.
    void edit()
    {
        meaningful = true;
        in.onUnsavedWorkChanged(true);
    }

    PrescriptionPageInputs in;
    bool meaningful = false;
    bool saveResult = true;
    int saves = 0;
    int *saveCounter = nullptr; // outlives the workspace
    QStringList medicines;
};

class DashboardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sideRail = std::make_unique<SideRailDefaultService>(DoctorSettingsDeps{Preferences::instance(), doctor});
        EnvConfig::resetForTesting();
        EnvConfig::initFromText(QString());
        updates = std::make_unique<UpdateService>(UpdateService::Deps{Preferences::instance()});
        holders = std::make_unique<ShellProviders>(
            ShellProviders::Deps{Preferences::instance(), doctor, onlineMode, SyncOperations::unavailable(), *updates});
    }
    void TearDown() override
    {
        delete window;
        holders.reset();
        EnvConfig::resetForTesting();
    }

    DashboardScreen::Deps deps()
    {
        DashboardScreen::Deps d;
        d.providers = holders->pointers();
        d.deepLinks = &links;
        d.preferences = &Preferences::instance();
        d.assets = sourceAssetsDir();
        d.resolveDefaultPage = [this](QStringList offered) { return sideRail->getResolvedDefault(std::move(offered)); };
        d.currentUser = [this] { return user; };
        d.signOut = [this](QWidget *) -> QCoro::Task<bool> {
            ++signOutCalls;
            co_return signOutResult;
        };
        d.showLogin = [this](QWidget *current) { loginShownOver = current; };
        d.startBackgroundWork = false;
        d.pages.set<DashboardPage::prescription>(
            [this](const PrescriptionPageInputs &in, QWidget *parent) -> QWidget * {
                auto *w = new FakeWorkspace(in, parent);
                w->saveCounter = &totalSaves;
                workspace = w;
                ++workspacesMade;
                return w;
            });
        d.pages.home
            = [](QWidget *parent) -> QWidget * { return new DashboardPlaceholderPage(QStringLiteral("Home"), parent); };
        return d;
    }

    DashboardScreen *makeShell(std::optional<DashboardUser> u = DashboardUser{7, QStringLiteral("Dr. Ayesha Rahman"),
                                                                              QStringLiteral("ayesha@example.org"),
                                                                              QStringLiteral("Cardiology"), false})
    {
        user = std::move(u);
        window = new QWidget;
        window->resize(1280, 800);
        auto *l = new QVBoxLayout(window);
        l->setContentsMargins(0, 0, 0, 0);
        shell = new DashboardScreen(deps(), window);
        l->addWidget(shell);
        window->show();
        // The saved default page arrives asynchronously ("Appointment" by default).
        processEvents();
        return shell;
    }

    QStringList railNames() const
    {
        QStringList names;
        for (QWidget *w : shell->rail()->children())
            names << w->objectName();
        return names;
    }

    void clickRail(const QString &title)
    {
        auto *b = shell->findChild<AppIconRailButton *>(QStringLiteral("tooltip_") + title);
        ASSERT_TRUE(b) << title.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        processEvents();
    }

    // Clicks the app bar's user button and waits for the menu.
    QMenu *openUserMenu()
    {
        QTest::mouseClick(shell->appBar()->userButton(), Qt::LeftButton);
        QMenu *menu = nullptr;
        waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *m = qobject_cast<QMenu *>(w);
                if (m && m->objectName() == QLatin1String("userAppBarMenu") && m->isVisible())
                    menu = m;
            }
            return menu != nullptr;
        });
        return menu;
    }

    // Closes the menu and waits until its opening has finished (the menu is gone then).
    static void closeUserMenu(QMenu *menu)
    {
        QPointer<QMenu> guard(menu);
        menu->close();
        waitUntil([&] { return !guard; });
    }

    QString shownTitle() const
    {
        if (auto *p = dynamic_cast<DashboardPlaceholderPage *>(shell->contentPage()))
            return p->title();
        return shell->contentPage() ? shell->contentPage()->objectName() : QString();
    }

    TempDir dir;
    Preferences &prefs = preferencesIn(dir);
    DoctorSessionHolder doctor;
    std::unique_ptr<SideRailDefaultService> sideRail;
    OnlineModeService onlineMode{prefs};
    std::unique_ptr<UpdateService> updates;
    std::unique_ptr<ShellProviders> holders;
    DeepLinkService links;
    std::optional<DashboardUser> user;
    QPointer<QWidget> window;
    QPointer<DashboardScreen> shell;
    QPointer<FakeWorkspace> workspace;
    int workspacesMade = 0;
    int totalSaves = 0;
    int signOutCalls = 0;
    bool signOutResult = true;
    QPointer<QWidget> loginShownOver;
};

} // namespace orvanta::test
