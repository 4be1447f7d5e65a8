// Print texts of the clinical sections: structured items first, the display text otherwise.
#include "services/clinical/history_text_builder.h"
#include "services/prescription/section_print_texts.h"
#include "utils/chief_complaint_duration.h"

#include <gtest/gtest.h>

using namespace orvanta;
namespace pt = orvanta::section_print_texts;

namespace {

ClinicalData withComplaint(const QVariantMap &item)
{
    ClinicalData c;
    c.chiefComplaintData = ClinicalEntryList{item};
    return c;
}

TEST(SectionPrintTexts, ChiefComplaints)
{
    struct Case
    {
        const char *what;
        QVariantMap item;
        QStringList lines;
    };
    const QVariantMap threeDays{{"durationNumber", "3"}, {"durationUnit", "days"}, {"durationTags", "long"}};
    const Case cases[] = {
        {"a number carries the duration; its tags do not print",
         {{"name", "Fever"}, {"symptomDetail", threeDays}},
         {"Fever — 3 Day(s)"}},
        {"without a number the tags print as a list",
         {{"name", "Cough"}, {"symptomDetail", QVariantMap{{"durationTags", QVariantList{"weeks", "", QVariant()}}}}},
         {"Cough", "  • Duration: weeks"}},
        {"an indefinite unit",
         {{"name", "Pain"}, {"symptomDetail", QVariantMap{{"durationUnit", "indefinite"}}}},
         {"Pain — Indefinite period"}},
        {"a note line repeating the duration is dropped when the header has it",
         {{"name", "Fever"}, {"symptomDetail", threeDays}, {"note", "Duration: 3 days\nHigh grade"}},
         {"Fever — 3 Day(s)", "  • High grade"}},
        {"severity",
         {{"name", "Headache"}, {"symptomDetail", QVariantMap{{"severity", 7}}}},
         {"Headache", "  • Severity: 7/10"}},
        {"no name, nothing at all", {{"name", ""}, {"note", "orphan"}}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pt::chiefComplaints(withComplaint(c.item)), c.lines) << c.what;

    ClinicalData text;
    text.chiefComplaint = "• Fever\n\n- Cough ১ সপ্তাহ";
    EXPECT_EQ(pt::chiefComplaints(text), (QStringList{"Fever", "Cough ১ সপ্তাহ"}));
}

TEST(SectionPrintTexts, DiagnosesInvestigationsAndEnquiry)
{
    ClinicalData c;
    c.diagnosisData = QList<DiagnosisEntry>{
        {{"name", "Dengue"}, {"code", "1D20"}, {"printWithCode", "true"}, {"timeValue", "3"}, {"timeUnit", "days"}},
        {{"name", "Asthma"}, {"code", ""}, {"printWithCode", "true"}, {"note", "mild"}},
        {{"name", "HTN"}, {"code", "BA00"}, {"printWithCode", "1"}},
        {{"name", " "}}};
    EXPECT_EQ(pt::diagnoses(c), (QStringList{"Dengue (1D20) - 3 days", "Asthma - mild", "HTN"}));

    c.investigationData = ClinicalEntryList{{{"name", "CBC"}, {"note", "fasting"}, {"value", "Hb 11"}},
                                            {{"name", "Lipid"}, {"note", "n"}, {"value", "{\"ldl\":3}"}}};
    EXPECT_EQ(pt::investigations(c), (QStringList{"CBC - fasting · Hb 11", "Lipid - n"}));

    c.systemicEnquiryData = ClinicalEntryList{{{"name", "No cough"}, {"note", "2 wk"}}, {{"name", "No fever"}}};
    EXPECT_EQ(pt::systemicEnquiry(c), (QStringList{"No cough (2 wk)", "No fever"}));
}

TEST(SectionPrintTexts, ExaminationHeadingsKeysAndLooseLines)
{
    const auto parsed = pt::examination("General:\n  • Pale\n  - Anicteric: yes\nBP: 120/80 mmHg\nLoose line");
    const QList<QPair<QString, QString>> expected{
        {"General", "Pale\nAnicteric: yes"}, {"BP", "120/80 mmHg"}, {"Custom Examination", "Loose line"}};
    EXPECT_EQ(parsed, expected);
}

TEST(SectionPrintTexts, OperationNotePreview)
{
    ClinicalData c;
    c.historyData = ClinicalEntryList{
        {{"name", "Appendicectomy"},
         {"value", "2019"},
         {"details", QVariantMap{{"ot_procedure", "Lap appendicectomy"}}}},
        {{"name", "Blank"}, {"details", QVariantMap{{"ot_procedure", " "}}}},
        {{"name", "Hidden"}, {"excludeFromPrint", true}, {"details", QVariantMap{{"ot_procedure", "CS"}}}},
        {{"name", "DM"}, {"forField", "general"}}};
    EXPECT_EQ(pt::otNoteSectionPreview(c), "• Appendicectomy — 2019\n• Hidden");
}

TEST(ChiefComplaintDuration, UnitLabels)
{
    using namespace chief_complaint_duration;
    EXPECT_EQ(unitLabel(""), "Day(s)");
    EXPECT_EQ(unitLabel(" Hrs "), "Hr(s)");
    EXPECT_EQ(unitLabel("weeks"), "Wk(s)");
    EXPECT_EQ(unitLabel("mo"), "Mo(s)");
    EXPECT_EQ(unitLabel("insidious"), "Insidious onset");
    EXPECT_EQ(formatInlineSummary(" after travel ", " 2 ", "yr"), "2 Yr(s) — after travel");
    EXPECT_EQ(formatInlineSummary("", "", "days"), "");
}

// Records what it was asked to build; lines are "name/value".
struct RecordingHistoryBuilder : HistoryTextBuilder
{
    mutable QList<QPair<QStringList, Options>> asked;
    QString buildHistoryText(const ClinicalEntryList &items, Options options) const override
    {
        QStringList names;
        for (const auto &i : items)
            names.append(i.value("name").toString());
        asked.append({names, options});
        return names.join(",");
    }
    QString renderHistoryLine(const ClinicalEntry &item, bool forPrint) const override
    {
        return item.value("name").toString() + "/" + item.value("value").toString() + (forPrint ? "" : " (screen)");
    }
};

TEST(SectionPrintTexts, HistoryAndComorbiditiesFollowTheComorbidityPlacement)
{
    ClinicalData c;
    c.historyData = ClinicalEntryList{{{"name", "Asthma"}, {"forField", "general"}},
                                      {{"name", "Smoker"}, {"forField", "personal"}}};
    RecordingHistoryBuilder b;

    // Inside the history: everything prints there, no comorbidity section.
    EXPECT_EQ(pt::history(c, b, true, false), QString("Asthma,Smoker"));
    EXPECT_TRUE(b.asked.last().second.forPrint);
    EXPECT_TRUE(b.asked.last().second.grouping);
    EXPECT_FALSE(b.asked.last().second.excludeGeneral);
    EXPECT_EQ(pt::comorbidities(c, b, true, false), std::nullopt);

    // Standalone: the general items go to the comorbidity section.
    pt::history(c, b, false, true);
    EXPECT_TRUE(b.asked.last().second.excludeGeneral);
    EXPECT_FALSE(b.asked.last().second.grouping);
    EXPECT_EQ(pt::comorbidities(c, b, true, true), QString("Asthma"));
    EXPECT_TRUE(b.asked.last().second.generalOnly);

    // The comorbidity data wins over the history's general items, each marked general.
    c.comorbiditiesData = ClinicalEntryList{{{"name", "CKD"}}};
    EXPECT_EQ(pt::comorbidityItems(c).value(0).value("forField").toString(), "general");
    EXPECT_EQ(pt::comorbidities(c, b, true, true), QString("CKD"));

    // Nothing to print is none.
    EXPECT_EQ(pt::history(ClinicalData{}, b, true, false), std::nullopt);
}

TEST(SectionPrintTexts, OperationNotesPrintUnlessBlankOrExcluded)
{
    ClinicalData c;
    c.historyData = ClinicalEntryList{
        {{"name", "Appendicectomy"},
         {"value", "2019"},
         {"details", QVariantMap{{"ot_procedure", "Lap. appendicectomy"}}}},
        {{"name", "Blank"}, {"details", QVariantMap{{"ot_procedure", "  "}}}},
        {{"name", "Hidden"}, {"excludeFromPrint", true}, {"details", QVariantMap{{"ot_procedure", "Hernia repair"}}}},
        {{"name", "Asthma"}, {"forField", "general"}}};
    RecordingHistoryBuilder b;
    EXPECT_EQ(pt::otNotes(c, b), QStringList{"Appendicectomy/2019"});
    // The preview still lists the excluded note.
    EXPECT_EQ(pt::otNoteSectionPreview(c), "• Appendicectomy — 2019\n• Hidden");
}

} // namespace
