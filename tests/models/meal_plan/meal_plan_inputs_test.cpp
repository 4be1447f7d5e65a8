#include "models/json_error.h"
#include "models/meal_plan/constraint_delta.h"
#include "models/meal_plan/meal_plan_inputs.h"
#include "models/meal_plan/meal_plan_json.h"
#include "models/meal_plan/nutrition_constraint_set.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QJsonObject parse(const char *text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    EXPECT_TRUE(doc.isObject()) << text;
    return doc.object();
}

} // namespace

TEST(MealPlanInputsTest, BlankTextAndMinimalObjectDefaults)
{
    for (const char *blank : {"", "  \n\t"}) {
        const MealPlanInputs in = MealPlanInputs::fromJsonString(QString::fromUtf8(blank));
        EXPECT_EQ(in.gender, "unknown");
        EXPECT_EQ(in.weight, 0);
        EXPECT_EQ(in.locale, "en");
    }
    const MealPlanInputs in = MealPlanInputs::fromJson(parse(R"({"weight": 60, "height": 165.5, "age": 40})"));
    EXPECT_EQ(in.weight, 60);
    EXPECT_EQ(in.height, 165.5);
    EXPECT_EQ(in.gender, "male");
    EXPECT_EQ(in.activityLevel, "sedentary");
    EXPECT_EQ(in.locale, "en");
    EXPECT_EQ(in.dietGoal, "maintain");
    EXPECT_FALSE(in.heGrade);
    EXPECT_TRUE(in.labOverrides.isEmpty());
}

TEST(MealPlanInputsTest, DefaultInputsWriteNullsAndLeaveOutTheTail)
{
    const QJsonObject out = MealPlanInputs().toJson();
    for (const char *key : {"creatinine", "heGrade", "pregnancyTrimester", "pediatricAgeMonths", "kind",
                            "targetWeightKg", "goalDurationWeeks"}) {
        ASSERT_TRUE(out.contains(key)) << key;
        EXPECT_TRUE(out.value(key).isNull()) << key;
    }
    for (const char *key : {"labOverrides", "suppressedModifierIds", "energyPolicyId", "weightBasis"})
        EXPECT_FALSE(out.contains(key)) << key;
    EXPECT_EQ(out.size(), 23);
}

TEST(MealPlanInputsTest, EveryFieldSurvivesTheJsonText)
{
    const QJsonObject in = parse(R"({
        "weight": 72.5, "height": 170, "age": 55, "gender": "female", "activityLevel": "light",
        "clinicalFlags": ["ckd_early", "dm_uncontrolled"], "creatinine": 1.8, "heGrade": 2,
        "onDialysis": true, "ramadan": true, "pregnant": true, "pregnancyTrimester": 3, "lactating": true,
        "pediatric": true, "pediatricAgeMonths": 30, "hypertensionHistory": true, "locale": "bn_BD",
        "kind": "oral", "dietGoal": "loss", "targetWeightKg": 65, "goalDurationWeeks": 12,
        "overrideReasons": ["family request"], "foodPreferences": ["fish"],
        "labOverrides": {"potassium": {"canonical": "potassium", "value": 5.9, "unit": "mmol/L",
                         "reason_en": "repeat test", "overridden_at": "2026-12-01T10:00:00.000Z",
                         "lifted_restriction": true}},
        "suppressedModifierIds": ["ckd.k_limit"], "energyPolicyId": "cndse.opdWard.msjActivity",
        "weightBasis": "adjbw"
    })");
    const MealPlanInputs inputs = MealPlanInputs::fromJson(in);
    EXPECT_EQ(inputs.heGrade, 2);
    EXPECT_EQ(inputs.labOverrides.value("potassium").value, 5.9);
    EXPECT_EQ(inputs.toJson(), in);
    EXPECT_EQ(MealPlanInputs::fromJsonString(inputs.toJsonString()).toJson(), in);
}

TEST(MealPlanInputsTest, ValuesOfTheWrongKindFailTheRead)
{
    const char *cases[] = {
        R"({"height": 1, "age": 1})",
        R"({"weight": null, "height": 1, "age": 1})",
        R"({"weight": "60", "height": 1, "age": 1})",
        R"({"weight": 1, "height": 1, "age": 1, "heGrade": 2.5})",
        R"({"weight": 1, "height": 1, "age": 1, "goalDurationWeeks": "4"})",
        R"({"weight": 1, "height": 1, "age": 1, "gender": 1})",
        R"({"weight": 1, "height": 1, "age": 1, "onDialysis": "yes"})",
        R"({"weight": 1, "height": 1, "age": 1, "clinicalFlags": [1]})",
        R"({"weight": 1, "height": 1, "age": 1, "creatinine": "1.2"})",
        R"({"weight": 1, "height": 1, "age": 1, "labOverrides": {"k": {"value": "5"}}})",
    };
    for (const char *json : cases)
        EXPECT_THROW(MealPlanInputs::fromJson(parse(json)), FormatError) << json;
    EXPECT_THROW(MealPlanInputs::fromJsonString("{broken"), FormatError);
    EXPECT_THROW(MealPlanInputs::fromJsonString("[1]"), FormatError);
    // A smart plan's own inputs object has no age.
    EXPECT_THROW(MealPlanInputs::fromJsonString(R"({"kind": "smart", "smart": true, "weight": 60, "height": 160})"),
                 FormatError);
}

