// The workspace page over real stores: the patient row's dialog edits the state, Save stores
// through the save pipeline and reports unsaved work, an unknown sex is never shown as "Male",
// and another workspace for the same patient asks before it touches today's prescription.
#include "screens/prescription/prescription_workspace_page.h"

#include "providers/ai_job_provider.h"
#include "services/config/preferences.h"
#include "services/database/store_fixture.h"
#include "services/prescription/draft_service.h"
#include "services/prescription/prescription_workspace_state.h"
#include "screens/prescription/patient_entry_dialog.h"
#include "widgets/common/unified_dialog.h"

#include <QTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrescriptionWorkspacePageTest : public StoreFixture
{
protected:
    DraftService drafts{DraftService::Deps{
        .box
        = {.opened = [](const QString &) { return DoctorBox<QString>::BoxPtr(); },
           .open = [](QString) -> QCoro::Task<DoctorBox<QString>::BoxPtr> { co_return DoctorBox<QString>::BoxPtr(); }},
        .doctorId = [] { return std::optional<QString>(); },
        .followUpPhraseToApply = [] { return std::optional<QString>(); }}};
    QList<bool> unsavedReports;
    QStringList openedSurfaces;
    QStringList opened;
    std::vector<std::unique_ptr<QWidget>> windows;

    PrescriptionWorkspacePage *open(const QString &name, const QString &gender, AiJobProvider *jobs = nullptr,
                                    const std::function<void(PrescriptionWorkspacePage::Deps &)> &adjust = {})
    {
        PrescriptionWorkspacePage::Deps deps;
        deps.aiJobs = jobs;
        deps.openAiSurface = [this](const QString &surface) { openedSurfaces.append(surface); };
        deps.drafts = &drafts;
        deps.save.prescriptions = &prescriptions();
        deps.save.keepVersion = [](QString, QJsonObject, QString) -> QCoro::Task<void> { co_return; };
        deps.save.clock = [this] { return now; };
        PrescriptionPageInputs in;
        in.patientId = "P0012";
        in.patientName = name;
        in.patientAge = "34 Y";
        in.patientGender = gender;
        in.onUnsavedWorkChanged = [this](bool v) { unsavedReports.append(v); };
        in.onCreatePrescription = [this](const CreateRxRequest &r) { opened.append(r.patientId); };
        if (adjust)
            adjust(deps);
        windows.push_back(std::make_unique<QWidget>());
        auto *page = new PrescriptionWorkspacePage(std::move(deps), in, windows.back().get());
        windows.back()->show();
        QCoreApplication::processEvents();
        return page;
    }

    // Opens the patient entry from the patient row, as a tap on the name does.
    static PatientEntryDialog *patientDialog(PrescriptionWorkspacePage *page)
    {
        QTest::mouseClick(page->findChild<QWidget *>("patientField_name"), Qt::LeftButton);
        return page->findChild<PatientEntryDialog *>("patientEntryDialog");
    }
    static void save(PrescriptionWorkspacePage *page) { page->findChild<QPushButton *>("rxSaveButton")->click(); }
    static void settle(const std::function<bool()> &done) { waitUntil(done); }
    // The page's save has run to its end (the store's follow-on writes included).
    static bool savedOn(PrescriptionWorkspacePage *page)
    {
        return page->findChild<QLabel *>("rxSaveStatus")->text() == PrescriptionSaveService::kCreated;
    }
    UnifiedProDialog *dialog(const QString &name)
    {
        UnifiedProDialog *d = nullptr;
        settle([&] {
            for (const auto &w : windows)
                if ((d = w->findChild<UnifiedProDialog *>(name)) && d->isVisible())
                    return true;
            d = nullptr;
            return false;
        });
        return d;
    }
};

TEST_F(PrescriptionWorkspacePageTest, TheFormEditsTheStateAndSaveStoresIt)
{
    auto *page = open("   ", "unknown");
    PatientEntryDialog *patient = patientDialog(page);
    ASSERT_TRUE(patient);
    auto *gender = patient->findChild<QComboBox *>("rxPatientGender");
    EXPECT_EQ(gender->currentText(), "Not set") << "an unknown sex is never shown as Male";
    patient->reject();
    EXPECT_TRUE(page->findChild<QLabel *>("rxGenderMissingChip")->isVisible());

    page->state().updateClinicalText("chiefComplaint", "Fever 3 days");
    EXPECT_EQ(page->state().clinicalData().chiefComplaint, "Fever 3 days");
    EXPECT_TRUE(unsavedReports.contains(true));

    save(page);
    auto *status = page->findChild<QLabel *>("rxSaveStatus");
    settle([&] { return !status->text().isEmpty(); });
    EXPECT_EQ(status->text(), PrescriptionSaveService::kEmptyName);
    EXPECT_TRUE(prescriptions().getAllPrescriptions().isEmpty());

    patient = patientDialog(page);
    ASSERT_TRUE(patient);
    patient->findChild<QLineEdit *>("rxPatientName")->setText("Rahima Khatun");
    patient->findChild<QPushButton *>("rxPatientSave")->click();
    EXPECT_EQ(page->state().patientInfo().name(), "Rahima Khatun");
    save(page);
    settle([&] { return status->text() == PrescriptionSaveService::kCreated; });
    ASSERT_EQ(prescriptions().getAllPrescriptions().size(), 1) << status->text().toStdString();
    const auto stored = prescriptions().getAllPrescriptions().first();
    EXPECT_EQ(stored->patientName, "Rahima Khatun");
    EXPECT_EQ(stored->gender, QString());
    EXPECT_EQ(stored->chiefComplaint, "Fever 3 days");
    EXPECT_EQ(unsavedReports.last(), false);
}

