#include "models/ai/clinical_recommendation.h"

#include "models/json_error.h"

#include <gtest/gtest.h>

using namespace orvanta::clinical_recommendation;
using orvanta::FormatError;

namespace {

// The summary tells which object the reader picked.
std::optional<QString> summaryOf(const QString &reply)
{
    const auto rec = ClinicalRecommendation::tryParse(reply);
    return rec ? rec->summary : std::optional<QString>(QStringLiteral("<nothing>"));
}

QString errorOf(const QString &reply)
{
    try {
        ClinicalRecommendation::parse(reply);
    } catch (const FormatError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

DrugRecommendation monitoredDrug()
{
    DrugRecommendation d;
    d.generic = QStringLiteral("Metformin");
    d.monitoring.append(MonitoringParameter{QStringLiteral("HbA1c"), QStringLiteral("3 months"), {}, {}});
    return d;
}

// Meets every count of the depth gate with the given summary.
ClinicalRecommendation deepEnough(const QString &summary)
{
    ClinicalRecommendation r;
    r.summary = summary;
    for (int i = 0; i < 3; ++i) {
        r.recommendedActions.append(RecommendedAction{});
        r.patientEducation.append(PatientEducationPoint{});
    }
    r.drugs.append(monitoredDrug());
    r.investigations = {InvestigationRecommendation{}, InvestigationRecommendation{}};
    r.references.append(GuidelineReference{});
    return r;
}

} // namespace

TEST(ClinicalRecommendationReply, FindsTheAnswerInsideTheReply)
{
    struct Case
    {
        const char *name;
        QString reply;
        std::optional<QString> summary;  // "<nothing>" when no recommendation comes out
    };
    const QString nothing = QStringLiteral("<nothing>");
    const Case cases[] = {
        {"bare object", R"({"summary": "a"})", QStringLiteral("a")},
        {"prose then json fence", "Here is the plan:\n```json\n{\"summary\": \"b\"}\n```\nHope it helps.",
         QStringLiteral("b")},
        {"untagged fence", "```\n{\"summary\": \"c\"}\n```", QStringLiteral("c")},
        {"first fence is prose, second holds the object",
         "```\nnot json\n```\nthen\n```json\n{\"summary\": \"d\"}\n```", QStringLiteral("d")},
        {"upper-case JSON tag falls through to the brace scan", "```JSON\n{\"summary\": \"e\"}\n```",
         QStringLiteral("e")},
        {"closing brace inside a string", R"(Answer: {"summary": "x } y", "drugs": []} and more words)",
         QStringLiteral("x } y")},
        {"escaped quote inside a string", R"(Answer: {"summary": "say \"}\" twice"} end)",
         QStringLiteral("say \"}\" twice")},
        {"trailing commas in objects and lists",
         "```json\n{\"summary\": \"f\", \"drugs\": [{\"generic\": \"g\",},],}\n```", QStringLiteral("f")},
        {"comma inside a string is kept", R"({"summary": "a,}"})", QStringLiteral("a,}")},
        {"surrounding white space", "\n\n  {\"summary\": \"h\"}  \n", QStringLiteral("h")},
        {"object then prose when the reply starts with a brace", R"({"summary": "i"} thanks)", nothing},
        {"no brace at all", "I cannot help with that.", nothing},
        {"unclosed object", R"(Sure: {"summary": "j")", nothing},
        {"empty reply", "", nothing},
        {"invalid JSON inside a fence", "```json\n{summary: k}\n```", nothing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(summaryOf(c.reply), c.summary) << c.name;
}

