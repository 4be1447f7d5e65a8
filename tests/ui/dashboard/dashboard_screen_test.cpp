#include "dashboard_fixture.h"

#include "providers/global_app_bar_controller.h"
#include "providers/prescription_workspace_controller.h"
#include "providers/sync_provider.h"
#include "widgets/common/unified_dialog.h"
#include "widgets/dashboard/global_app_bar.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class DashboardScreenTest : public DashboardFixture
{
protected:
    UnifiedProDialog *unsavedDialog()
    {
        UnifiedProDialog *d = nullptr;
        waitUntil([&] {
            d = window->findChild<UnifiedProDialog *>(QStringLiteral("unsavedPrescriptionDialog"));
            return d && d->isVisible();
        });
        return d;
    }
    void answer(const char *button)
    {
        UnifiedProDialog *d = unsavedDialog();
        ASSERT_TRUE(d);
        auto *b = d->findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_TRUE(b);
        b->click();
        processEvents();
        processEvents();
    }
    // Opens a prescription for a patient through a page callback, then edits it.
    void openEditedPrescription()
    {
        clickRail(QStringLiteral("Prescription"));
        ASSERT_TRUE(workspace);
        workspace->edit();
        ASSERT_TRUE(shell->rxHasUnsavedWork());
    }
};

