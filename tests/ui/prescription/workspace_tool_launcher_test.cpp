// The rail's documents, clinical tools and meal planner opened over the workspace: the checks
// before opening, what the views receive, what they write back, and the drawer's closing.
#include "widgets/prescription/workspace_tool_launcher.h"

#include "services/prescription/clinical_tools_session.h"
#include "services/prescription/prescription_workspace_state.h"
#include "widgets/prescription/workspace_side_drawer.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

struct FakeClinicalTools : ClinicalToolsLauncher
{
    QList<Opening> openings;
    void open(Opening opening) override { openings.append(std::move(opening)); }
};

class WorkspaceToolLauncherTest : public ::testing::Test
{
protected:
    WorkspaceToolLauncherTest()
    {
        window.resize(1000, 700);
        host = new QWidget(&window);
        host->setGeometry(window.rect());
        state.setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "60 Y", "Male", "2026-03-05", "P1"));
        doctor->name = "Dr. Karim";
        window.show();
    }
    std::unique_ptr<WorkspaceToolLauncher> launcher(WorkspaceToolSources sources = {})
    {
        return std::make_unique<WorkspaceToolLauncher>(
            WorkspaceToolLauncher::Deps{.state = state,
                                        .host = host,
                                        .doctor = [this] { return std::shared_ptr<const UserModel>(doctor); },
                                        .notify =
                                            [this](const QString &text, const QString &, int ms) {
                                                messages.append({text, ms});
                                            },
                                        .sources = std::move(sources)});
    }
    WorkspaceSideDrawer *drawer() const { return window.findChild<WorkspaceSideDrawer *>("workspaceSideDrawer"); }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget window;
    QWidget *host = nullptr;
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }, .mirror = {}}};
    std::shared_ptr<UserModel> doctor = std::make_shared<UserModel>();
    QList<std::pair<QString, int>> messages;
};

TEST_F(WorkspaceToolLauncherTest, EachDocumentOpensInItsDrawerOrIsRefused)
{
    const struct
    {
        const char *tool;
        std::function<void(PrescriptionWorkspaceState &, UserModel &)> arrange;
        QString refusal; // empty: opens
        QString label;
    } cases[] = {
        {"medCert",
         [](auto &s, auto &) { s.setPatientInfo(PrescriptionPatientInfo("Rahim", "", "", "", " ")); },
         "Enter patient name and ID before drafting a certificate.",
         {}},
        {"medCert", [](auto &, auto &d) { d.name = " "; }, "Doctor profile is missing. Please re-login.", {}},
        {"medCert", [](auto &, auto &) {}, {}, "Medical Certificate"},
        {"handout", [](auto &, auto &) {}, "Add at least one diagnosis or medicine before generating a handout.", {}},
        {"handout", [](auto &s, auto &) { s.updateClinicalText("diagnosis", "Dengue"); }, {}, "Patient Handout"},
        {"summary",
         [](auto &s, auto &) { s.setPatientInfo(PrescriptionPatientInfo("Rahim", "", "", "", "")); },
         "Enter a patient ID before generating a summary.",
         {}},
        {"summary", [](auto &, auto &) {}, {}, "Clinical Summary"},
        {"mealPlan",
         [](auto &s, auto &) { s.setPatientInfo(PrescriptionPatientInfo("", "", "", "", "")); },
         {},
         "Meal Planner"},
        {"tools", [](auto &, auto &) {}, {}, "Clinical Tools"},
    };
    for (const auto &t : cases) {
        state.resetForNextPatient();
        state.setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "60 Y", "Male", "2026-03-05", "P1"));
        doctor->name = "Dr. Karim";
        messages.clear();
        t.arrange(state, *doctor);
        auto tools = launcher();
        EXPECT_TRUE(tools->open(t.tool)) << t.tool;
        settle();
        if (!t.refusal.isEmpty()) {
            EXPECT_EQ(messages, (QList<std::pair<QString, int>>{{t.refusal, 4000}})) << t.tool;
            EXPECT_EQ(drawer(), nullptr) << t.tool;
            continue;
        }
        EXPECT_TRUE(messages.isEmpty()) << t.tool;
        ASSERT_NE(drawer(), nullptr) << t.tool;
        EXPECT_EQ(drawer()->accessibleName(), t.label);
        EXPECT_EQ(drawer()->findChild<QLabel *>("drawerPlaceholderTitle")->text(), t.label) << "a stand-in for now";
        QTest::mouseClick(drawer()->findChild<QPushButton *>("drawerPlaceholderClose"), Qt::LeftButton);
        settle();
        EXPECT_EQ(drawer(), nullptr) << t.tool;
    }
    EXPECT_FALSE(launcher()->open("aiTools")) << "the AI surfaces are not opened here";
}

