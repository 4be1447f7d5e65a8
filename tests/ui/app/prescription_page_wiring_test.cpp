// The prescription page as the program builds it: the composition's prescription mirror and AI
// jobs register reach the workspace, and neither keeps anything of it once it closes; an open
// page keeps the app bar's AI credit balance.

#include "ui/app/composition_fixture.h"

#include "app/composition.h"
#include "app/prescription_page_wiring.h"
#include "providers/active_prescription_provider.h"
#include "providers/ai_job_provider.h"
#include "providers/global_app_bar_controller.h"
#include "services/ai/orvanta_ai_service.h"
#include "screens/prescription/prescription_workspace_page.h"
#include "services/prescription/prescription_workspace_state.h"
#include "support/backend/fake_backend_managed_ai.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrescriptionPageWiringTest : public CompositionFixture
{};

TEST_F(PrescriptionPageWiringTest, TheWorkspaceMirrorsIntoTheSharedHoldersWhileOpen)
{
    PrescriptionPageInputs inputs;
    inputs.patientName = QStringLiteral("Rahima Khatun");
    inputs.patientId = QStringLiteral("P0012");
    auto *page = static_cast<PrescriptionWorkspacePage *>(prescriptionPageFactory(*composition)(inputs, nullptr));
    page->state().updateClinicalText(QString::fromLatin1(workspace_section::kDiagnosis), QStringLiteral("Dengue"));
    processEvents();

    ActivePrescriptionProvider &mirror = composition->activePrescription();
    ASSERT_TRUE(mirror.patientInfo());
    EXPECT_EQ(mirror.patientInfo()->patientId(), "P0012");
    EXPECT_EQ(mirror.clinicalData()->diagnosis, "Dengue");
    EXPECT_TRUE(composition->aiJobs().openChatFromJob);
    // The program's page carries the footer with Save & Print, not the plain save strip.
    EXPECT_NE(page->findChild<QWidget *>(QStringLiteral("prescriptionFooterArea")), nullptr);
    // The medicine list titles its medicines and carries the advice: no second title or editor.
    EXPECT_EQ(page->findChildren<QWidget *>(QStringLiteral("medicinesHeader")).size(), 1);
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("rxAdvice")), nullptr);
    for (const QLabel *label : page->findChildren<QLabel *>())
        EXPECT_FALSE(label->text() == QLatin1String("Rx") || label->text() == QLatin1String("Advice")) << label->text().toStdString();
    // For a look by eye: the page as the program builds it.
    page->resize(1600, 1000);
    page->show();
    processEvents();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    page->grab().save(folder + QStringLiteral("/workspace_program_page.png"));

    delete page;
    EXPECT_FALSE(composition->aiJobs().openChatFromJob);
    EXPECT_FALSE(mirror.hasPatient());
}

TEST_F(PrescriptionPageWiringTest, AnOpenPageKeepsTheAppBarsCreditBalance)
{
    backend.install(registerFakeBackendManagedAi);
    run(composition->api().saveToken(backend.validToken()));
    const auto credits = [this] {
        qsizetype n = 0;
        for (const auto &r : backend.requests())
            n += r.path == QLatin1String("/api/v1/ai/credits") ? 1 : 0;
        return n;
    };
    // What the platform reports when the program goes to the background and comes back.
    const auto backToForeground = [] {
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    };
    GlobalAppBarController appBar(composition->onlineMode());
    std::unique_ptr<QWidget> page(
        prescriptionPageFactory(*composition, nullptr, nullptr, nullptr, &appBar)(PrescriptionPageInputs{}, nullptr));

    ASSERT_TRUE(waitUntil([&] { return appBar.creditBalance() == 120; }));

    backend.state<FakeManagedAiState>().balance = 40;
    backToForeground();
    ASSERT_TRUE(waitUntil([&] { return appBar.creditBalance() == 60; }));

    // A refused answer leaves the balance as it was.
    const auto asked = credits();
    backend.failNext("GET", QStringLiteral("/api/v1/ai/credits"), FakeFailure::withStatus(500), -1);
    backToForeground();
    ASSERT_TRUE(waitUntil([&] { return credits() > asked; }));
    // Asked after the page's request, answered after it: the page has had its refusal.
    EXPECT_FALSE(run(composition->managedAi().getCredits()).success);
    EXPECT_EQ(appBar.creditBalance(), 60);

    page.reset();
    backToForeground();
    processEvents();
    EXPECT_EQ(credits(), asked + 2) << "a closed page asks no more";
}

} // namespace