TEST(DashboardPageNames, EachPageHasItsNameAndReadsBackFromIt)
{
    using P = DashboardPage;
    const QList<QPair<P, QString>> rows{
        {P::prescription, "Prescription"},
        {P::patients, "Patients"},
        {P::patientDetail, "Patient Detail"},
        {P::appointment, "Appointment"},
        {P::appointmentDetail, "Appointment Detail"},
        {P::formulary, "Drug Formulary"},
        {P::mealPlanning, "Meal Planning"},
        {P::settings, "Settings"},
        {P::researchLab, "Research Lab"},
        {P::mail, "Mail"},
        {P::knowledgeHub, "Knowledge Hub"},
    };
    ASSERT_EQ(std::size_t(rows.size()), kDashboardPageCount);
    for (const auto &[page, name] : rows) {
        EXPECT_EQ(toName(page), name);
        EXPECT_EQ(dashboardPageFromName(name), page) << name.toStdString();
    }
    for (const char *other : {"", "prescription", "Prescription ", "Home"})
        EXPECT_EQ(dashboardPageFromName(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST_F(DashboardScreenTest, RailShowsTheEntriesInOrderAndDropsPrescriptionForStaff)
{
    makeShell();
    EXPECT_EQ(railNames(),
              (QStringList{"tooltip_Prescription", "tooltip_Patients", "tooltip_Appointment", "tooltip_Drug Formulary",
                           "tooltip_Meal Planning", "tooltip_Settings"}));
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Appointment"));
    delete window;

    // Every switch on: a staff member still sees neither Prescription, Research Lab nor Mail.
    EnvConfig::initFromText(QStringLiteral("ENABLE_RESEARCH_LAB=true\nENABLE_MAIL=TRUE\nENABLE_KNOWLEDGE_HUB=true\n"));
    makeShell(DashboardUser{9, QStringLiteral("Reception"), {}, {}, true});
    EXPECT_EQ(railNames(),
              (QStringList{"tooltip_Patients", "tooltip_Appointment", "tooltip_Drug Formulary", "tooltip_Knowledge Hub",
                           "tooltip_Meal Planning", "tooltip_Settings"}));
    delete window;

    makeShell();
    EXPECT_EQ(railNames(),
              (QStringList{"tooltip_Prescription", "tooltip_Patients", "tooltip_Appointment", "tooltip_Research Lab",
                           "tooltip_Mail", "tooltip_Drug Formulary", "tooltip_Knowledge Hub", "tooltip_Meal Planning",
                           "tooltip_Settings"}));
}

TEST_F(DashboardScreenTest, EachRailEntryShowsItsPageAndIsTheOnlySelectedOne)
{
    EnvConfig::initFromText(QStringLiteral("ENABLE_MAIL=true\n"));
    makeShell();
    const struct
    {
        const char *entry;
        const char *shown; // placeholder title, or the object name of the page
    } rows[] = {{"Patients", "Patients"}, {"Prescription", "fakeWorkspace"},    {"Appointment", "Appointment"},
                {"Mail", "Home"},         {"Drug Formulary", "Drug Formulary"}, {"Meal Planning", "Meal Planning"},
                {"Settings", "Settings"}};
    for (const auto &r : rows) {
        clickRail(QString::fromLatin1(r.entry));
        EXPECT_EQ(shell->currentPage(), QString::fromLatin1(r.entry));
        EXPECT_EQ(shownTitle(), QString::fromLatin1(r.shown)) << r.entry;
        for (QWidget *w : shell->rail()->children()) {
            auto *b = qobject_cast<AppIconRailButton *>(w);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->spec().selected, b->objectName() == QStringLiteral("tooltip_") + r.entry) << r.entry;
        }
        EXPECT_EQ(shell->appBar()->findChild<QLabel *>(QStringLiteral("appBarPageTitle"))->text(),
                  QString::fromLatin1(r.entry));
    }
}

TEST_F(DashboardScreenTest, StartsSyncTheSocketForTheDoctorAndTheUpdateCheckAfterTheFirstFrame)
{
    for (bool signedIn : {true, false}) {
        std::optional<int> pokeDoctor;
        SyncPokeService::PokeCallback poke;
        int updateChecks = 0;
        DashboardScreen::Deps d = deps();
        d.startBackgroundWork = true;
        d.startSyncPoke = [&](int id, SyncPokeService::PokeCallback cb) {
            pokeDoctor = id;
            poke = std::move(cb);
        };
        d.checkForUpdates = [&] { ++updateChecks; };
        user = signedIn ? std::optional<DashboardUser>(DashboardUser{42, QStringLiteral("Dr. K"), {}, {}, false})
                        : std::nullopt;
        auto *s = new DashboardScreen(d);
        EXPECT_EQ(updateChecks, 0) << "nothing before the first frame";
        EXPECT_FALSE(pokeDoctor.has_value());
        processEvents();
        EXPECT_EQ(updateChecks, 1);
        auto *sync = &holders->sync;
        EXPECT_TRUE(waitUntil([&] { return sync->isInitialized(); }));
        if (signedIn) {
            EXPECT_EQ(pokeDoctor, 42);
            ASSERT_TRUE(poke);
            // A patients-dirty notice reaches the sync holder (a delta sync that ends at once here).
            run(poke(QStringLiteral("patients.dirty")));
        } else {
            EXPECT_FALSE(pokeDoctor.has_value()) << "no socket without a doctor";
        }
        delete s;
    }
}

TEST_F(DashboardScreenTest, SavedDefaultPageOpensFirstAndStaffFallBackToAppointment)
{
    Preferences::instance().setString(QStringLiteral("side_rail_default_menu"), QStringLiteral("Prescription"));
    makeShell();
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Prescription"));
    delete window;
    makeShell(DashboardUser{9, QStringLiteral("Nurse"), {}, {}, true});
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Appointment"));
}

TEST_F(DashboardScreenTest, UnsavedWorkGuardOffersCancelSaveAndLeave)
{
    makeShell();
    openEditedPrescription();
    QPointer<FakeWorkspace> first = workspace;

    // Cancel: nothing changes.
    clickRail(QStringLiteral("Patients"));
    {
        UnifiedProDialog *d = unsavedDialog();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("unifiedProDialogTitle"))->text(),
                  QStringLiteral("Unsaved changes"));
        // Shown as "Save & Continue": a lone "&" would turn into a shortcut underline.
        EXPECT_EQ(d->findChild<QPushButton *>(QStringLiteral("unsavedSaveButton"))->text(),
                  QStringLiteral("Save && Continue"));
        EXPECT_EQ(d->findChild<QPushButton *>(QStringLiteral("unsavedLeaveButton"))->text(), QStringLiteral("Leave"));
        // Escape and the backdrop leave it open.
        QTest::keyClick(d, Qt::Key_Escape);
        processEvents();
        EXPECT_TRUE(d->isVisible());
    }
    answer("unsavedCancelButton");
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Prescription"));
    EXPECT_TRUE(first);
    EXPECT_TRUE(shell->rxHasUnsavedWork());

    // Save that fails: still on the same workspace, untouched.
    first->saveResult = false;
    clickRail(QStringLiteral("Patients"));
    answer("unsavedSaveButton");
    EXPECT_EQ(first->saves, 1);
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Prescription"));
    EXPECT_TRUE(first);
    EXPECT_TRUE(shell->rxHasUnsavedWork());

    // Save that succeeds: switches and clears the flag.
    first->saveResult = true;
    clickRail(QStringLiteral("Patients"));
    answer("unsavedSaveButton");
    EXPECT_EQ(totalSaves, 2);
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Patients"));
    EXPECT_FALSE(shell->rxHasUnsavedWork());

    // Leave: switches without saving and clears the flag.
    openEditedPrescription();
    QPointer<FakeWorkspace> second = workspace;
    clickRail(QStringLiteral("Settings"));
    answer("unsavedLeaveButton");
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Settings"));
    EXPECT_FALSE(shell->rxHasUnsavedWork());
    EXPECT_EQ(totalSaves, 2) << "leave saves nothing";
}

