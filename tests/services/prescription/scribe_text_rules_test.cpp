// The scribe's text rules as tables: line cleaning and labels, the duration grammar in English
// and Bangla, catalogue matching, and merging complaints and other sections into the clinical
// data without duplicates and without losing what the doctor typed.
#include "scribe_fixture_catalogue.h"

#include "services/prescription/scribe_section_inserter.h"
#include "services/prescription/scribe_text_rules.h"

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

TEST(ScribeTextRulesTest, LinesLoseBulletsNumberingAndSectionLabels)
{
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {"1. Cough", {"Cough"}},
        {"2) Fever\n\n  • Headache  ", {"Fever", "Headache"}},
        {"3 days of fever", {"days of fever"}},
        {"- Diagnosis: Dengue fever", {"Dengue fever"}},
        {"Chief complaint - chest pain", {"chest pain"}},
        {"PROVISIONAL DIAGNOSIS:  Viral fever", {"Viral fever"}},
        {"Negative: no vomiting", {"no vomiting"}},
        {"Onset: sudden", {"Onset: sudden"}},
        {"*\n  \n1.", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scribe_text::scribeLines(c.text), c.lines) << c.text.toStdString();
}

TEST(ScribeTextRulesTest, DurationGrammarInEnglishAndBangla)
{
    const struct
    {
        QString text;
        QString number; // empty: no duration
        QString unit;
        QString shown;
    } cases[] = {
        {"fever for 5 days", "5", "day", "Day(s)"},
        {"2 to 3 weeks", "2-3", "week", "Week(s)"},
        {"1-2 months", "1-2", "month", "Month(s)"},
        {"two or three days", "2-3", "day", "Day(s)"},
        {"Fifteen Minutes", "15", "minute", "Minute(s)"},
        {"since 6 hrs", "6", "hour", "Hour(s)"},
        {"for 1 year", "1", "year", "Year(s)"},
        {"thirteen days", "", "", ""},
        {"5days ago", "5", "day", "Day(s)"},
        {"৫ দিন ধরে জ্বর", "5", "day", "Day(s)"},
        {"২ থেকে ৩ সপ্তাহ", "2-3", "week", "Week(s)"},
        {"৩ মাস", "3", "month", "Month(s)"},
        {"১২ ঘণ্টা", "12", "hour", "Hour(s)"},
        {"১ বছর", "1", "year", "Year(s)"},
        {"৭ days", "7", "day", "Day(s)"},
        {"no duration here", "", "", ""},
        {"for 5 daysx", "", "", ""},
    };
    for (const auto &c : cases) {
        const auto d = scribe_text::parseDuration(c.text);
        if (c.number.isEmpty()) {
            EXPECT_FALSE(d) << c.text.toStdString();
            continue;
        }
        ASSERT_TRUE(d) << c.text.toStdString();
        EXPECT_EQ(d->number, c.number) << c.text.toStdString();
        EXPECT_EQ(d->unit, c.unit) << c.text.toStdString();
        EXPECT_EQ(d->displayUnit, c.shown) << c.text.toStdString();
    }
}

TEST(ScribeTextRulesTest, CatalogueMatchNeedsCloseNames)
{
    const QStringList names{"Chest pain", "Fever", "Pain in chest wall", "Abdominal pain"};
    const auto match = [&](const QString &q) {
        return scribe_text::bestMatch<QString>(q, names, [](const QString &s) { return s; }).value_or("—");
    };
    EXPECT_EQ(match(""), "—");
    EXPECT_EQ(match("  FEVER "), "Fever");
    EXPECT_EQ(match("chest"), "—") << "containment, but 5 of 10 letters is under 0.6";
    EXPECT_EQ(match("chest pains"), "Chest pain") << "containment of similar length lifts the score";
    EXPECT_EQ(match("pain chest"), "Chest pain") << "word order does not count";
    EXPECT_EQ(match("severe abdominal pain today"), "—");
}

