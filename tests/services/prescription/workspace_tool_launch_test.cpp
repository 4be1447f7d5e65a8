// The checks before a document or tool opens, what it is handed, and what comes back.
#include "services/prescription/prescription_workspace_state.h"
#include "services/prescription/workspace_tool_launch.h"

#include <gtest/gtest.h>

using namespace orvanta;
namespace wtl = orvanta::workspace_tool_launch;

namespace {

TEST(WorkspaceToolLaunchTest, DocumentsRefuseUntilTheyHaveWhatTheyNeed)
{
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return false; }});
    state.setPatientInfo(PrescriptionPatientInfo("Rahim", "40 Y", "Male", "2026-03-05", ""));
    EXPECT_EQ(wtl::certificateRefusal(state, "Dr. Karim"), wtl::kCertificateNeedsPatient);
    EXPECT_EQ(wtl::summaryRefusal(state), wtl::kSummaryNeedsId);
    EXPECT_EQ(wtl::handoutRefusal(state), wtl::kHandoutNeedsContent);
    state.setPatientInfo(PrescriptionPatientInfo("Rahim", "40 Y", "Male", "2026-03-05", "P1"));
    EXPECT_EQ(wtl::certificateRefusal(state, "  "), wtl::kCertificateNeedsDoctor);
    EXPECT_FALSE(wtl::certificateRefusal(state, "Dr. Karim"));
    EXPECT_FALSE(wtl::summaryRefusal(state));
    state.setMedicines({Medicine::note("n1")});
    EXPECT_FALSE(wtl::handoutRefusal(state)) << "one instruction line is enough";

    ClinicalData c;
    c.diagnosisData = QList<DiagnosisEntry>{{{"en", "Typhoid fever"}}, {{"name", "  "}}};
    EXPECT_EQ(wtl::certificateDiagnosis(c), "Typhoid fever");
    c.diagnosis = QString(241, 'x');
    EXPECT_EQ(wtl::certificateDiagnosis(c), QString(237, 'x') + "...");
    EXPECT_EQ(wtl::handoutDate(QDateTime(QDate(2026, 3, 5), QTime(9, 0))), "05 Mar 2026");
}

TEST(WorkspaceToolLaunchTest, ConditionsForTheInteractionEngine)
{
    const struct
    {
        QString examination, history, diagnosis;
        QStringList derived;
    } cases[] = {
        {"G2P1, 28 weeks", "", "", {"Pregnancy"}},
        {"", "গর্ভবতী", "", {"Pregnancy"}},
        {"", "Breastfeeding", "CKD stage 3", {"Lactation", "CKD"}},
        {"", "", "Alcoholic cirrhosis", {"Hepatic Impairment"}},
        {"BP 120/80", "Hypertension", "Migraine", {}},
    };
    for (const auto &t : cases) {
        ClinicalData c;
        c.examination = t.examination;
        c.history = t.history;
        c.diagnosis = t.diagnosis;
        EXPECT_EQ(wtl::derivedConditions(c), t.derived) << t.examination.toStdString() << t.diagnosis.toStdString();
    }
    Medicine brandOnly;
    brandOnly.name = "Napa";
    Medicine generic;
    generic.name = "Losectil";
    generic.genericName = "Omeprazole";
    Medicine heading = Medicine::note("n1");
    heading.name = "খাবার পরে";
    EXPECT_EQ(wtl::interactionDrugNames({brandOnly, heading, generic}), (QStringList{"Napa", "Omeprazole"}))
        << "an instruction line is no drug";

    ClinicalData c;
    c.examination = "G2P1";
    c.diagnosis = "CKD";
    EXPECT_EQ(wtl::interactionConditions({"Pregnancy (2nd trimester)"}, c),
              (QStringList{"Pregnancy (2nd trimester)", "CKD"}));
}

TEST(WorkspaceToolLaunchTest, SummaryAppliedBackAppends)
{
    ClinicalData c;
    c.chiefComplaint = "Fever  ";
    wtl::applySummary(c, "Night sweats", "", "Review CBC", {{{"name", "CBC"}, {"value", ""}}});
    EXPECT_EQ(c.chiefComplaint, "Fever\nNight sweats");
    EXPECT_EQ(c.examination, "Notes: Review CBC");
    ASSERT_EQ(c.investigationData->size(), 1);
    EXPECT_EQ(c.investigationData->at(0)["note"], "pending");
    EXPECT_FALSE(c.investigationData->at(0).contains("value"));
}