TEST_F(DashboardScreenTest, NoQuestionWithoutMeaningfulWorkOrWhenStayingOnPrescription)
{
    makeShell();
    openEditedPrescription();
    QPointer<FakeWorkspace> ws = workspace;
    clickRail(QStringLiteral("Prescription"));
    processEvents();
    EXPECT_EQ(window->findChild<UnifiedProDialog *>(), nullptr);
    EXPECT_EQ(workspace, ws) << "the same workspace stays";

    // The flag is set but the workspace holds nothing worth saving.
    ws->meaningful = false;
    clickRail(QStringLiteral("Patients"));
    EXPECT_EQ(window->findChild<UnifiedProDialog *>(), nullptr);
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Patients"));
}

TEST_F(DashboardScreenTest, LeavingPrescriptionClosesTheWorkspacePanel)
{
    makeShell();
    clickRail(QStringLiteral("Prescription"));
    auto *wsc = &holders->workspace;
    wsc->setExpandedBySection({{QStringLiteral("history"), true}});
    wsc->setLeftKeys({QStringLiteral("chiefComplaint"), QStringLiteral("history")});
    wsc->collapseFor(QStringLiteral("history"));
    processEvents();
    // Collapsed panel: one rail button per left section after the first entry, then a divider.
    EXPECT_EQ(railNames().mid(0, 4),
              (QStringList{"tooltip_Prescription", "workspace_rail_chiefComplaint", "workspace_rail_history",
                           "workspace_rail_divider"}));
    auto *history = shell->findChild<AppIconRailButton *>(QStringLiteral("workspace_rail_history"));
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->spec().selected);

    clickRail(QStringLiteral("Patients"));
    EXPECT_FALSE(wsc->isPanelOpen());
    EXPECT_FALSE(wsc->activeKey().has_value());
    EXPECT_FALSE(railNames().contains(QStringLiteral("workspace_rail_history")));
}

TEST_F(DashboardScreenTest, ClosingTheShellWhileTheWorkspaceSignsOffFromItsControllerRedrawsNothing)
{
    makeShell();
    clickRail(QStringLiteral("Prescription"));
    ASSERT_TRUE(workspace);
    auto *wsc = &holders->workspace;
    // As a workspace does when it goes: the controller tells its listeners at once.
    QObject::connect(workspace, &QObject::destroyed, wsc, [wsc] { wsc->unregister(); });
    delete window;
    EXPECT_FALSE(shell);
}