TEST(MealPlanInputsTest, LabOverridesAreReadLeniently)
{
    const MealPlanInputs listed =
        MealPlanInputs::fromJson(parse(R"({"weight": 1, "height": 1, "age": 1, "labOverrides": [1]})"));
    EXPECT_TRUE(listed.labOverrides.isEmpty());
    const MealPlanInputs mixed = MealPlanInputs::fromJson(
        parse(R"({"weight": 1, "height": 1, "age": 1, "labOverrides": {"k": 5, "na": {"value": 130}}})"));
    ASSERT_EQ(mixed.labOverrides.size(), 1);
    EXPECT_EQ(mixed.labOverrides.value("na").value, 130);

    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const LabVisitOverride o = LabVisitOverride::fromJson(parse(R"({"canonical": "k", "unit": 7})"));
    const QDateTime at = QDateTime::fromString(o.overriddenAt, Qt::ISODateWithMs);
    EXPECT_TRUE(at.isValid()) << o.overriddenAt.toStdString();
    EXPECT_GE(at, before);
    EXPECT_EQ(o.unit, "7");
    const QJsonObject written = o.toJson();
    EXPECT_EQ(written.value("overridden_at").toString(), o.overriddenAt);
    EXPECT_EQ(LabVisitOverride::fromJson(written).overriddenAt, o.overriddenAt);
    QStringList keys = written.keys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"canonical", "overridden_at", "unit", "value"}));
}

TEST(ConstraintDeltaTest, RangesCeilingsRoundingAndEnums)
{
    const ConstraintDelta d = ConstraintDelta::fromJson(parse(R"({
        "carb_pct": 0.5, "fat_pct": {"min": 0.45, "max": "0.6"}, "protein_pct": "0.2",
        "protein_g_per_kg": {"preferred": 0.8}, "sodium_mg_max": "2000", "potassium_mg_max": 2500,
        "min_meals_per_day": 4.5, "energy_delta_kcal": -2.5, "texture": "soft", "route": "enteralBolus",
        "exclude_tags": ["high_gi", 3], "caution_tags": "x", "require_late_evening_snack": true,
        "vegetarian_only": "true"
    })"));
    ASSERT_TRUE(d.carbPct);
    EXPECT_EQ(d.carbPct->min, 0.5);
    EXPECT_EQ(d.carbPct->max, 0.5);
    EXPECT_EQ(d.carbPct->target, 0.5);
    ASSERT_TRUE(d.fatPct);
    EXPECT_EQ(d.fatPct->min, 0.45);
    EXPECT_EQ(d.fatPct->max, 0.6);
    EXPECT_FALSE(d.fatPct->target);
    EXPECT_FALSE(d.proteinPct);  // a text is no range
    ASSERT_TRUE(d.proteinGPerKg);
    EXPECT_FALSE(d.proteinGPerKg->min);
    EXPECT_EQ(d.proteinGPerKg->target, 0.8);
    EXPECT_FALSE(d.energyKcalPerKg);
    EXPECT_EQ(d.sodiumMgMax, 2000);
    EXPECT_EQ(d.potassiumMgMax, 2500);
    EXPECT_FALSE(d.phosphorusMgMax);
    EXPECT_EQ(d.minMealsPerDay, 5);
    EXPECT_EQ(d.energyDeltaKcal, -3);
    EXPECT_EQ(d.texture, TextureLevel::soft);
    EXPECT_EQ(d.route, FeedRoute::enteralBolus);
    EXPECT_EQ(d.excludeTags, QStringList({"high_gi", "3"}));
    EXPECT_TRUE(d.cautionTags.isEmpty());
    EXPECT_TRUE(d.requireLateEveningSnack);
    EXPECT_FALSE(d.vegetarianOnly);

    const ConstraintDelta wrongCase = ConstraintDelta::fromJson(parse(R"({"texture": "Soft", "route": 3})"));
    EXPECT_FALSE(wrongCase.texture);
    EXPECT_FALSE(wrongCase.route);
    EXPECT_FALSE(ConstraintDelta::fromJson(QJsonObject()).minMealsPerDay);
}

TEST(ConstraintDeltaTest, TextsThatAreNoNumbersFail)
{
    const char *cases[] = {R"({"sodium_mg_max": "low"})", R"({"energy_delta_kcal": "a lot"})",
                           R"({"min_meals_per_day": true})", R"({"fat_pct": {"max": "high"}})",
                           R"({"fluid_ml_max": [1]})"};
    for (const char *json : cases)
        EXPECT_THROW(ConstraintDelta::fromJson(parse(json)), FormatError) << json;
}