TEST_F(PrescriptionWorkspacePageTest, AnotherWorkspaceForTheSamePatientAsksFirst)
{
    auto *first = open("Rahima Khatun", "Female");
    first->state().updateClinicalText("diagnosis", "Dengue");
    save(first);
    settle([&] { return savedOn(first); });

    auto *second = open("Rahima Khatun", "Female");
    second->state().updateClinicalText("diagnosis", "Typhoid");
    save(second);
    UnifiedProDialog *question = dialog("rxSameDayDialog");
    ASSERT_TRUE(question);
    question->findChild<QPushButton *>("rxSameDaySeparate")->click();
    settle([&] { return savedOn(second); });
    EXPECT_EQ(prescriptions().getAllPrescriptions().size(), 2);
}

TEST_F(PrescriptionWorkspacePageTest, AnotherPatientNeverReplacesUnsavedWorkWithoutAsking)
{
    auto *page = open("Rahima Khatun", "Female");
    CreateRxRequest next;
    next.patientId = "P0099";
    // Nothing written yet: no question.
    EXPECT_TRUE(run(page->openAnotherPatient(next)));
    EXPECT_EQ(opened, QStringList{"P0099"});

    page->state().updateClinicalText("diagnosis", "Dengue");
    for (const auto &[button, goesOn] : {std::pair{"unsavedCancelButton", false}, {"unsavedLeaveButton", true}}) {
        opened.clear();
        auto asking = page->openAnotherPatient(next);
        bool went = false;
        bool done = false;
        auto watcher = [](QCoro::Task<bool> task, bool *went, bool *done) -> QCoro::Task<void> {
            *went = co_await task;
            *done = true;
        }(std::move(asking), &went, &done);
        UnifiedProDialog *question = dialog("unsavedPrescriptionDialog");
        ASSERT_TRUE(question);
        question->findChild<QPushButton *>(button)->click();
        settle([&] { return done; });
        EXPECT_EQ(went, goesOn) << button;
        EXPECT_EQ(opened.isEmpty(), !goesOn) << button;
        EXPECT_EQ(page->state().clinicalData().diagnosis, "Dengue") << "the work stays until the doctor leaves";
    }
}

TEST_F(PrescriptionWorkspacePageTest, AClosedWorkspaceWithdrawsItsAiJobOpenersButNotANewerOnes)
{
    Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
    AiJobProvider jobs(Preferences::instance());
    auto *older = open("Rahima Khatun", "Female", &jobs);
    ASSERT_TRUE(jobs.openScribeFromJob);
    jobs.openScribeFromJob();
    EXPECT_EQ(openedSurfaces, QStringList{"scribe"});

    delete older;
    EXPECT_FALSE(jobs.openScribeFromJob);
    EXPECT_FALSE(jobs.openPanelFromJob);

    auto *newer = open("Karim", "Male", &jobs);
    auto *oldest = open("Other", "Male");
    delete oldest;
    EXPECT_TRUE(jobs.openChatFromJob) << "a page without the register touches nothing";
    delete newer;
    EXPECT_FALSE(jobs.openChatFromJob);
}

// The rail's documents open over the page; a refusal reaches the doctor even where the program
// gives the page neither the main window's toast nor the plain footer's status line.
TEST_F(PrescriptionWorkspacePageTest, RailDocumentsOpenOverThePageOrSayWhyNot)
{
    QStringList otherTools;
    auto *page = open("Rahim Uddin", "Male", nullptr, [&otherTools](PrescriptionWorkspacePage::Deps &d) {
        d.makeFooter = [](PrescriptionWorkspacePage &, QWidget *parent) { return new QWidget(parent); };
        d.openTool = [&otherTools](const QString &tool) { otherTools.append(tool); };
    });
    QTest::mouseClick(page->findChild<QWidget *>("railItem_Med Cert"), Qt::LeftButton);
    auto *toast = page->findChild<QLabel *>("dashboardToast");
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(toast->text().contains("Doctor profile is missing. Please re-login.")) << "no doctor signed in";

    QTest::mouseClick(page->findChild<QWidget *>("railItem_Meal Plan"), Qt::LeftButton);
    auto *drawer = page->window()->findChild<QWidget *>("workspaceSideDrawer");
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->accessibleName(), "Meal Planner");

    QTest::mouseClick(page->findChild<QWidget *>("railItem_Interactions"), Qt::LeftButton);
    EXPECT_EQ(otherTools, QStringList{"interactions"}) << "no checker given to the page: its owner's hook";
}

} // namespace