TEST_F(DashboardScreenTest, DeepLinkOpensThePrescriptionWithTheLinkedPatientAndSaysSo)
{
    makeShell();
    links.handleLink(
        QUrl(QStringLiteral("orvanta://rx/new?patient_id=P-0042&name=Rahim%20Uddin&age=45&gender=Male&phone=01711")));
    ASSERT_TRUE(waitUntil([&] { return shell->currentPage() == QStringLiteral("Prescription"); }));
    processEvents();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->in.patientId, QStringLiteral("P-0042"));
    EXPECT_EQ(workspace->in.patientName, QStringLiteral("Rahim Uddin"));
    EXPECT_EQ(workspace->in.patientAge, QStringLiteral("45"));
    EXPECT_EQ(workspace->in.patientGender, QStringLiteral("Male"));
    EXPECT_EQ(workspace->in.patientPhone, QStringLiteral("01711"));
    EXPECT_FALSE(workspace->in.sourceAppointment.has_value());
    EXPECT_TRUE(shell->openedFromDeepLink());
    auto *toast = shell->findChild<QLabel *>(QStringLiteral("dashboardToast"));
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(shell->toastText(), QStringLiteral("Patient opened from link: Rahim Uddin"));
    EXPECT_TRUE(toast->styleSheet().contains(QStringLiteral("#4caf50"))) << toast->styleSheet().toStdString();

    // A link without name says "Unknown"; one without any patient field does nothing.
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?phone=01811")));
    ASSERT_TRUE(waitUntil([&] { return shell->toastText() == QStringLiteral("Patient opened from link: Unknown"); }));
    clickRail(QStringLiteral("Patients"));
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?age=30&gender=Female")));
    processEvents();
    processEvents();
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Patients"));
}

TEST_F(DashboardScreenTest, DeepLinkPendingBeforeTheShellWinsOverTheDefaultPage)
{
    Preferences::instance().setString(QStringLiteral("side_rail_default_menu"), QStringLiteral("Patients"));
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=P-1&name=Karim")));
    makeShell();
    processEvents();
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Prescription"));
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->in.patientName, QStringLiteral("Karim"));
}

TEST_F(DashboardScreenTest, DeepLinkWithAnOverlongFieldIsRefused)
{
    makeShell();
    const QString longName(DeepLinkService::kMaxTextLength + 1, QLatin1Char('a'));
    const QString longId(DeepLinkService::kMaxIdLength + 1, QLatin1Char('7'));
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=P-1&name=") + longName));
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?name=Ok&patient_id=") + longId));
    processEvents();
    processEvents();
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Appointment"));
    EXPECT_EQ(workspacesMade, 0);
    // Exactly at the limits the link is taken.
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=") + longId.left(DeepLinkService::kMaxIdLength)
                          + QStringLiteral("&name=") + longName.left(DeepLinkService::kMaxTextLength)));
    ASSERT_TRUE(waitUntil([&] { return shell->currentPage() == QStringLiteral("Prescription"); }));
}

TEST_F(DashboardScreenTest, DeepLinkOverUnsavedWorkAsksBeforeReplacingIt)
{
    makeShell();
    openEditedPrescription();
    QPointer<FakeWorkspace> first = workspace;
    const int key = first->in.workspaceKey;

    // Cancel: the open prescription stays as it was, no message.
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=P-9&name=Selina")));
    answer("unsavedCancelButton");
    EXPECT_TRUE(first);
    EXPECT_EQ(workspace, first);
    EXPECT_NE(shell->rxInputs().patientName, QStringLiteral("Selina"));
    EXPECT_TRUE(shell->toastText().isEmpty());

    // Leave: a fresh workspace for the linked patient.
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=P-9&name=Selina")));
    answer("unsavedLeaveButton");
    ASSERT_TRUE(waitUntil([&] { return workspace && workspace != first; }));
    EXPECT_EQ(workspace->in.patientName, QStringLiteral("Selina"));
    EXPECT_NE(workspace->in.workspaceKey, key);
    EXPECT_FALSE(shell->rxHasUnsavedWork());
    EXPECT_EQ(shell->toastText(), QStringLiteral("Patient opened from link: Selina"));

    // Without unsaved work a link replaces the workspace without asking.
    QPointer<FakeWorkspace> second = workspace;
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=P-10&name=Jamal")));
    ASSERT_TRUE(waitUntil([&] { return workspace && workspace != second; }));
    EXPECT_EQ(window->findChild<UnifiedProDialog *>(QStringLiteral("unsavedPrescriptionDialog")), nullptr);
    EXPECT_EQ(workspace->in.patientName, QStringLiteral("Jamal"));
}