TEST(ScribeTextRulesTest, DetailLinesFindTheirComplaint)
{
    FixtureClinicalCatalogue catalogue;
    const struct
    {
        QString line;
        bool detail;
        QString text;
        QString target;
    } cases[] = {
        {"Onset: sudden", true, "Onset: sudden", ""},
        {"Onset: sudden: Headache", true, "Onset: sudden", "Headache"},
        {"Character: high grade fever", true, "Fever description: high grade fever", "Fever"},
        {"Radiation - to the left arm with chest pain", true, "Radiation: to the left arm with chest pain",
         "Chest pain"},
        {"Duration: 3 days", true, "Duration: 3 days", ""},
        {"Mood: low", false, "", ""},
        {"Fever", false, "", ""},
    };
    for (const auto &c : cases) {
        const auto d = scribe_text::parseDetailLine(c.line, &catalogue);
        ASSERT_EQ(d.has_value(), c.detail) << c.line.toStdString();
        if (!d)
            continue;
        EXPECT_EQ(d->line, c.text) << c.line.toStdString();
        EXPECT_EQ(d->target, c.target) << c.line.toStdString();
    }
    EXPECT_EQ(scribe_text::parseDetailLine("Character: high grade fever", nullptr)->target, "")
        << "without a catalogue nothing is resolved";
}

struct ComplaintRow
{
    QString name;
    QString value;
    QString duration;
    QString note;
};

std::vector<ComplaintRow> rows(const ClinicalData &c)
{
    std::vector<ComplaintRow> out;
    for (const auto &e : c.chiefComplaintData.value_or(ClinicalEntryList{}))
        out.push_back({e["name"].toString(), e["value"].toString(), e["duration"].toString(), e["note"].toString()});
    return out;
}

MATCHER_P4(Row, name, value, duration, note, "")
{
    return arg.name == name && arg.value == value && arg.duration == duration && arg.note == note;
}

TEST(ScribeChiefComplaintsTest, ComplaintsDurationsAndNotes)
{
    FixtureClinicalCatalogue catalogue;
    ScribeChiefComplaints complaints(&catalogue);
    const struct
    {
        QString text;
        std::vector<ComplaintRow> expected;
    } cases[] = {
        {"Fever for 3 days, cough and headache",
         {{"Fever", "3", "Day(s)", ""}, {"Cough", "", "", ""}, {"Headache", "", "", ""}}},
        {"Headache - 2 to 3 weeks", {{"Headache", "2-3", "Week(s)", ""}}},
        {"Headache - throbbing", {{"Headache", "", "", "throbbing"}}},
        {"pain since morning", {{"pain since morning", "", "", ""}}},
        {"Headache\nOnset: sudden", {{"Headache", "", "", "Onset: sudden"}}},
        {"Cough\nCharacter: high grade fever",
         {{"Cough", "", "", ""}, {"Fever", "", "", "Fever description: high grade fever"}}},
        {"pyrexia for ৫ দিন", {{"Fever", "5", "Day(s)", ""}}},
        {"1. cough\n2. COUGH\n3. Cough - dry\n4. cough - dry", {{"Cough", "", "", "dry"}}},
        {"Pins and needles", {{"Pins", "", "", ""}, {"needles", "", "", ""}}},
    };
    for (const auto &c : cases) {
        ClinicalData data;
        complaints.insert(data, c.text);
        const auto got = rows(data);
        ASSERT_EQ(got.size(), c.expected.size()) << c.text.toStdString();
        for (size_t i = 0; i < got.size(); ++i) {
            const auto &e = c.expected[i];
            EXPECT_THAT(got[i], Row(e.name, e.value, e.duration, e.note)) << c.text.toStdString() << " #" << i;
        }
    }
}

TEST(ScribeChiefComplaintsTest, ProtocolDetailAndASecondInsertion)
{
    FixtureClinicalCatalogue catalogue;
    ScribeChiefComplaints complaints(&catalogue);
    ClinicalData data;
    complaints.insert(data, "Fever for 3 days");
    auto fever = data.chiefComplaintData->at(0);
    const auto detail = fever["symptomDetail"].toMap();
    EXPECT_EQ(detail["symptomId"], "cc_fever");
    EXPECT_EQ(detail["symptomBn"], "জ্বর");
    EXPECT_EQ(detail["snomedCtId"], "386661006");
    EXPECT_EQ(detail["durationNumber"], "3");
    EXPECT_EQ(detail["durationUnit"], "day");
    EXPECT_EQ(data.chiefComplaint, "• Fever - 3 Day(s)");

    // Again, with a new duration and a repeated detail line: one Fever, the newer duration, no
    // stale duration line in its note, the note line once.
    complaints.insert(data, "Fever for 5 days\nOnset: sudden\nOnset: sudden");
    complaints.insert(data, "fever\nOnset: Sudden");
    ASSERT_EQ(data.chiefComplaintData->size(), 1);
    fever = data.chiefComplaintData->at(0);
    EXPECT_EQ(fever["value"], "5");
    EXPECT_EQ(fever["note"], "Onset: sudden");
    EXPECT_EQ(fever["symptomDetail"].toMap()["durationNumber"], "5");
    EXPECT_EQ(data.chiefComplaint, "• Fever - 5 Day(s) (Onset: sudden)");
}