TEST_F(WorkspaceToolLauncherTest, ViewsGetThePrescriptionAndWriteBackIntoIt)
{
    MealPlannerDrawerInputs planner;
    ClinicalSummarySeed summary;
    FakeClinicalTools clinicalTools;
    WorkspaceToolSources sources;
    sources.mealPlanner = [&planner](const MealPlannerDrawerInputs &in, QWidget *parent) {
        planner = in;
        return new QLabel("planner", parent);
    };
    sources.summary = [&summary](const ClinicalSummarySeed &seed, QWidget *parent) {
        summary = seed;
        return new QLabel("summary", parent);
    };
    sources.clinicalTools = &clinicalTools;
    state.updateClinicalText("examination", "Weight: 64 kg");
    auto tools = launcher(sources);

    tools->open("mealPlan");
    settle();
    EXPECT_EQ(planner.weightKg, "64.0");
    ASSERT_NE(drawer(), nullptr);
    planner.addToAdvice("Low salt diet");
    EXPECT_EQ(state.adviceLines(), QStringList{"Low salt diet"});
    // A press on the dimmed layer, left of the panel, closes it.
    QTest::mouseClick(drawer(), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_EQ(drawer(), nullptr);

    tools->open("summary");
    settle();
    summary.apply({.extraSymptoms = "Night sweats", .newFindings = "", .notes = "", .pendingResults = {}});
    EXPECT_EQ(state.clinicalData().chiefComplaint, "Night sweats");

    tools->open("tools");
    ASSERT_EQ(clinicalTools.openings.size(), 1);
    clinicalTools.openings[0].onStateChanged({{{"bmi", QVariantMap{{"kg", 64}}}}, {{"bmi", "BMI 23.5"}}});
    tools->open("tools");
    ASSERT_EQ(clinicalTools.openings.size(), 2);
    EXPECT_EQ(clinicalTools.openings[1].start.resultTexts.value("bmi"), "BMI 23.5") << "reopened as left";

    EXPECT_FALSE(tools->open("interactions")) << "no checker given: the page's own hook takes it";

    tools.reset();
    settle();
    EXPECT_EQ(drawer(), nullptr) << "the workspace's drawers go with it";
    planner.addToAdvice("Walk daily");
    EXPECT_EQ(state.adviceLines(), QStringList{"Low salt diet"});
}

TEST_F(WorkspaceToolLauncherTest, InteractionCheckerGetsThePatientAsTheEngineSeesHim)
{
    auto stored = std::make_shared<SavedPatient>("1001", "Rahima", QDateTime(QDate(2026, 1, 1), QTime()), true);
    QStringList names;
    std::shared_ptr<const SavedPatient> patient;
    WorkspaceToolSources sources;
    sources.storedPatient = [stored](const PrescriptionWorkspaceState &) { return stored; };
    sources.interactionChecker = [&](QStringList drugs, std::shared_ptr<const SavedPatient> p, std::optional<QString>) {
        names = drugs;
        patient = p;
    };
    Medicine drug;
    drug.name = "Losectil";
    drug.genericName = "Omeprazole";
    state.setMedicines({drug});
    state.updateClinicalText("examination", "G2P1, 20 weeks");
    auto tools = launcher(sources);

    EXPECT_TRUE(tools->open("interactions"));
    EXPECT_EQ(names, QStringList{"Omeprazole"});
    ASSERT_TRUE(patient);
    EXPECT_EQ(patient->chronicConditions, QStringList{"Pregnancy"});
    EXPECT_EQ(tools->interactionPatient().get(), patient.get()) << "kept while nothing it depends on changed";
}

} // namespace
