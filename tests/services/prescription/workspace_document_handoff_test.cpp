// What each clinical document drawer is opened with, and what the clinical summary writes back.
#include "services/clinical/patient_document_context.h"
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_document_handoff.h"
#include "services/prescription/workspace_tool_launch.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvanta;

namespace {

struct Workspace
{
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    std::shared_ptr<UserModel> doctor = std::make_shared<UserModel>();
    bool bangla = true;

    Workspace()
    {
        doctor->name = "Dr. Karim";
        doctor->registrationNumber = "A-1234";
        state.setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "40 Y", "", "2026-03-05", " P1 "));
        state.markSaved();
    }
    WorkspaceDocumentHandoff::Deps deps()
    {
        return {.state = state,
                .doctor = [this] { return std::shared_ptr<const UserModel>(doctor); },
                .banglaTyping = [this] { return bangla; },
                .clock = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); }};
    }
};

TEST(WorkspaceDocumentHandoffTest, SeedsCarryThePrescriptionAsItIsNow)
{
    Workspace w;
    ClinicalData c;
    c.diagnosisData = QList<DiagnosisEntry>{{{"en", "Typhoid fever"}}};
    c.examination = "Chest clear";
    c.examinationData = ClinicalEntry{{"examination", QVariantMap{{"bpSystolic", "120"}, {"bpDiastolic", "80"}}}};
    w.state.setClinicalData(c);
    w.state.setAdvice({"Rest"});
    WorkspaceDocumentHandoff handoff(w.deps());

    const auto cert = handoff.certificate();
    ASSERT_TRUE(cert.seed);
    EXPECT_EQ(cert.seed->patientId, "P1");
    EXPECT_EQ(cert.seed->age, "40 Y");
    EXPECT_FALSE(cert.seed->gender) << "an unknown sex is none, not a default";
    EXPECT_EQ(cert.seed->doctorRegistration, "A-1234");
    EXPECT_FALSE(cert.seed->doctorAddress);
    EXPECT_EQ(cert.seed->diagnosis, "Typhoid fever");
    EXPECT_TRUE(cert.seed->bangla);
    EXPECT_EQ(cert.seed->vitals.value("bp"), "120/80");

    const auto handout = handoff.handout();
    ASSERT_TRUE(handout.seed) << "a structured diagnosis is enough";
    EXPECT_EQ(handout.seed->dateText, "05 Mar 2026");
    EXPECT_EQ(handout.seed->advice, QStringList{"Rest"});
    EXPECT_EQ(handout.seed->doctorName, "Dr. Karim");

    const auto summary = handoff.summary();
    ASSERT_TRUE(summary.seed);
    EXPECT_EQ(summary.seed->liveTexts.value("liveExamination"), "Chest clear");
    EXPECT_EQ(summary.seed->liveTexts.size(), 5);

    w.doctor.reset();
    EXPECT_EQ(handoff.certificate().refusal, workspace_tool_launch::kCertificateNeedsDoctor);
    EXPECT_FALSE(handoff.handout().refusal) << "a handout without a doctor carries an empty name";
}

TEST(WorkspaceDocumentHandoffTest, SummaryWritesBackAsAnEditOfThePatientItWasOpenedFor)
{
    Workspace w;
    w.state.updateClinicalText("chiefComplaint", "Fever");
    w.state.markSaved();
    int edits = 0;
    QObject::connect(&w.state, &PrescriptionWorkspaceState::edited, [&edits] { ++edits; });
    auto handoff = std::make_unique<WorkspaceDocumentHandoff>(w.deps());
    const auto seed = *handoff->summary().seed;

    seed.apply({});
    EXPECT_EQ(edits, 0) << "nothing to apply";
    seed.apply({.extraSymptoms = "Night sweats",
                .newFindings = "",
                .notes = "Review CBC",
                .pendingResults = {{{"name", "CBC"}, {"value", "pending lab"}}}});
    EXPECT_EQ(w.state.clinicalData().chiefComplaint, "Fever\nNight sweats");
    EXPECT_EQ(w.state.clinicalData().examination, "Notes: Review CBC");
    EXPECT_EQ(w.state.clinicalData().investigationData->at(0)["value"], "pending lab");
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(w.state.hasUnsavedWork()) << "leaving now must ask before the findings are lost";

    w.state.setPatientInfo(PrescriptionPatientInfo("Karima", "30 Y", "Female", "2026-03-05", "P2"));
    seed.apply({.extraSymptoms = "Cough", .newFindings = "", .notes = "", .pendingResults = {}});
    EXPECT_FALSE(w.state.clinicalData().chiefComplaint.contains("Cough"));
    handoff.reset();
    w.state.setPatientInfo(PrescriptionPatientInfo("Rahim Uddin", "40 Y", "", "2026-03-05", " P1 "));
    seed.apply({.extraSymptoms = "Cough", .newFindings = "", .notes = "", .pendingResults = {}});
    EXPECT_FALSE(w.state.clinicalData().chiefComplaint.contains("Cough")) << "the workspace's hand-off is gone";
}

TEST(WorkspaceDocumentHandoffTest, VitalsForDocuments)
{
    const struct
    {
        const char *why;
        QVariant examination;
        QMap<QString, QString> vitals;
    } cases[] = {
        {"no examination map", QVariant(QStringLiteral("BP 120/80")), {}},
        {"the editor's record",
         QVariantMap{{"weight", "70"},
                     {"weightUnit", "kg"},
                     {"height", "170"},
                     {"bpArm", "Left"},
                     {"bpSystolic", "130"},
                     {"bpDiastolic", "85"},
                     {"pulse", "72"},
                     {"pulseRhythm", "Regular"},
                     {"temperature", "99"},
                     {"temperatureUnit", "F"},
                     {"respiratoryRate", "18"},
                     {"oxygenSaturation", "97"}},
         {{"weight", "70 kg"},
          {"height", "170"},
          {"bp", "130/85"},
          {"pulse", "72 bpm"},
          {"temp", "99"},
          {"rr", "18 /min"},
          {"spo2", "97 %"}}},
        {"half a pressure and qualifiers only",
         QVariantMap{{"bpArm", "Left"}, {"bpSystolic", "120"}, {"pulseRhythm", "Irregular"}},
         {{"bp", "120"}}},
        {"a long remark is no reading",
         QVariantMap{{"A heart rate remark", "irregularly irregular, needs ECG"}, {"Heart rate", "88"}},
         {{"pulse", "88 bpm"}}},
    };
    for (const auto &t : cases) {
        ClinicalData c;
        c.examinationData = ClinicalEntry{{"examination", t.examination}};
        EXPECT_EQ(patient_document_context::extractVitals(c), t.vitals) << t.why;
    }
}

} // namespace
