// What the clinical tools dialog reopens with, and where its inserted result goes.
#include "services/prescription/clinical_tools_session.h"
#include "services/prescription/prescription_workspace_state.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvanta;

namespace {

std::unique_ptr<PrescriptionWorkspaceState> workspace(const QString &patientId)
{
    auto state = std::make_unique<PrescriptionWorkspaceState>(
        PrescriptionWorkspaceState::Deps{.meaningfulContent = [](const QJsonObject &) { return true; }});
    state->setPatientInfo(PrescriptionPatientInfo("Rahim", "60 Y", "Male", "2026-03-05", patientId));
    state->markSaved();
    return state;
}

const ClinicalToolsEntries kCrcl{{{"crcl", QVariantMap{{"age", 60}, {"creatinine", "1.4"}}}},
                                 {{"crcl", QStringLiteral("CrCl 52 mL/min")}}};
const ClinicalToolsEntries kCrclAndWells{
    {{"crcl", QVariantMap{{"age", 60}, {"creatinine", "1.4"}}}, {"wells", QVariantMap{{"dvt", true}}}},
    {{"crcl", QStringLiteral("CrCl 52 mL/min")}, {"wells", QStringLiteral("Wells 3: high")}}};

TEST(ClinicalToolsSessionTest, ReopeningShowsWhatTheDialogLastReported)
{
    // Each step: what the dialog reports through the opening it was given; then what the next
    // opening starts with.
    enum class Step {
        reportFromLatest,
        reportFromFirst,
        switchPatient,
        reopenSamePatient
    };
    const struct
    {
        const char *why;
        QList<std::pair<Step, ClinicalToolsEntries>> steps;
        ClinicalToolsEntries reopened;
    } cases[] = {
        {"nothing entered", {}, {}},
        {"the last report wins",
         {{Step::reportFromLatest, kCrcl}, {Step::reportFromLatest, kCrclAndWells}},
         kCrclAndWells},
        {"a report replaces, it does not merge",
         {{Step::reportFromLatest, kCrclAndWells}, {Step::reportFromLatest, kCrcl}},
         kCrcl},
        {"an older dialog of the same patient still reports",
         {{Step::reportFromLatest, kCrcl}, {Step::reportFromFirst, kCrclAndWells}},
         kCrclAndWells},
        {"another patient opens empty", {{Step::reportFromLatest, kCrcl}, {Step::switchPatient, {}}}, {}},
        {"a dialog of the earlier patient reporting late is dropped",
         {{Step::switchPatient, {}}, {Step::reportFromFirst, kCrcl}},
         {}},
        {"back to the first patient keeps nothing of the second",
         {{Step::reportFromLatest, kCrcl},
          {Step::switchPatient, {}},
          {Step::reportFromLatest, kCrclAndWells},
          {Step::reopenSamePatient, {}}},
         {}},
    };
    for (const auto &t : cases) {
        auto state = workspace("P1");
        ClinicalToolsSession session(*state);
        const auto first = session.opening();
        auto latest = first;
        for (const auto &[step, entries] : t.steps) {
            switch (step) {
            case Step::reportFromLatest:
                latest.onStateChanged(entries);
                break;
            case Step::reportFromFirst:
                first.onStateChanged(entries);
                break;
            case Step::switchPatient:
                state->setPatientInfo(PrescriptionPatientInfo("Karima", "30 Y", "Female", "2026-03-05", "P2"));
                break;
            case Step::reopenSamePatient:
                state->setPatientInfo(PrescriptionPatientInfo("Rahim", "60 Y", "Male", "2026-03-05", "P1"));
                break;
            }
            latest = session.opening();
        }
        EXPECT_EQ(session.opening().start, t.reopened) << t.why;
    }
}

TEST(ClinicalToolsSessionTest, InsertedResultIsAnExaminationBlockAndAnEdit)
{
    auto state = workspace("P1");
    state->updateClinicalText("examination", "Chest clear");
    state->markSaved();
    int edits = 0;
    QObject::connect(state.get(), &PrescriptionWorkspaceState::edited, [&edits] { ++edits; });
    auto session = std::make_unique<ClinicalToolsSession>(*state);
    const auto opening = session->opening();

    opening.onInsert(QStringLiteral("Clinical Scores:\n  CrCl 52 mL/min"));
    EXPECT_EQ(state->examinationToolResults().size(), 1);
    EXPECT_TRUE(state->clinicalData().examination.startsWith("Chest clear")) << "typed text stays first";
    EXPECT_TRUE(state->clinicalData().examination.contains("CrCl 52 mL/min"));
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(state->hasUnsavedWork());

    opening.onInsert(QStringLiteral("   "));
    EXPECT_EQ(edits, 1) << "a blank result changes nothing";

    session.reset();
    opening.onInsert(QStringLiteral("Clinical Scores:\n  Wells 3"));
    EXPECT_EQ(state->examinationToolResults().size(), 1) << "the workspace's session is gone";
}

} // namespace
