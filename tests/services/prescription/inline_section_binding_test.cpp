// Binding the inline section editors to the prescription: display texts per section, the
// history and comorbidity merges around the operation notes, keys, widths and closes.
#include "services/prescription/inline_section_binding.h"
#include "services/prescription/prescription_workspace_state.h"

#include <gtest/gtest.h>

using namespace orvanta;
namespace isb = orvanta::inline_section_binding;
using isb::LineFormat;

namespace {

TEST(InlineSectionBindingTest, DisplayTextPerSection)
{
    const ClinicalEntryList items{{{"name", "Fever"},
                                   {"value", "3"},
                                   {"note", "evening"},
                                   {"query", "true"},
                                   {"timeValue", "5"},
                                   {"timeUnit", "Days"}},
                                  {{"name", "Cough"}}};
    const struct
    {
        LineFormat format;
        QString text;
    } cases[] = {
        {LineFormat::complaint, "• Fever\n  evening\n• Cough"},
        {LineFormat::complaintItem, "• Fever - 3 (evening)\n• Cough"},
        {LineFormat::diagnosis, "• ? Fever  (5 days)\n  evening\n• Cough"},
        {LineFormat::investigation, "• Fever - evening\n• Cough"},
        {LineFormat::enquiry, "• Fever (evening)\n• Cough"},
        {LineFormat::riskFactor, "• Fever (evening)\n• Cough"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isb::displayText(items, c.format), c.text) << int(c.format);
    EXPECT_EQ(isb::displayText({}, LineFormat::complaint), "");
    EXPECT_EQ(isb::displayText({{{"name", ""}, {"note", "  "}}}, LineFormat::riskFactor), "");
}

TEST(InlineSectionBindingTest, KeysWidthsAndCloses)
{
    const ClinicalEntryList two{{{"name", "Fever"}}, {{"name", "Cough"}}};
    EXPECT_EQ(isb::complaintItemIndex("chiefComplaintItem:1", two), 1);
    EXPECT_FALSE(isb::complaintItemIndex("chiefComplaintItem:2", two));
    EXPECT_FALSE(isb::complaintItemIndex("chiefComplaintItem:x", two));
    EXPECT_FALSE(isb::complaintItemIndex("chiefComplaintItem:0", std::nullopt));
    EXPECT_TRUE(isb::wideFor(800));
    EXPECT_FALSE(isb::wideFor(520));
    EXPECT_EQ(isb::closeFor("followUp"), isb::Close::followUpOrReferral);
    EXPECT_EQ(isb::closeFor("referral"), isb::Close::followUpOrReferral);
    EXPECT_EQ(isb::closeFor("chiefComplaint"), isb::Close::chiefComplaint);
    EXPECT_EQ(isb::closeFor("diagnosis"), isb::Close::standard);
}

TEST(InlineSectionBindingTest, HistoryAndComorbidityMergesKeepTheOperationNotes)
{
    const QVariantMap ot{{"name", "Appendicectomy"}, {"details", QVariantMap{{"ot_procedure", "Appendicectomy"}}}};
    const ClinicalEntryList current{
        {{"name", "Hypertension"}, {"forField", "general"}}, {{"name", "Smoker"}, {"forField", "personal"}}, ot};
    const ClinicalEntryList returned{{{"name", "Penicillin allergy"}, {"forField", "allergy"}}};
    auto names = [](const ClinicalEntryList &l) {
        QStringList n;
        for (const auto &m : l)
            n.append(m["name"].toString());
        return n;
    };
    EXPECT_EQ(names(isb::historyMerge(returned, current, true)),
              (QStringList{"Penicillin allergy", "Hypertension", "Appendicectomy"}));
    EXPECT_EQ(names(isb::historyMerge(returned, current, false)),
              (QStringList{"Penicillin allergy", "Appendicectomy"}));

    ClinicalData c;
    c.historyData = current;
    isb::comorbidityMerge(c, {});
    EXPECT_EQ(names(*c.historyData), (QStringList{"Smoker", "Appendicectomy"}));
    EXPECT_FALSE(c.comorbiditiesData);
    EXPECT_EQ(c.comorbidities, "");
    isb::comorbidityMerge(c, {{{"name", " Diabetes "}}, {{"text", "Asthma"}}});
    EXPECT_EQ(c.comorbidities, "Diabetes\nAsthma");
}

TEST(InlineSectionBindingTest, ApplyWritesItemsAndText)
{
    PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return false; }});
    EXPECT_TRUE(isb::applyItems(state, "diagnosis", {{{"name", "Dengue fever"}, {"query", "true"}}}));
    EXPECT_EQ(state.clinicalData().diagnosis, "• ? Dengue fever");
    EXPECT_EQ(state.clinicalData().diagnosisData->at(0).value("query"), "true");
    EXPECT_FALSE(isb::applyItems(state, "reports", {}));
}