TEST_F(DashboardScreenTest, StaffReachPrescriptionOnlyAsAccessDenied)
{
    makeShell(DashboardUser{9, QStringLiteral("Reception"), {}, {}, true});
    links.handleLink(QUrl(QStringLiteral("orvanta://rx/new?patient_id=P-1&name=Karim")));
    ASSERT_TRUE(waitUntil([&] { return shell->currentPage() == QStringLiteral("Prescription"); }));
    EXPECT_EQ(shell->contentPage()->objectName(), QStringLiteral("dashboardAccessDenied"));
    EXPECT_EQ(workspacesMade, 0);
}

TEST_F(DashboardScreenTest, PageCallbacksOpenPrescriptionsAndDetailsAndReturn)
{
    DashboardScreen::Deps d;
    PatientsPageInputs patients;
    AppointmentDetailPageInputs apptDetail;
    PatientDetailPageInputs patientDetail;
    AppointmentsPageInputs appts;
    FormularyPageInputs formulary;
    makeShell();
    // Re-make the shell with pages that hand their inputs to the test.
    delete window;
    user = DashboardUser{7, QStringLiteral("Dr. A"), {}, {}, false};
    window = new QWidget;
    auto *l = new QVBoxLayout(window);
    d = deps();
    const auto page = [](const QString &t, QWidget *p) { return new DashboardPlaceholderPage(t, p); };
    d.pages.set<DashboardPage::patients>([&](const PatientsPageInputs &in, QWidget *p) -> QWidget * {
        patients = in;
        return page("Patients", p);
    });
    d.pages.set<DashboardPage::patientDetail>([&](const PatientDetailPageInputs &in, QWidget *p) -> QWidget * {
        patientDetail = in;
        return page("Patient Detail", p);
    });
    d.pages.set<DashboardPage::appointment>([&](const AppointmentsPageInputs &in, QWidget *p) -> QWidget * {
        appts = in;
        return page("Appointment", p);
    });
    d.pages.set<DashboardPage::appointmentDetail>([&](const AppointmentDetailPageInputs &in, QWidget *p) -> QWidget * {
        apptDetail = in;
        return page("Appointment Detail", p);
    });
    d.pages.set<DashboardPage::formulary>([&](const FormularyPageInputs &in, QWidget *p) -> QWidget * {
        formulary = in;
        return page("Drug Formulary", p);
    });
    shell = new DashboardScreen(d, window);
    l->addWidget(shell);
    window->show();
    processEvents();

    // Appointment -> detail -> create prescription carries the appointment and its address.
    Appointment a;
    a.id = 31;
    a.patientName = QStringLiteral("Nasrin");
    a.patientInfo = PatientInfo{};
    a.patientInfo->address = QStringLiteral("Mirpur 10");
    appts.onViewAppointment(a);
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Appointment Detail"));
    EXPECT_EQ(apptDetail.appointment.id, 31);
    apptDetail.onCreatePrescription(CreateRxRequest{QStringLiteral("P-5"), QStringLiteral("Nasrin"),
                                                    QStringLiteral("30"), QStringLiteral("Female"), std::nullopt,
                                                    std::nullopt, a});
    processEvents();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->in.patientAddress, QStringLiteral("Mirpur 10"));
    ASSERT_TRUE(workspace->in.sourceAppointment.has_value());
    const int keyAfterAppointment = workspace->in.workspaceKey;

    // The rail's "Appointment" returns to the detail last opened.
    clickRail(QStringLiteral("Patients"));
    clickRail(QStringLiteral("Appointment"));
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Appointment Detail"));
    clickRail(QStringLiteral("Appointment"));
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Appointment"));

    // Route B ignores "display_id"; route A reads it.
    appts.onViewAppointment(a);
    apptDetail.onOpenPrescription(PatientMap{{"display_id", "T-1"}, {"name", "Nasrin"}, {"age", 30}});
    processEvents();
    EXPECT_EQ(workspace->in.patientId, QString());
    EXPECT_EQ(workspace->in.patientAge, QStringLiteral("30"));
    clickRail(QStringLiteral("Patients"));
    patients.onOpenPrescription(PatientMap{{"display_id", "T-1"}, {"name", "Nasrin"}});
    processEvents();
    EXPECT_EQ(workspace->in.patientId, QStringLiteral("T-1"));
    EXPECT_FALSE(workspace->in.sourceAppointment.has_value()) << "the list carries no appointment";
    EXPECT_NE(workspace->in.workspaceKey, keyAfterAppointment);

    // A patient opened from an appointment goes back to the appointment; from the list, to the list.
    appts.onViewAppointment(a);
    apptDetail.onViewPatient(PatientMap{{"id", "12"}, {"name", "Nasrin"}});
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Patient Detail"));
    patientDetail.onBack();
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Appointment Detail"));
    clickRail(QStringLiteral("Patients"));
    patients.onViewPatient(PatientMap{{"id", "12"}, {"name", "Nasrin"}});
    patientDetail.onBack();
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Patients"));

    // Two formulary medicines reach the workspace once each, in order.
    clickRail(QStringLiteral("Drug Formulary"));
    Medicine m1;
    m1.name = QStringLiteral("Napa");
    Medicine m2;
    m2.name = QStringLiteral("Seclo");
    formulary.onAddToPrescription(m1);
    formulary.onAddToPrescription(m2);
    processEvents();
    processEvents();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->medicines, (QStringList{"Napa", "Seclo"}));
    clickRail(QStringLiteral("Prescription"));
    processEvents();
    EXPECT_EQ(workspace->medicines, (QStringList{"Napa", "Seclo"}));
}