TEST(ScribeChiefComplaintsTest, WithoutACatalogueNothingIsInvented)
{
    ScribeChiefComplaints complaints(nullptr);
    ClinicalData data;
    complaints.insert(data, "pyrexia for 3 days");
    ASSERT_EQ(data.chiefComplaintData->size(), 1);
    EXPECT_EQ(data.chiefComplaintData->at(0)["name"], "pyrexia for 3 days");
    EXPECT_FALSE(data.chiefComplaintData->at(0).contains("symptomDetail"));
}

TEST(ScribeSectionInserterTest, TypedTextStaysAndOnlyNewLinesAreAppended)
{
    FixtureClinicalCatalogue catalogue;
    ScribeSectionInserter inserter({.catalogue = &catalogue});
    ClinicalData data;
    data.chiefComplaintData = ClinicalEntryList{{{"name", "Cough"}}};
    data.chiefComplaint = "• Cough\nWorse at night, after dust exposure";
    data.history = "Smoker 20 pack-years";
    data.diagnosis = "? Asthma";

    inserter.insert(data, "chiefComplaint", "Fever for 2 days, cough");
    inserter.insert(data, "history", "Hypertension\non metformin\nsexual: multiple partners");
    inserter.insert(data, "diagnosis", "differential: dengue fever\nDengue Fever");

    EXPECT_EQ(data.chiefComplaint, "• Cough\nWorse at night, after dust exposure\n• Fever - 2 Day(s)");
    EXPECT_EQ(data.history, "Smoker 20 pack-years\n• Hypertension\n• On Metformin\n• Multiple partners");
    const auto history = *data.historyData;
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[0]["forField"], "general");
    EXPECT_EQ(history[1]["forField"], "drug");
    EXPECT_EQ(history[2]["excludeFromPrint"], true);
    EXPECT_EQ(data.diagnosis, "? Asthma\nDengue fever (1D20)");
    ASSERT_EQ(data.diagnosisData->size(), 1);
    EXPECT_EQ(data.diagnosisData->at(0)["query"], "true");
    EXPECT_EQ(data.diagnosisData->at(0)["printWithCode"], "true");

    // Untouched text is still rebuilt from the items.
    ClinicalData fresh;
    inserter.insert(fresh, "history", "Bronchial asthma");
    inserter.insert(fresh, "history", "Hypertension\nbronchial ASTHMA");
    EXPECT_EQ(fresh.history, "• Bronchial Asthma\n• Hypertension");
}

TEST(ScribeSectionInserterTest, HistoryDurationLinesGoToTheComplaints)
{
    FixtureClinicalCatalogue catalogue;
    ScribeSectionInserter inserter({.catalogue = &catalogue});
    ClinicalData data;
    inserter.insert(data, "history", "Duration: 5 days");
    EXPECT_FALSE(data.chiefComplaintData) << "no complaint to attach to: dropped";
    EXPECT_TRUE(data.historyData->isEmpty());

    inserter.insert(data, "chiefComplaint", "Cough, Fever");
    inserter.insert(data, "history", "Duration: 5 days\nDuration: 2 weeks: Cough");
    EXPECT_EQ(data.chiefComplaintData->at(0)["value"], "2");
    EXPECT_EQ(data.chiefComplaintData->at(0)["duration"], "Week(s)");
    EXPECT_EQ(data.chiefComplaintData->at(1)["value"], "5");
}