TEST(ClinicalRecommendationReply, RefusesGarbageWithAClearError)
{
    struct Case
    {
        QString reply;
        const char *error;
    };
    const Case cases[] = {
        {"I cannot help with that.", "ClinicalRecommendation.parse: no JSON object found in the reply"},
        {"{\"summary\": ", "ClinicalRecommendation.parse: invalid JSON ("},
        {R"({"summary": "a"} and prose)", "ClinicalRecommendation.parse: invalid JSON ("},
        {R"({"confidence": "high"})", "ClinicalRecommendation.fromJson: \"confidence\" must be a number"},
        {R"({"summary": 3})", "ClinicalRecommendation.fromJson: \"summary\" must be text"},
        {R"({"red_flags": [{"symptom": "chest pain", "action": 1}]})", "RedFlag.fromJson: \"action\" must be text"},
        {R"({"references": [{"guideline": "ADA", "year": "2024"}]})",
         "GuidelineReference.fromJson: \"year\" must be a number"},
        {R"({"drugs": [{"generic": "x", "renal_adjustment": false}]})",
         "DrugRecommendation.fromJson: \"renal_adjustment\" must be text"},
        {R"({"drugs": [{"titration": [{"week": "one"}]}]})", "TitrationStep.fromJson: \"week\" must be a number"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(errorOf(c.reply).startsWith(QString::fromUtf8(c.error))) << errorOf(c.reply).toStdString();
        EXPECT_FALSE(ClinicalRecommendation::tryParse(c.reply)) << c.reply.toStdString();
    }
}

TEST(ClinicalRecommendationReader, ReadsEveryRecordWithItsDefaults)
{
    const auto rec = ClinicalRecommendation::tryParse(R"({
      "summary": "s", "confidence": 1, "source": "model",
      "differentials": [{"condition": "T2DM", "supporting": ["a", 1, null, "b"]}, "skip me", 3],
      "recommended_actions": [{"action": "start", "order": 2.9}, {"action": "next"}],
      "drugs": [{"generic": "Metformin", "brand_options": ["Comet", 5, null, "Glucomin"],
                 "strength": "500 mg", "duration": {"value": "3", "reason": null},
                 "titration": [{"week": 1.8, "dose": "500 mg"}, {"dose": "1 g"}],
                 "monitoring": [{"parameter": "HbA1c", "frequency": "3 months"}],
                 "max_daily_dose": null, "cost_bdt_estimate": "120"}],
      "investigations": [{"name": "HbA1c", "loinc": "4548-4"}],
      "follow_up": {"first_visit_days": 14, "what_to_assess": 7, "targets": {"a": 1}},
      "red_flags": [{"symptom": "vomiting"}],
      "patient_education": [{"topic": "diet"}],
      "references": [{"guideline": "ADA", "year": 2024}],
      "unknown_key": {"anything": true}
    })");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->confidence, 1.0);
    EXPECT_EQ(rec->source, QStringLiteral("model"));

    ASSERT_EQ(rec->differentials.size(), 1);
    EXPECT_EQ(rec->differentials[0].likelihood, QStringLiteral("moderate"));
    EXPECT_EQ(rec->differentials[0].supporting, (QStringList{"a", "b"}));
    EXPECT_TRUE(rec->differentials[0].against.isEmpty());

    ASSERT_EQ(rec->recommendedActions.size(), 2);
    EXPECT_EQ(rec->recommendedActions[0].order, 2);
    EXPECT_EQ(rec->recommendedActions[1].order, 1);
    EXPECT_EQ(rec->recommendedActions[1].urgency, QStringLiteral("this_visit"));
    EXPECT_FALSE(rec->recommendedActions[1].rationale);

    ASSERT_EQ(rec->drugs.size(), 1);
    const DrugRecommendation &d = rec->drugs[0];
    EXPECT_EQ(d.brandOptions, (QStringList{"Comet", "Glucomin"}));
    ASSERT_TRUE(d.duration);
    EXPECT_EQ(d.duration->unit, QStringLiteral("days"));
    ASSERT_EQ(d.titration.size(), 2);
    EXPECT_EQ(d.titration[0].week, 1);
    EXPECT_FALSE(d.titration[1].week);
    EXPECT_EQ(d.monitoring.size(), 1);
    EXPECT_FALSE(d.route);

    EXPECT_EQ(rec->investigations[0].urgency, QStringLiteral("this_visit"));
    ASSERT_TRUE(rec->followUp);
    EXPECT_EQ(rec->followUp->firstVisitDays, 14);
    EXPECT_FALSE(rec->followUp->subsequentInterval);
    EXPECT_EQ(rec->redFlags[0].urgency, QStringLiteral("24h"));
    EXPECT_EQ(rec->patientEducation[0].keyMessage, QString());
    EXPECT_EQ(rec->references[0].year, 2024);
}

TEST(ClinicalRecommendationReader, WrongShapedListsAndObjectsAreDroppedNotFatal)
{
    const auto rec = ClinicalRecommendation::tryParse(
        R"({"summary": "s", "drugs": "none", "differentials": {"a": 1}, "follow_up": "soon",
            "investigations": [{"name": "CBC"}], "red_flags": null})");
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->drugs.isEmpty());
    EXPECT_TRUE(rec->differentials.isEmpty());
    EXPECT_FALSE(rec->followUp);
    EXPECT_EQ(rec->investigations.size(), 1);
    EXPECT_FALSE(rec->confidence);

    const auto durationText = ClinicalRecommendation::tryParse(R"({"drugs": [{"generic": "x", "duration": "5 days"}]})");
    ASSERT_TRUE(durationText);
    EXPECT_FALSE(durationText->drugs[0].duration);
}

