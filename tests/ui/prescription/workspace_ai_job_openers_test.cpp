// A finished background AI job brings the doctor back into the workspace that registered the
// openers: each kind of job reaches its surface through the workspace's hand-off, and a closed
// workspace's openers are gone while a newer workspace's stay.
#include "widgets/prescription/workspace_ai_job_openers.h"

#include "providers/ai_job_provider.h"
#include "services/config/preferences.h"
#include "services/prescription/prescription_ai_handoff.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/scribe_section_inserter.h"
#include "services/prescription/workspace_panel_state.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

struct Surfaces : ScrivetChat, AiToolsLauncher, ScribeLauncher
{
    QList<std::optional<QString>> chatSessions;
    QList<QVariantMap> aiToolsPatients;
    QStringList scribePatients;

    QCoro::Task<void> show(ScrivetChatRequest r) override
    {
        chatSessions.append(r.initialSessionId);
        co_return;
    }
    QCoro::Task<void> open(QVariantMap patient, std::function<bool(QVariantMap)>) override
    {
        aiToolsPatients.append(patient);
        co_return;
    }
    QCoro::Task<void> open(ScribeRequest r) override
    {
        scribePatients.append(r.patientName);
        co_return;
    }
};

// One workspace: its prescription, panel, hand-off and openers.
struct Workspace
{
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return false; }}};
    WorkspacePanelState panel;
    ScribeSectionInserter inserter{{}};
    std::unique_ptr<PrescriptionAiHandoff> handoff;
    std::unique_ptr<WorkspaceAiJobOpeners> openers;
    QStringList shown;

    Workspace(AiJobProvider &jobs, Surfaces &surfaces, const QString &patient, bool medicineDocks = false)
    {
        state.setPatientInfo(PrescriptionPatientInfo(patient, "40 Y", "Male", "2026-03-14", "P1"));
        handoff = std::make_unique<PrescriptionAiHandoff>(PrescriptionAiHandoff::Deps{
            .state = state, .inserter = inserter, .chat = &surfaces, .aiTools = &surfaces, .scribe = &surfaces});
        openers = std::make_unique<WorkspaceAiJobOpeners>(
            WorkspaceAiJobOpeners::Deps{.jobs = jobs,
                                        .handoff = *handoff,
                                        .panel = panel,
                                        .medicineDocks = [medicineDocks] { return medicineDocks; },
                                        .showPanel = [this](const QString &key) { shown.append(key); }});
        openers->registerOpeners();
    }
};

class WorkspaceAiJobOpenersTest : public ::testing::Test
{
protected:
    // A job of `surface` that finished while the doctor was elsewhere.
    void finish(const QString &key, AiJobSurface surface, std::optional<QString> payload = std::nullopt)
    {
        jobs.markRunning(key, surface, QStringLiteral("job"), payload);
        jobs.markCompleted(key);
    }

    TempDir dir;
    Preferences prefs{dir.file(QStringLiteral("prefs.ini"))};
    AiJobProvider jobs{prefs};
    Surfaces surfaces;
};

TEST_F(WorkspaceAiJobOpenersTest, EachFinishedJobOpensItsSurface)
{
    Workspace ws(jobs, surfaces, "Rahim Uddin");
    finish("cardio.ecg", AiJobSurface::aiTools);
    finish("scrivet.s42", AiJobSurface::scrivet);
    finish("scrivet.s43", AiJobSurface::scrivet, QStringLiteral("session-7"));
    finish("scribe.1", AiJobSurface::scribe);
    finish("panel.1", AiJobSurface::prescriptionPanel);
    finish("panel.2", AiJobSurface::prescriptionPanel, QStringLiteral("investigation"));

    for (const char *key : {"cardio.ecg", "scrivet.s42", "scrivet.s43", "scribe.1", "panel.1", "panel.2"})
        jobs.openJob(QString::fromLatin1(key));
    processEvents();

    ASSERT_EQ(surfaces.aiToolsPatients.size(), 1);
    EXPECT_EQ(surfaces.aiToolsPatients[0].value("name"), "Rahim Uddin");
    EXPECT_EQ(surfaces.chatSessions, (QList<std::optional<QString>>{QString("s42"), QString("session-7")}));
    EXPECT_EQ(surfaces.scribePatients, QStringList{"Rahim Uddin"});
    EXPECT_EQ(ws.shown, (QStringList{"diagnosis", "investigation"})) << "no payload opens the diagnosis";
    EXPECT_EQ(ws.panel.openSectionKey(), "investigation");
    EXPECT_TRUE(ws.panel.sectionPanelActive());
    EXPECT_FALSE(jobs.pendingChatPayload) << "the job's navigation is taken";
    EXPECT_TRUE(jobs.unreadReady().isEmpty());
}

TEST_F(WorkspaceAiJobOpenersTest, AMedicineJobOpensTheMedicinePanelOnlyWhereItDocks)
{
    for (const bool docks : {true, false}) {
        Workspace ws(jobs, surfaces, "Rahim Uddin", docks);
        ws.panel.openSection("history", {});
        finish("panel.m", AiJobSurface::prescriptionPanel, QStringLiteral("medicine"));
        jobs.openJob("panel.m");
        EXPECT_EQ(ws.panel.medicinePanelOpen(), docks);
        EXPECT_EQ(ws.shown, docks ? QStringList{"medicines"} : QStringList{});
        EXPECT_EQ(ws.panel.openSectionKey().has_value(), !docks) << "a floating medicine editor leaves the section";
    }
}

TEST_F(WorkspaceAiJobOpenersTest, AClosedWorkspacesOpenersAreGoneButANewerOnesStay)
{
    auto older = std::make_unique<Workspace>(jobs, surfaces, "Rahim Uddin");
    older.reset();
    EXPECT_FALSE(jobs.openAiToolsDialog);
    EXPECT_FALSE(jobs.openChatFromJob);
    EXPECT_FALSE(jobs.openScribeFromJob);
    EXPECT_FALSE(jobs.openPanelFromJob);
    finish("scribe.1", AiJobSurface::scribe);
    jobs.openJob("scribe.1");
    EXPECT_TRUE(surfaces.scribePatients.isEmpty());

    older = std::make_unique<Workspace>(jobs, surfaces, "Rahim Uddin");
    Workspace newer(jobs, surfaces, "Karim");
    older.reset();
    ASSERT_TRUE(jobs.openScribeFromJob);
    finish("scribe.2", AiJobSurface::scribe);
    jobs.openJob("scribe.2");
    EXPECT_EQ(surfaces.scribePatients, QStringList{"Karim"});
}

} // namespace