TEST_F(DashboardScreenTest, UserMenuPagesOpenOverTheDashboardAndCloseBackToIt)
{
    makeShell();
    clickRail(QStringLiteral("Patients"));
    QMenu *menu = openUserMenu();
    ASSERT_TRUE(menu);
    menu->findChild<QAction *>(QStringLiteral("userMenuPrintConfig"))->trigger();
    menu->close();
    QWidget *pushed = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        pushed = shell->findChild<QWidget *>(QStringLiteral("dashboardPushedPage"));
        return pushed && pushed->isVisible();
    }));
    EXPECT_EQ(pushed->geometry(), shell->rect());
    auto *body = dynamic_cast<DashboardPlaceholderPage *>(
        pushed->findChild<QWidget *>(QStringLiteral("dashboardPlaceholderPage")));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->title(), QStringLiteral("Print Configuration"));
    QPointer<QWidget> guard(pushed);
    pushed->findChild<QPushButton *>(QStringLiteral("dashboardPushedBack"))->click();
    EXPECT_FALSE(guard && guard->isVisible());
    EXPECT_EQ(shell->currentPage(), QStringLiteral("Patients"));
}

TEST_F(DashboardScreenTest, SignOutFromTheUserMenuGoesToTheLoginScreen)
{
    makeShell();
    const auto chooseLogout = [&] {
        QMenu *menu = openUserMenu();
        ASSERT_TRUE(menu);
        auto *logout = menu->findChild<QPushButton *>(QStringLiteral("userMenuLogout"));
        ASSERT_TRUE(logout);
        logout->click();
    };

    // The doctor cancels the sign-out (work left to upload): he stays.
    signOutResult = false;
    chooseLogout();
    ASSERT_TRUE(waitUntil([&] { return signOutCalls == 1; }));
    processEvents();
    EXPECT_EQ(loginShownOver, nullptr);

    signOutResult = true;
    chooseLogout();
    ASSERT_TRUE(waitUntil([&] { return loginShownOver != nullptr; }));
    EXPECT_EQ(signOutCalls, 2);
    EXPECT_EQ(loginShownOver, shell);
}

} // namespace