TEST(ConstraintNumberTest, FormatsWholeNumbersWithoutDecimals)
{
    const std::pair<double, const char *> cases[] = {{12.0, "12"}, {12.34, "12.3"}, {12.05, "12.1"},
                                                     {0.5, "0.5"},  {-3, "-3"},      {2000, "2000"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(meal_plan_json::formatConstraintNumber(value), text) << value;
}

TEST(NutritionConstraintSetTest, WritesTheSameTextForEqualSets)
{
    NutritionConstraintSet a;
    a.energyKcal = 1800;
    a.proteinG = 48.5;
    a.fluidMl = 1500;
    a.potassiumMgMax = 2000;
    a.texture = TextureLevel::soft;
    a.route = FeedRoute::enteralBolus;
    a.minMealsPerDay = 5;
    a.vegetarianOnly = true;
    a.carbShare = Bound::exactly(0.5);
    a.highlightCategories = {"pulse"};
    a.warnings = {"not written"};
    a.modifiers = {"ckd.k_limit"};
    a.ackReasons = {"CKD: potassium limit"};
    a.provenance = {ConstraintProvenance {.domain = "energy",
                                          .valueText = "1800 kcal",
                                          .source = ConstraintSource::base,
                                          .sourceId = "general",
                                          .humanEn = "Base profile"},
                    ConstraintProvenance {.domain = "potassium",
                                          .valueText = "2000 mg",
                                          .source = ConstraintSource::lab,
                                          .sourceId = "lab.k",
                                          .humanEn = "High potassium",
                                          .humanBn = "পটাশিয়াম বেশি",
                                          .guidelineRef = "KDIGO 2024",
                                          .binding = true,
                                          .labValue = 5.9,
                                          .labDate = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC)}};
    a.conflicts = {ConstraintConflict {.domain = "protein",
                                       .winner = "ckd",
                                       .loser = "base",
                                       .winnerValue = "0.8 g/kg",
                                       .loserValue = "1.0 g/kg",
                                       .explanationEn = "Kidney limit wins"}};
    NutritionConstraintSet b = a;
    for (const char *tag : {"high_gi", "fried", "added_sugar"})
        a.addExcludeTag(tag);
    for (const char *tag : {"added_sugar", "fried", "high_gi"})
        b.addExcludeTag(tag);
    a.addCautionTag("salty");
    a.addCautionTag("dairy");
    b.addCautionTag("dairy");
    b.addCautionTag("salty");
    b.addCautionTag("fried");  // already excluded: never also a caution
    EXPECT_EQ(a.toJsonString(), b.toJsonString());

    const QJsonObject o = a.toJson();
    EXPECT_EQ(o.value("exclude_tags").toArray(), QJsonArray({"added_sugar", "fried", "high_gi"}));
    EXPECT_EQ(o.value("caution_tags").toArray(), QJsonArray({"dairy", "salty"}));
    EXPECT_EQ(o.value("texture"), "soft");
    EXPECT_EQ(o.value("route"), "enteralBolus");
    EXPECT_EQ(o.value("energy_kcal"), 1800);
    EXPECT_EQ(o.value("vegetarian_only"), true);
    EXPECT_FALSE(o.contains("require_late_evening_snack"));
    EXPECT_FALSE(o.contains("sodium_mg_max"));
    EXPECT_FALSE(o.contains("warnings"));
    EXPECT_FALSE(o.contains("highlight_categories"));
    EXPECT_EQ(o.size(), 14);

    const QJsonArray prov = o.value("provenance").toArray();
    ASSERT_EQ(prov.size(), 2);
    EXPECT_EQ(prov[0].toObject(), QJsonObject({{"domain", "energy"},
                                               {"value_text", "1800 kcal"},
                                               {"source", "base"},
                                               {"source_id", "general"},
                                               {"human_en", "Base profile"},
                                               {"binding", false}}));
    const QJsonObject lab = prov[1].toObject();
    EXPECT_EQ(lab.value("source"), "lab");
    EXPECT_EQ(lab.value("human_bn"), "পটাশিয়াম বেশি");
    EXPECT_EQ(lab.value("guideline_ref"), "KDIGO 2024");
    EXPECT_EQ(lab.value("lab_value"), 5.9);
    EXPECT_EQ(lab.value("lab_date"), "2026-12-01T10:00:00.000Z");
    EXPECT_EQ(o.value("conflicts").toArray()[0].toObject(), QJsonObject({{"domain", "protein"},
                                                                         {"winner", "ckd"},
                                                                         {"loser", "base"},
                                                                         {"winner_value", "0.8 g/kg"},
                                                                         {"loser_value", "1.0 g/kg"},
                                                                         {"explanation_en", "Kidney limit wins"},
                                                                         {"requires_ack", true}}));

    NutritionConstraintSet bare;
    EXPECT_FALSE(bare.toJson().contains("ack_reasons"));
    bare.addCautionTag("x");
    bare.addExcludeTag("x");
    EXPECT_TRUE(bare.cautionTags.isEmpty());
}