TEST(WorkspaceToolLaunchTest, MealPlannerContextAndWriteBack)
{
    ClinicalData c;
    c.examinationData
        = ClinicalEntry{{"examination", QVariantMap{{"weight", "70"}, {"height", "5.8"}, {"heightUnit", "ft"}}}};
    EXPECT_EQ(wtl::mealPlannerWeight(0.0, c), "70.0");
    EXPECT_EQ(wtl::mealPlannerHeight(std::nullopt, c), "173") << "5 ft 8 in";
    ClinicalData text;
    text.examination = "General: weight: 68.5 kg, Height: 300 cm";
    EXPECT_EQ(wtl::mealPlannerWeight(std::nullopt, text), "68.5");
    EXPECT_EQ(wtl::mealPlannerHeight(std::nullopt, text), "") << "300 cm is outside 30..250";
    EXPECT_EQ(wtl::mealPlannerHeight(300.0, text), "300") << "the stored record is used as stored";
    EXPECT_EQ(wtl::mealPlannerWeight(std::nullopt, ClinicalData{}), "");
    ClinicalData pounds;
    pounds.examinationData = ClinicalEntry{{"examination", QVariantMap{{"weight", "150"}, {"weightUnit", "lbs"}}}};
    EXPECT_EQ(wtl::mealPlannerWeight(std::nullopt, pounds).left(5), "68.03") << "150 lbs, not 150 kg";

    Medicine combined;
    combined.name = "Combo";
    combined.genericName = "A + B";
    Medicine part;
    part.name = "Part A";
    combined.combinedMedicines = {part};
    EXPECT_EQ(wtl::mealPlannerMedicationNames({Medicine::note("n"), combined}),
              (QStringList{"Combo", "A + B", "Part A"}));
    ClinicalData dx;
    dx.diagnosis = "• Type 2 diabetes\n- CKD stage 3\n";
    EXPECT_EQ(wtl::mealPlannerDiagnosisNames(dx), (QStringList{"Type 2 diabetes", "CKD stage 3"}));

    ClinicalData v;
    v.examinationData = ClinicalEntry{{"examination", QVariantMap{{"weight", "72"}}}};
    EXPECT_TRUE(wtl::writeBackVitals(v, 72.0, std::nullopt)) << "72 and 72.0 differ as texts";
    EXPECT_FALSE(wtl::writeBackVitals(v, 72.0, std::nullopt));
    EXPECT_FALSE(wtl::writeBackVitals(v, 0.0, std::nullopt));
    EXPECT_TRUE(wtl::writeBackVitals(v, std::nullopt, 170.0));
    EXPECT_EQ(v.examinationData->value("examination").toMap()["heightUnit"], "cm");

    ClinicalData units;
    units.examinationData = ClinicalEntry{
        {"examination",
         QVariantMap{{"weight", "72.0"}, {"weightUnit", "lbs"}, {"height", "5.8"}, {"heightUnit", "ft"}}}};
    EXPECT_TRUE(wtl::writeBackVitals(units, 72.0, std::nullopt)) << "72.0 lbs is not 72.0 kg";
    EXPECT_EQ(units.examinationData->value("examination").toMap()["weightUnit"], "kg");
    EXPECT_FALSE(wtl::writeBackVitals(units, 72.0, std::nullopt));
    units.examinationData = ClinicalEntry{{"examination", QVariantMap{{"height", "170.0"}, {"heightUnit", "ft"}}}};
    EXPECT_TRUE(wtl::writeBackVitals(units, std::nullopt, 170.0)) << "170.0 ft is not 170.0 cm";
}

} // namespace

#include "services/prescription/interaction_patient_context.h"

namespace {

TEST(WorkspaceToolLaunchTest, InteractionPatientIsKeptUntilItsKeyChanges)
{
    auto stored = std::make_shared<SavedPatient>("1001", "Rahim", QDateTime(QDate(2026, 1, 1), QTime()), true);
    stored->chronicConditions = QStringList{"Hypertension"};
    int lookups = 0;
    InteractionPatientContext context({.storedPatient = [&] {
        ++lookups;
        return std::shared_ptr<const SavedPatient>(stored);
    }});
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return false; }});
    state.setPatientInfo(PrescriptionPatientInfo("Rahim", "30 Y", "Female", "2026-03-05", "P1"));

    const auto plain = context.forState(state);
    EXPECT_EQ(plain.get(), stored.get()) << "nothing derived: the record itself";
    EXPECT_EQ(context.forState(state).get(), plain.get());
    EXPECT_EQ(lookups, 1) << "an unchanged key costs one comparison";

    state.updateClinicalText("examination", "G2P1, 28 weeks");
    const auto pregnant = context.forState(state);
    EXPECT_EQ(lookups, 2);
    ASSERT_NE(pregnant.get(), stored.get());
    EXPECT_EQ(pregnant->chronicConditions, (QStringList{"Hypertension", "Pregnancy"}));
    EXPECT_EQ(stored->chronicConditions, QStringList{"Hypertension"}) << "the stored record is not changed";

    InteractionPatientContext none({.storedPatient = [] { return std::shared_ptr<const SavedPatient>(); }});
    EXPECT_FALSE(none.forState(state));
}

} // namespace
