// The history's printed wording: one line per item in its group's format, the menstrual and
// obstetric summaries, and the block as bullets, grouped under titles when asked.
#include "services/clinical/history_line_formatter.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QVariantMap m(std::initializer_list<std::pair<QString, QVariant>> pairs)
{
    QVariantMap out;
    for (const auto &[k, v] : pairs)
        out.insert(k, v);
    return out;
}

// Option lists and condition details as the clinical catalogues would give them.
HistoryLineFormatter withCatalogues()
{
    return HistoryLineFormatter({.historyOptions =
                                     [](const QString &section) {
                                         if (section == "menstrualHistory" || section == "obstetricHistory")
                                             return QStringList{"Not applicable", "Regular cycle"};
                                         if (section == "familyHistory")
                                             return QStringList{"Diabetes"};
                                         return QStringList{};
                                     },
                                 .conditionSegments =
                                     [](const QString &name, const QString &, const QVariantMap &details) {
                                         HistoryLineFormatter::ConditionSegments s;
                                         if (name == "Diabetes Mellitus") {
                                             s.segments = QStringList{details.value("treatment").toString()};
                                             s.year = details.value("year").toString();
                                         }
                                         return s;
                                     }});
}

TEST(HistoryLineFormatter, EachGroupPrintsInItsOwnWording)
{
    const auto f = withCatalogues();
    const struct
    {
        const char *label;
        QVariantMap item;
        bool forPrint;
        QString expected;
    } cases[] = {
        {"drug allergy: name alone, details not printed",
         m({{"name", "Penicillin"},
            {"category", "drug_allergy"},
            {"note", "rash"},
            {"details", m({{"alg_reaction", "Hives"}})}}),
         true, "[Allergy] Penicillin\n  rash"},
        {"operation note with its details",
         m({{"name", "Appendicectomy"},
            {"value", "2019"},
            {"details",
             m({{"ot_procedure", "Appendicectomy"},
                {"ot_surgeon", "Dr. Alam"},
                {"ot_findings", ""},
                {"ot_discharge", "Stable"}})}}),
         true, "Appendicectomy \u2014 2019\n  Surgeon: Dr. Alam\n  Condition: Stable"},
        {"drug history medicine",
         m({{"name", "Metformin 500"},
            {"details", m({{"generic", "metformin"}, {"form", "Tab"}, {"frequency", "1+0+1"}})}}),
         true, "Metformin 500 \u2014 Tab, 1+0+1"},
        {"empty obstetric card drops its note",
         m({{"name", "x"}, {"note", "n"}, {"details", m({{"gyn_marker", true}})}}), true, "Gynae summary recorded"},
        {"empty menstrual card", m({{"name", "x"}, {"details", m({{"mens_marker", true}})}}), true,
         "Menstrual summary recorded"},
        {"allergy, confirmed certainty not printed",
         m({{"name", "Dust"},
            {"forField", "allergy"},
            {"details", m({{"alg_reaction", "Sneezing"}, {"alg_severity", "Mild"}, {"alg_certainty", "Confirmed"}})}}),
         true, "Dust \u2014 Sneezing (Mild)"},
        {"allergy, other certainty in brackets",
         m({{"name", "Dust"}, {"forField", "allergy"}, {"details", m({{"alg_certainty", "Suspected"}})}}), true,
         "Dust [Suspected]"},
        {"travel",
         m({{"name", "Abroad"},
            {"forField", "travel"},
            {"details", m({{"trv_place", "Jeddah"}, {"trv_return", "2 weeks ago"}})}}),
         true, "Abroad \u2014 Jeddah, returned 2 weeks ago"},
        {"oncologic, end date alone",
         m({{"name", "Chemo"},
            {"forField", "oncologic"},
            {"details", m({{"onc_site", "Breast"}, {"onc_end", "2024"}})}}),
         true, "Chemo \u2014 Breast (2024)"},
        {"oncologic, both dates",
         m({{"name", "Chemo"},
            {"forField", "oncologic"},
            {"details", m({{"onc_start", "2023"}, {"onc_end", "2024"}})}}),
         true, "Chemo (2023 \u2013 2024)"},
        {"sexual",
         m({{"name", "Sexual"}, {"forField", "sexual"}, {"details", m({{"sex_partners", "1"}, {"sex_sti", "none"}})}}),
         true, "Sexual \u2014 partners: 1, STI: none"},
        {"sexual without details: general format", m({{"name", "Sexual"}, {"forField", "sexual"}, {"value", "active"}}),
         true, "Sexual: active"},
        {"occupational: tags, placeholders left out, note inline",
         m({{"name", "Construction"},
            {"forField", "occupational"},
            {"value", "Mason"},
            {"duration", "5 years"},
            {"category", "Select Category"},
            {"severity", "High"},
            {"ppeCompliance", "Select Compliance"},
            {"region", "Dhaka"},
            {"isMigrantWorker", true},
            {"note", "dust"}}),
         true, "Construction - Mason 5 years [severity: High, Dhaka, migrant worker] (dust)"},
        {"condition for print: status, year, segments, code",
         m({{"name", "Diabetes Mellitus"},
            {"forField", "general"},
            {"duration", "5 years"},
            {"status", "Controlled"},
            {"icdCode", "5A11"},
            {"details", m({{"treatment", "on insulin"}, {"year", "2019"}})}}),
         true, "Diabetes Mellitus: 5 years, on insulin \u2014 Controlled in 2019 [ICD-11: 5A11]"},
        {"condition on screen: no code", m({{"name", "Asthma"}, {"icdCode", "CA23"}, {"note", "since childhood"}}),
         false, "Asthma\n  since childhood"},
        {"family relation", m({{"name", "Diabetes"}, {"details", m({{"relationship", "Mother"}})}}), true,
         "Diabetes (Mother)"},
        {"values are not trimmed", m({{"name", "Asthma"}, {"value", " "}}), true, "Asthma:  "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(f.renderHistoryLine(c.item, c.forPrint), c.expected);
    }
}

TEST(HistoryLineFormatter, GroupsComeFromTheFieldThenTheName)
{
    const auto f = withCatalogues();
    const struct
    {
        QVariantMap item;
        const char *group;
    } cases[] = {
        {m({{"name", "PCOS"}}), "general"}, // the condition table before the obstetric list
        {m({{"name", "Not applicable"}}), "menstrual"},
        {m({{"name", "Smoking: Current"}}), "personal"},
        {m({{"name", ":Smoking"}}), "other"},
        {m({{"name", "Hypertension"}, {"forField", "neg_cardio"}}), "negative"},
        {m({{"name", "Hypertension"}, {"forField", "cardio"}}), "general"}, // not a group key: the name decides
        {m({{"name", "Appendix"}, {"forField", "otNotes"}}), "otNotes"},
        {m({{"name", "Diabetes"}}), "family"},
        {m({{"name", "Something else"}}), "other"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(f.inferHistoryGroup(c.item), c.group) << c.item.value("name").toString().toStdString();
    EXPECT_EQ(HistoryLineFormatter().inferHistoryGroup(m({{"name", "Diabetes"}})), "other")
        << "without the catalogue's lists a name is not guessed";
}

TEST(HistoryLineFormatter, CardSummaries)
{
    EXPECT_EQ(HistoryLineFormatter::renderMenstrualSummary(m({{"mens_status", "Regular"},
                                                              {"mens_cycle", "28 days"},
                                                              {"mens_flow", "normal"},
                                                              {"mens_lmp", "01/03/2026"},
                                                              {"mens_symptoms", "cramps; bloating"},
                                                              {"mens_menarcheAge", "12"}})),
              "Regular, 28 days, flow normal \u00B7 LMP 01/03/2026 \u00B7 cramps, bloating \u00B7 menarche 12 Year(s)");
    EXPECT_EQ(HistoryLineFormatter::renderMenstrualSummary(
                  m({{"mens_notApplicable", "true"}, {"mens_menopause", "Menopause at 50"}})),
              "Not applicable \u00B7 Menopause at 50");
    EXPECT_EQ(HistoryLineFormatter::renderGynaeSummary(m({{"gyn_marriedFor", "10"},
                                                          {"gyn_gravida", "3"},
                                                          {"gyn_para", "2"},
                                                          {"gyn_nvd", "1"},
                                                          {"gyn_lscs", "1"},
                                                          {"gyn_lastChildAge", "4"},
                                                          {"gyn_lastChildUnit", "Month(s)"},
                                                          {"gyn_conditions", "PIH; GDM"},
                                                          {"gyn_contraception", "OCP"}})),
              "Married 10 Year(s) \u00B7 G3 P2 \u00B7 NVD 1, LSCS 1 \u00B7 last child 4 Month(s) \u00B7 PIH, GDM "
              "\u00B7 contraception: OCP");
    EXPECT_EQ(HistoryLineFormatter::renderGynaeSummary({}), "");
    EXPECT_EQ(
        HistoryLineFormatter().renderHistoryLine(
            m({{"name", "x"}, {"note", "see notes"}, {"details", m({{"gyn_marker", true}, {"gyn_para", "1"}})}}), true),
        "P1\n  see notes");
}

TEST(HistoryLineFormatter, TheBlockAsBulletsOrUnderTitles)
{
    const HistoryLineFormatter f;
    const QVariantMap hypertension = m({{"name", "Hypertension"}, {"forField", "general"}});
    const QVariantMap asthma = m({{"name", "Asthma"}, {"forField", "general"}});
    const QVariantMap smoking = m({{"name", "Smoking: Current"}});
    const QVariantMap hidden = m({{"name", "Alcohol: Past"}, {"excludeFromPrint", true}});
    const QVariantMap otNote = m({{"name", "Hernia repair"}, {"details", m({{"ot_procedure", "Hernia repair"}})}});
    using O = HistoryTextBuilder::Options;
    const struct
    {
        const char *label;
        ClinicalEntryList items;
        O options;
        QString expected;
    } cases[] = {
        {"grouped",
         {smoking, hypertension, asthma},
         O{.forPrint = true, .grouping = true},
         "Past Medical History:\n\u2022 Hypertension\n\u2022 Asthma\nPersonal History:\n\u2022 Smoking: Current"},
        {"grouped but one group: no title",
         {hypertension, asthma},
         O{.forPrint = true, .grouping = true},
         "\u2022 Hypertension\n\u2022 Asthma"},
        {"not grouped: item order",
         {smoking, hypertension},
         O{.forPrint = true, .grouping = false},
         "\u2022 Smoking: Current\n\u2022 Hypertension"},
        {"excluded from print, operation notes never", {hidden, otNote, asthma}, O{.forPrint = true}, "\u2022 Asthma"},
        {"on screen the excluded item shows", {hidden, otNote}, O{.forPrint = false}, "\u2022 Alcohol: Past"},
        {"general items left to the comorbidities",
         {hypertension, smoking},
         O{.forPrint = true, .excludeGeneral = true},
         "\u2022 Smoking: Current"},
        {"general items alone",
         {hypertension, smoking},
         O{.forPrint = true, .generalOnly = true},
         "\u2022 Hypertension"},
        {"nothing left", {otNote, hidden}, O{.forPrint = true}, ""},
        {"no items", {}, O{}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(f.buildHistoryText(c.items, c.options), c.expected);
    }
}

} // namespace
