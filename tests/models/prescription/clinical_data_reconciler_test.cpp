#include "models/prescription/clinical_data_reconciler.h"

#include <gtest/gtest.h>

using namespace orvanta;
using R = ClinicalDataReconciler;

TEST(ClinicalDataReconciler, DiagnosisEntriesFromTextOnlyWhenNoneAreStored)
{
    const QList<R::TextEntry> stored = {{{"name", "Kept"}}};
    EXPECT_EQ(R::reconcileDiagnosis("Malaria", stored), stored);
    EXPECT_FALSE(R::reconcileDiagnosis("  • ", std::nullopt));

    const auto rebuilt = R::reconcileDiagnosis("• malaria\n· T2DM, Odd thing", QList<R::TextEntry>{});
    ASSERT_TRUE(rebuilt);
    ASSERT_EQ(rebuilt->size(), 3);
    EXPECT_EQ(rebuilt->at(0).value("name"), "Malaria");  // same name ignoring case
    EXPECT_EQ(rebuilt->at(0).value("code"), "B54");
    EXPECT_EQ(rebuilt->at(1).value("code"), "E11");  // the abbreviation in parentheses
    EXPECT_EQ(rebuilt->at(2), (R::TextEntry{{"name", "Odd thing"}, {"code", ""}, {"note", ""}, {"query", "false"},
                                            {"timeValue", ""}, {"timeUnit", "Days"}}));
}

TEST(ClinicalDataReconciler, InvestigationItemsKeepTheTextAfterAMatchedName)
{
    const auto rebuilt = R::reconcileInvestigation("CBC: fasting, Serum Creat, X-ray hand", std::nullopt);
    ASSERT_TRUE(rebuilt);
    ASSERT_EQ(rebuilt->size(), 3);
    EXPECT_EQ(rebuilt->at(0).value("name"), "Complete Blood Count (CBC)");
    EXPECT_EQ(rebuilt->at(0).value("note"), "fasting");
    EXPECT_EQ(rebuilt->at(1).value("loincCode"), "2160-0");  // prefix of a catalogue name
    EXPECT_EQ(rebuilt->at(2).value("name"), "X-ray hand");
    EXPECT_EQ(rebuilt->at(2).value("loincCode"), "");
}

TEST(ClinicalDataReconciler, ChiefComplaintsDeduplicatedAndPreviewed)
{
    const R::Entries entries = {{{"name", "Fever (SNOMED: 386661006)"}, {"duration", "3 days"}},
                                {{"name", " fever "}},
                                {{"note", "no name"}},
                                {{"name", "Cough"}}};
    const auto unique = R::deduplicateChiefComplaints(entries);
    ASSERT_TRUE(unique);
    ASSERT_EQ(unique->size(), 2);
    EXPECT_EQ(R::formatChiefComplaintPreview(*unique).toStdString(), "• Fever — 3 days\n• Cough");
    EXPECT_FALSE(R::deduplicateChiefComplaints(R::Entries{{{"note", "x"}}}));
    EXPECT_EQ(R::deduplicateChiefComplaints(R::Entries{}), R::Entries{});
    EXPECT_EQ(R::formatChiefComplaintPreview({}), "");
}

TEST(ClinicalDataReconciler, ExaminationTextThatLooksLikeLeakedFields)
{
    const QVariantMap record = {{"preview", "  BP 120/80  "}};
    EXPECT_EQ(R::resolveExaminationDisplay("Pallor", record), "Pallor");
    EXPECT_EQ(R::resolveExaminationDisplay("", record), "BP 120/80");
    EXPECT_EQ(R::resolveExaminationDisplay("showBP idealBMI showPulse", record), "BP 120/80");
    EXPECT_EQ(R::resolveExaminationDisplay("{\"a\":1}", std::nullopt), "");
    EXPECT_EQ(R::resolveExaminationDisplay("showBP idealBMI", std::nullopt), "showBP idealBMI");
}
