#include "dashboard_fixture.h"

#include "providers/global_app_bar_controller.h"
#include "providers/prescription_workspace_controller.h"
#include "providers/zoom_provider.h"
#include "services/sync/online_mode_service.h"
#include "theme/app_theme.h"
#include "widgets/common/unified_dialog.h"
#include "widgets/dashboard/global_app_bar.h"
#include "widgets/dashboard/user_app_bar_menu.h"

#include <QMenu>
#include <QPushButton>

#include <QCoreApplication>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class DashboardScreenshotTest : public DashboardFixture
{};

// Pictures of the shell for a look by eye: "<build>/tests/screenshots/dashboard_*.png".
TEST_F(DashboardScreenshotTest, WritesTheShellInLightAndDarkTheme)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // The program applies its theme to the whole application; so does this test.
    AppThemeScope theme(Brightness::light);
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const QString tag = b == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
        user = DashboardUser{7, QStringLiteral("Dr. Ayesha Rahman"), QStringLiteral("ayesha@example.org"),
                             QStringLiteral("Cardiology"), false};
        theme.apply(b);
        window = new QWidget;
        auto *l = new QVBoxLayout(window);
        l->setContentsMargins(0, 0, 0, 0);
        shell = new DashboardScreen(deps(), window);
        l->addWidget(shell);
        window->resize(1280, 800);
        window->show();
        processEvents();

        holders->appBar.setPatientListHeader(42, 118);
        holders->appBar.updateOnlineMode(false);
        clickRail(QStringLiteral("Patients"));
        processEvents();
        QPixmap shot = window->grab();
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dashboard_patients_") + tag + QStringLiteral(".png")));
        holders->appBar.updateOnlineMode(true);
        holders->zoom.setScale(0.8);
        processEvents();
        shot = window->grab();
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dashboard_patients_zoom80_") + tag + QStringLiteral(".png")));
        holders->zoom.resetZoom();

        holders->appBar.clearPageHeader();
        clickRail(QStringLiteral("Prescription"));
        holders->appBar.registerToolbar({}, std::nullopt, true);
        auto *wsc = &holders->workspace;
        wsc->setExpandedBySection({{QStringLiteral("*"), true}});
        wsc->setLeftKeys({QStringLiteral("chiefComplaint"), QStringLiteral("history"), QStringLiteral("diagnosis")});
        wsc->collapseFor(QStringLiteral("history"));
        processEvents();
        shot = window->grab();
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dashboard_prescription_") + tag + QStringLiteral(".png")));
        holders->appBar.unregister();
        wsc->unregister();
        processEvents();

        // The unsaved-work question over the workspace.
        workspace->edit();
        clickRail(QStringLiteral("Settings"));
        UnifiedProDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = window->findChild<UnifiedProDialog *>(QStringLiteral("unsavedPrescriptionDialog"));
            return dialog && dialog->isVisible();
        }));
        QTest::qWait(300);
        if (dialog) {
            EXPECT_TRUE(
                dialog->grab().save(folder + QStringLiteral("/dashboard_unsaved_") + tag + QStringLiteral(".png")));
            dialog->findChild<QPushButton *>(QStringLiteral("unsavedLeaveButton"))->click();
        }
        processEvents();

        // The user menu, drawn into a picture of its own (a pop-up is not part of the window).
        QMenu *menu
            = UserAppBarMenu::open(UserAppBarMenu::Context{window,
                                                           shell->appBar()->userButton(),
                                                           &holders->appBar,
                                                           &holders->zoom,
                                                           {},
                                                           UserAppBarMenu::User{QStringLiteral("Dr. Ayesha Rahman"),
                                                                                QStringLiteral("ayesha@example.org"),
                                                                                QStringLiteral("Cardiology")},
                                                           {},
                                                           {}},
                                   250, QStringLiteral("1.4.0"));
        processEvents();
        EXPECT_TRUE(menu->grab().save(folder + QStringLiteral("/dashboard_user_menu_") + tag + QStringLiteral(".png")));
        delete menu;
        delete window;
    }
}

} // namespace
