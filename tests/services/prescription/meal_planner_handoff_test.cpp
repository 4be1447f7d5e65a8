// What the meal planner opens with, and what it writes back into the prescription.
#include "services/prescription/meal_planner_handoff.h"
#include "services/prescription/prescription_workspace_state.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvanta;

namespace {

struct Workspace
{
    PrescriptionWorkspaceState state{{.meaningfulContent = [](const QJsonObject &) { return true; }}};
    std::shared_ptr<SavedPatient> stored;
    int edits = 0;

    Workspace()
    {
        state.setPatientInfo(PrescriptionPatientInfo("Rahim", "60 Y", "Male", "2026-03-05", "P1"));
        state.markSaved();
        QObject::connect(&state, &PrescriptionWorkspaceState::edited, [this] { ++edits; });
    }
    MealPlannerHandoff::Deps deps()
    {
        return {state, [this] { return std::shared_ptr<const SavedPatient>(stored); }};
    }
};

TEST(MealPlannerHandoffTest, ContextIsGatheredWhenThePanelOpens)
{
    Workspace w;
    w.stored = std::make_shared<SavedPatient>("1001", "Rahim", QDateTime(QDate(2026, 1, 1), QTime()), true);
    w.stored->weight = 0.0;
    w.stored->height = 168.4;
    ClinicalData c;
    c.examinationData
        = ClinicalEntry{{"examination", QVariantMap{{"weight", "70"}, {"height", "5.8"}, {"heightUnit", "ft"}}}};
    c.investigationData = ClinicalEntryList{{{"name", "CBC"}}, {{"name", "S. Creatinine"}}};
    c.pastReportData = {{{"name", "Serum Creatinine"}, {"value", "1.8 mg/dL"}}};
    c.diagnosisData = QList<DiagnosisEntry>{{{"name", "CKD stage 3"}}, {{"en", "no name"}}};
    w.state.setClinicalData(c);
    Medicine drug;
    drug.name = "Losectil";
    drug.genericName = "Omeprazole";
    w.state.setMedicines({drug, Medicine::note("n1")});

    MealPlannerHandoff handoff(w.deps());
    const auto in = handoff.inputs();
    EXPECT_EQ(in.patientName, "Rahim");
    EXPECT_EQ(in.patientId, "P1");
    EXPECT_EQ(in.weightKg, "70.0") << "a stored weight of 0 gives way to the examination record";
    EXPECT_EQ(in.heightCm, "168") << "the stored height wins, rounded";
    EXPECT_EQ(in.serumCreatinine, "1.8") << "the ordered test has no value; the past report has";
    EXPECT_EQ(in.medicationNames, (QStringList{"Losectil", "Omeprazole"}));
    EXPECT_EQ(in.diagnosisNames, QStringList{"CKD stage 3"});

    w.stored.reset();
    w.state.editClinicalData("investigation", [](ClinicalData &d) {
        d.investigationData = ClinicalEntryList{{{"name", "KFT"}, {"values", QVariantMap{{"creatinine", 2.0}}}}};
        d.pastReportData.clear();
    });
    const auto later = handoff.inputs();
    EXPECT_EQ(later.heightCm, "173") << "5 ft 8 in, read afresh";
    EXPECT_EQ(later.serumCreatinine, "2.0");
}

TEST(MealPlannerHandoffTest, AdviceAndVitalsComeBackAsEdits)
{
    Workspace w;
    w.state.setAdvice({"Drink water"});
    w.edits = 0;
    MealPlannerHandoff handoff(w.deps());
    const auto in = handoff.inputs();

    in.addToAdvice("Drink water");
    EXPECT_EQ(w.edits, 0) << "already there";
    in.addToAdvice("Low salt diet");
    EXPECT_EQ(w.state.adviceLines(), (QStringList{"Drink water", "Low salt diet"}));
    EXPECT_EQ(w.edits, 1);

    in.vitalsChanged(0.0, std::nullopt);
    EXPECT_EQ(w.edits, 1) << "nothing above 0";
    in.vitalsChanged(72.0, 170.0);
    const auto exam = w.state.clinicalData().examinationData->value("examination").toMap();
    EXPECT_EQ(exam["weight"], "72.0");
    EXPECT_EQ(exam["height"], "170.0");
    EXPECT_EQ(exam["heightUnit"], "cm");
    EXPECT_EQ(w.edits, 2);
    in.vitalsChanged(72.0, 170.0);
    EXPECT_EQ(w.edits, 2) << "the same values again";
}

TEST(MealPlannerHandoffTest, LateCallsForAnotherPatientOrAClosedWorkspaceAreDropped)
{
    Workspace w;
    auto handoff = std::make_unique<MealPlannerHandoff>(w.deps());
    const auto in = handoff->inputs();
    w.state.setPatientInfo(PrescriptionPatientInfo("Karima", "30 Y", "Female", "2026-03-05", "P2"));
    in.addToAdvice("Low salt diet");
    in.vitalsChanged(55.0, 150.0);
    EXPECT_TRUE(w.state.adviceLines().isEmpty());
    EXPECT_FALSE(w.state.clinicalData().examinationData);

    const auto again = handoff->inputs();
    handoff.reset();
    again.addToAdvice("Low salt diet");
    EXPECT_TRUE(w.state.adviceLines().isEmpty());
}

} // namespace