TEST(ClinicalRecommendation, EmptinessAndSourceCopy)
{
    ClinicalRecommendation onlyContext;
    onlyContext.differentials.append(Differential{});
    onlyContext.redFlags.append(RedFlag{});
    onlyContext.followUp = FollowUpPlan{};
    EXPECT_TRUE(onlyContext.isEmpty());

    ClinicalRecommendation emptySummary;
    emptySummary.summary = QStringLiteral("");
    EXPECT_FALSE(emptySummary.isEmpty());

    ClinicalRecommendation withDrug;
    withDrug.drugs.append(DrugRecommendation{});
    EXPECT_FALSE(withDrug.isEmpty());

    const ClinicalRecommendation original = deepEnough(QStringLiteral("summary"));
    const ClinicalRecommendation cached = original.copyWithSource(QStringLiteral("cache"));
    EXPECT_EQ(cached.source, QStringLiteral("cache"));
    EXPECT_FALSE(original.source);
    EXPECT_EQ(cached.summary, original.summary);
    EXPECT_EQ(cached.drugs.size(), 1);
    EXPECT_EQ(cached.references.size(), 1);
}

TEST(ClinicalRecommendation, ManagementDepthGate)
{
    const QString s29 = QString(29, u'x');
    const QString s30 = QString(30, u'x');
    EXPECT_FALSE(ClinicalRecommendation::passesManagementDepth(std::nullopt));
    EXPECT_FALSE(ClinicalRecommendation::passesManagementDepth(deepEnough(s29)));
    EXPECT_FALSE(ClinicalRecommendation::passesManagementDepth(deepEnough(QStringLiteral("   ") + s29 + "\n")));
    EXPECT_TRUE(ClinicalRecommendation::passesManagementDepth(deepEnough(s30)));

    struct Cut
    {
        const char *name;
        void (*apply)(ClinicalRecommendation &);
    };
    const Cut cuts[] = {
        {"two actions", [](ClinicalRecommendation &r) { r.recommendedActions.removeLast(); }},
        {"no drug", [](ClinicalRecommendation &r) { r.drugs.clear(); }},
        {"two education points", [](ClinicalRecommendation &r) { r.patientEducation.removeLast(); }},
        {"one investigation", [](ClinicalRecommendation &r) { r.investigations.removeLast(); }},
        {"no reference", [](ClinicalRecommendation &r) { r.references.clear(); }},
        {"no drug is monitored",
         [](ClinicalRecommendation &r) {
             r.drugs[0].monitoring.clear();
             r.drugs.append(DrugRecommendation{});
         }},
    };
    for (const Cut &c : cuts) {
        ClinicalRecommendation r = deepEnough(s30);
        c.apply(r);
        EXPECT_FALSE(ClinicalRecommendation::passesManagementDepth(r)) << c.name;
    }

    // One monitored drug among several is enough.
    ClinicalRecommendation several = deepEnough(s30);
    several.drugs.prepend(DrugRecommendation{});
    EXPECT_TRUE(ClinicalRecommendation::passesManagementDepth(several));
}

TEST(DrugRecommendation, DisplayNameAndInsertionText)
{
    DrugRecommendation d;
    d.generic = QStringLiteral("Amlodipine");
    EXPECT_EQ(d.displayName(), QStringLiteral("Amlodipine"));
    d.strength = QStringLiteral("");
    EXPECT_EQ(d.displayName(), QStringLiteral("Amlodipine "));
    d.strength = QStringLiteral("5 mg");
    EXPECT_EQ(d.displayName(), QStringLiteral("Amlodipine 5 mg"));

    d.route = QStringLiteral("oral");
    d.frequency = QStringLiteral("once daily");
    d.duration = DrugDuration{QStringLiteral("4"), QStringLiteral("weeks")};
    d.terminationCriteria = {QStringLiteral("BP < 130/80"), QStringLiteral("ankle oedema")};
    d.brandOptions = {QStringLiteral("Amdocal")};
    d.monitoring.append(MonitoringParameter{});
    EXPECT_EQ(d.toInsertText(), QStringLiteral("**Amlodipine 5 mg**\nRoute: oral\nFrequency: once daily\n"
                                               "Duration: 4 weeks\nStop when: BP < 130/80; ankle oedema"));

    DrugRecommendation t;
    t.generic = QStringLiteral("Sertraline");
    t.dosageForm = QStringLiteral("");
    t.dosePerAdmin = QStringLiteral("25 mg");
    t.titration = {TitrationStep{1, QStringLiteral("25 mg"), {}}, TitrationStep{{}, QStringLiteral("50 mg"), {}}};
    EXPECT_EQ(t.toInsertText(),
              QStringLiteral("**Sertraline**\nForm: \nDose: 25 mg\nTitration:\n  Week 1: 25 mg\n  Week ?: 50 mg"));

    // The last line's trailing space goes with the final trim.
    DrugRecommendation trailing;
    trailing.generic = QStringLiteral("X");
    trailing.frequency = QStringLiteral("");
    EXPECT_EQ(trailing.toInsertText(), QStringLiteral("**X**\nFrequency:"));
}