TEST(ScribeSectionInserterTest, EnquiryExaminationAndInvestigations)
{
    FixtureClinicalCatalogue catalogue;
    FixtureInvestigationCatalogue tests;
    const QDateTime at(QDate(2026, 3, 14), QTime(10, 30));
    ScribeSectionInserter inserter({.catalogue = &catalogue, .investigations = &tests, .clock = [at] { return at; }});
    ClinicalData data;

    inserter.insert(data, "systemicEnquiry", "No cough, no fever and no chest pain\nno fever");
    ASSERT_EQ(data.systemicEnquiryData->size(), 3);
    EXPECT_EQ(data.systemicEnquiryData->at(2)["name"], "No chest pain");
    EXPECT_EQ(data.systemicEnquiryData->at(2)["system"], "Cardiovascular System (CVS)");

    inserter.insert(data, "investigation", "LOINC 2345-7: glucose\nCBC\nserum creatinine\nCr\nGlucose");
    ASSERT_EQ(data.investigationData->size(), 3);
    EXPECT_EQ(data.investigationData->at(0)["name"], "Glucose");
    EXPECT_EQ(data.investigationData->at(0)["loincCode"], "2345-7");
    EXPECT_EQ(data.investigationData->at(1)["name"], "CBC") << "no close name: as written";
    EXPECT_EQ(data.investigationData->at(2)["category"], "Biochemistry");
    EXPECT_EQ(data.investigationData->at(2)["date"], at.toString(Qt::ISODate));

    // Examination: the doctor's text and a tool block stay; the findings block is replaced.
    data.examination = "BP 120/80\n\nClinical Scores:\n• CURB-65: 1";
    inserter.insert(data, "examination", "Pallor present\nNo oedema");
    inserter.insert(data, "examination", "pallor PRESENT\nChest clear");
    const QString exam = QString(data.examination).remove(QChar(0x200B));
    EXPECT_EQ(exam, "BP 120/80\n\nPallor present\nNo oedema\nChest clear\n\nClinical Scores:\n• CURB-65: 1");
    EXPECT_EQ(data.examinationData->value("examination").toMap()["custom_exam"],
              "Pallor present\nNo oedema\nChest clear");
}

} // namespace

namespace {

class FixtureRouter : public ScribeEntityRouter
{
public:
    QString historyTypeFor(const QString &category) const override
    {
        return category == "drug_history" ? QStringLiteral("drugHistory") : QString();
    }
    std::optional<ScribeExamRoute> examRouteFor(const QString &phrase) const override
    {
        if (phrase.toLower().contains("liver"))
            return ScribeExamRoute{"Gastrointestinal System", "", "Liver"};
        return std::nullopt;
    }
};

TEST(ScribeSectionInserterTest, StructuredFieldsFollowTheEntityRouter)
{
    FixtureClinicalCatalogue catalogue;
    FixtureRouter router;
    const QList<ScribeField> fields{{"history", "Drug", "Metformin 500 mg", " DRUG_HISTORY ", ""},
                                    {"history", "", "Asthma since childhood", "other", ""},
                                    {"examination", "Abdomen", "Liver palpable 2 cm", "", ""},
                                    {"examination", "Chest", "clear", "", ""},
                                    {"chiefComplaint", "", "Fever for 2 days", "", ""}};
    for (const bool routed : {true, false}) {
        ScribeSectionInserter inserter({.catalogue = &catalogue, .router = routed ? &router : nullptr});
        ClinicalData data;
        ASSERT_TRUE(inserter.insertStructured(data, fields));
        const auto history = *data.historyData;
        ASSERT_EQ(history.size(), 2);
        EXPECT_EQ(history[0]["forField"], routed ? "drug" : "general") << routed;
        EXPECT_EQ(history[0]["name"], routed ? "Metformin 500 mg" : "Drug: Metformin 500 mg") << routed;
        const QString exam = QString(data.examination).remove(QChar(0x200B));
        EXPECT_EQ(exam, routed ? "Gastrointestinal System — Liver: Liver palpable 2 cm\nChest: clear"
                               : "Abdomen: Liver palpable 2 cm\nChest: clear")
            << routed;
        EXPECT_EQ(data.chiefComplaintData->at(0)["value"], "2");
    }
    ScribeSectionInserter inserter({});
    ClinicalData untouched;
    EXPECT_FALSE(inserter.insertStructured(untouched, {}));
}

} // namespace
