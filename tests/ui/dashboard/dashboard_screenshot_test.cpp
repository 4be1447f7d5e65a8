#include "dashboard_fixture.h"

#include "providers/global_app_bar_controller.h"
#include "providers/prescription_workspace_controller.h"
#include "theme/app_theme.h"

#include <QCoreApplication>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class DashboardScreenshotTest : public DashboardFixture
{
};

// Pictures of the shell for a look by eye: "<build>/tests/screenshots/dashboard_*.png".
TEST_F(DashboardScreenshotTest, WritesTheShellInLightAndDarkTheme)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // The program applies its theme to the whole application; so does this test, then puts
    // the application's look back for the tests after it.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QPalette palette = app->palette();
    const QString styleSheet = app->styleSheet();
    const QFont font = app->font();
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const QString tag = b == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
        user = DashboardUser{7, QStringLiteral("Dr. Ayesha Rahman"), QStringLiteral("ayesha@example.org"), QStringLiteral("Cardiology"), false};
        applyAppTheme(*app, buildAppTheme(b));
        window = new QWidget;
        auto *l = new QVBoxLayout(window);
        l->setContentsMargins(0, 0, 0, 0);
        shell = new DashboardScreen(deps(), window);
        l->addWidget(shell);
        window->resize(1280, 760);
        window->show();
        processEvents();

        holders->get<GlobalAppBarController>()->setPatientListHeader(42, 118);
        clickRail(QStringLiteral("Patients"));
        processEvents();
        QPixmap shot = window->grab();
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dashboard_patients_") + tag + QStringLiteral(".png")));

        holders->get<GlobalAppBarController>()->clearPageHeader();
        clickRail(QStringLiteral("Prescription"));
        holders->get<GlobalAppBarController>()->registerToolbar({}, std::nullopt, true);
        auto *wsc = holders->get<PrescriptionWorkspaceController>();
        wsc->setExpandedBySection({{QStringLiteral("*"), true}});
        wsc->setLeftKeys({QStringLiteral("chiefComplaint"), QStringLiteral("history"), QStringLiteral("diagnosis")});
        wsc->collapseFor(QStringLiteral("history"));
        processEvents();
        shot = window->grab();
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dashboard_prescription_") + tag + QStringLiteral(".png")));
        holders->get<GlobalAppBarController>()->unregister();
        wsc->unregister();
        processEvents();
        delete window;
    }
    app->setStyleSheet(styleSheet);
    app->setPalette(palette);
    app->setFont(font);
}

} // namespace
