// The program's workspace page opening a rail tool as a side drawer over itself; for a look by
// eye, "<build>/tests/screenshots/workspace_drawer_<light|dark>.png".

#include "ui/app/composition_fixture.h"

#include "app/composition.h"
#include "app/prescription_page_wiring.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/prescription/prescription_workspace_state.h"
#include "theme/app_theme.h"
#include "widgets/prescription/workspace_side_drawer.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class WorkspaceDrawerScreenshotTest : public CompositionFixture
{};

TEST_F(WorkspaceDrawerScreenshotTest, TheRailOpensTheSummaryDrawerOverThePage)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QPalette palette = app->palette();
    const QString sheet = app->styleSheet();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        applyAppTheme(*app, buildAppTheme(b));
        PrescriptionPageInputs inputs;
        inputs.patientName = QStringLiteral("Rahima Khatun");
        inputs.patientId = QStringLiteral("P0012");
        inputs.patientAge = QStringLiteral("34 Y");
        inputs.patientGender = QStringLiteral("Female");
        QWidget window;
        window.resize(1500, 950);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *page = prescriptionPageFactory(*composition)(inputs, &window);
        column->addWidget(page);
        auto &state = static_cast<PrescriptionWorkspacePage *>(page)->state();
        state.updateClinicalText(QString::fromLatin1(workspace_section::kChiefComplaint),
                                 QStringLiteral("Fever for 3 days"));
        state.updateClinicalText(QString::fromLatin1(workspace_section::kDiagnosis), QStringLiteral("Dengue fever"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        processEvents();

        auto *rail = page->findChild<QWidget *>(QStringLiteral("railItem_Summary"));
        ASSERT_NE(rail, nullptr);
        QTest::mouseClick(rail, Qt::LeftButton);
        auto *drawer = window.findChild<WorkspaceSideDrawer *>(QStringLiteral("workspaceSideDrawer"));
        ASSERT_NE(drawer, nullptr);
        EXPECT_EQ(drawer->accessibleName(), "Clinical Summary");
        // Past the slide-in, so the picture shows the panel in place.
        QTest::qWait(400);
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_TRUE(window.grab().save(folder + "/workspace_drawer_" + tag + ".png"));
        drawer->dismiss();
        processEvents();
    }
    app->setStyleSheet(sheet);
    QApplication::setPalette(palette);
}

} // namespace