// The tests a chosen plan needs join the investigations once; what is ordered already, typed
// text included, stays as it is.
TEST(InlineSectionBindingTest, PlanTestsJoinTheInvestigationsOnlyWhenMissing)
{
    const ClinicalEntryList cbcAndCreatinine{{{"name", "CBC"}, {"value", "High"}, {"note", "fasting"}},
                                             {{"name", "Serum Creatinine"}}};
    const struct
    {
        const char *what;
        std::optional<ClinicalEntryList> items;
        QString text;
        QStringList tests;
        QStringList added, present;
        QString textAfter;
    } cases[] = {
        {"case and spacing ignored, blanks and repeats dropped",
         cbcAndCreatinine,
         "typed",
         {"cbc", "X-ray chest", " serum  creatinine", "", "X-Ray  Chest"},
         {"X-ray chest"},
         {"cbc", "serum  creatinine"},
         "• CBC - High (fasting)\n• Serum Creatinine\n• X-ray chest"},
        {"all ordered: nothing changes",
         cbcAndCreatinine,
         "• CBC typed by hand",
         {"CBC", "SerumCreatinine"},
         {},
         {"CBC", "SerumCreatinine"},
         "• CBC typed by hand"},
        {"no items: the typed lines count and stay",
         std::nullopt,
         "• ECG\n  Lipid profile\n",
         {"ecg", "HbA1c"},
         {"HbA1c"},
         {"ecg"},
         "• ECG\n• Lipid profile\n• HbA1c"},
        {"no tests", cbcAndCreatinine, "typed", {}, {}, {}, "typed"},
    };
    for (const auto &c : cases) {
        PrescriptionWorkspaceState state({.meaningfulContent = [](const QJsonObject &) { return false; }});
        ClinicalData seed;
        seed.investigationData = c.items;
        seed.investigation = c.text;
        state.setClinicalData(seed);
        int edits = 0;
        QObject::connect(&state, &PrescriptionWorkspaceState::clinicalDataChanged, [&](const QString &key) {
            EXPECT_EQ(key, "investigation") << c.what;
            ++edits;
        });
        const auto result = isb::addPlanTests(state, c.tests);
        EXPECT_EQ(result.added, c.added) << c.what;
        EXPECT_EQ(result.alreadyPresent, c.present) << c.what;
        EXPECT_EQ(state.clinicalData().investigation, c.textAfter) << c.what;
        EXPECT_EQ(edits, c.added.isEmpty() ? 0 : 1) << c.what;
        if (c.added.isEmpty())
            EXPECT_EQ(state.clinicalData().investigationData, c.items) << c.what;
    }
    EXPECT_EQ(isb::planText({"Laparoscopic cholecystectomy", "Pre-op fasting"}),
              "• Laparoscopic cholecystectomy\n• Pre-op fasting");
    EXPECT_EQ(isb::planText({}), "");
}

} // namespace
