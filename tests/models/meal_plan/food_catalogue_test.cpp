#include "models/json_error.h"
#include "models/meal_plan/bd_recipe.h"
#include "models/meal_plan/food_item.h"
#include "models/meal_plan/ramadan_food.h"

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

QStringList keysOf(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

} // namespace

TEST(FoodItemTest, EmptyObjectGivesDefaultsAndWritesOnlyTheAlwaysWrittenKeys)
{
    const FoodItem f = FoodItem::fromJson(QJsonObject());
    EXPECT_EQ(f.id, "");
    EXPECT_EQ(f.category, FoodCategory::other);
    EXPECT_EQ(f.caloriesPerUnit, 0);
    EXPECT_EQ(f.unitEn, "1 serving");
    EXPECT_EQ(f.unitBn, "১ পরিবেশন");
    EXPECT_EQ(f.unitGrams, 100);
    EXPECT_TRUE(f.mealTags.breakfast && f.mealTags.lunch && f.mealTags.dinner && f.mealTags.snack);
    EXPECT_EQ(f.availability, "year-round");
    EXPECT_FALSE(f.isCustom);
    EXPECT_FALSE(f.deprecated);
    EXPECT_EQ(f.nutrientProvenance, "unknown");

    QStringList always = {"id",      "name_en", "name_bn", "category", "calories_per_unit", "unit_en",  "unit_bn",
                          "unit_grams", "protein_g", "carbs_g", "fat_g", "fiber_g",          "meal_tags", "is_custom",
                          "availability"};
    always.sort();
    const QJsonObject out = f.toJson();
    EXPECT_EQ(keysOf(out), always);
    EXPECT_EQ(out.value("category"), "other");
    EXPECT_EQ(keysOf(out.value("meal_tags").toObject()), QStringList({"breakfast", "dinner", "lunch", "snack"}));
    // The same item made in code writes the same object.
    EXPECT_EQ(FoodItem().toJson(), out);
}

TEST(FoodItemTest, EveryFieldSurvivesAJsonRoundTrip)
{
    const QJsonObject in = parse(R"({
        "id": "hilsa", "name_en": "Hilsa", "name_bn": "ইলিশ", "category": "fish",
        "calories_per_unit": 310.5, "unit_en": "1 piece", "unit_bn": "১ টুকরা", "unit_grams": 85,
        "protein_g": 22, "carbs_g": 0, "fat_g": 24.5, "fiber_g": 0,
        "meal_tags": {"breakfast": false, "lunch": true, "dinner": true, "snack": false},
        "is_custom": true, "created_by": "dr-7", "availability": "seasonal", "season_months": [6, 7, 8],
        "common_portions": [{"desc_en": "small piece", "desc_bn": "ছোট টুকরা", "qty": 0.5}],
        "recipe_id": "r-1", "notes": "bony", "contraindications": ["gout_active"], "dietary_tags": ["high_protein"],
        "deprecated": true, "sodium_mg": 60, "potassium_mg": 300, "phosphorus_mg": 220, "purine_mg": 120,
        "calcium_mg": 40, "iron_mg": 1.5, "glycemic_index": 0, "glycemic_load": 0,
        "nutrient_provenance": "fct_bd_2013", "estimated_fields": ["purine_mg"]
    })");
    const FoodItem f = FoodItem::fromJson(in);
    EXPECT_EQ(f.category, FoodCategory::fish);
    EXPECT_EQ(f.seasonMonths, QList<int>({6, 7, 8}));
    ASSERT_EQ(f.commonPortions.size(), 1);
    EXPECT_EQ(f.commonPortions[0].qty, 0.5);
    EXPECT_EQ(f.toJson(), in);
    EXPECT_EQ(FoodItem::fromJson(f.toJson()).toJson(), in);
}

TEST(FoodItemTest, LenientTextsAndFallbacks)
{
    const FoodItem f = FoodItem::fromJson(parse(R"({
        "id": 12, "unit": "1 bowl", "category": "Fish", "notes": null, "season_months": [3.9],
        "meal_tags": {"breakfast": true, "lunch": "yes"},
        "common_portions": [{"desc_en": "cup"}, "half", 3, {"desc_en": "bowl", "qty": 2}],
        "dietary_tags": [1, "veg"]
    })"));
    EXPECT_EQ(f.id, "12");
    EXPECT_EQ(f.unitEn, "1 bowl");
    EXPECT_EQ(f.unitBn, "1 bowl");
    EXPECT_EQ(f.category, FoodCategory::other);
    EXPECT_FALSE(f.notes);
    EXPECT_EQ(f.seasonMonths, QList<int>({3}));
    EXPECT_TRUE(f.mealTags.breakfast);
    EXPECT_FALSE(f.mealTags.lunch);  // only the JSON value true allows a meal
    EXPECT_FALSE(f.mealTags.dinner);
    EXPECT_FALSE(f.mealTags.snack);
    ASSERT_EQ(f.commonPortions.size(), 2);
    EXPECT_EQ(f.commonPortions[0].qty, 1);
    EXPECT_EQ(f.commonPortions[1].descEn, "bowl");
    EXPECT_EQ(f.dietaryTags, QStringList({"1", "veg"}));
    EXPECT_FALSE(f.toJson().contains("unit"));

    // A specific unit key wins over "unit".
    const FoodItem both = FoodItem::fromJson(parse(R"({"unit": "u", "unit_bn": "ইউ"})"));
    EXPECT_EQ(both.unitEn, "u");
    EXPECT_EQ(both.unitBn, "ইউ");
}

TEST(FoodItemTest, ValuesOfTheWrongKindFailTheWholeItem)
{
    const char *cases[] = {
        R"({"calories_per_unit": "120"})", R"({"season_months": [1, "2"]})", R"({"season_months": 3})",
        R"({"contraindications": "ckd"})", R"({"common_portions": {}})",     R"({"meal_tags": [true]})",
        R"({"common_portions": [{"qty": "1"}]})", R"({"sodium_mg": true})",
    };
    for (const char *json : cases)
        EXPECT_THROW(FoodItem::fromJson(parse(json)), FormatError) << json;
}

TEST(FoodItemTest, SeasonsCategoriesAndCopies)
{
    FoodItem f;
    f.availability = "seasonal";
    EXPECT_FALSE(f.isSeasonal());  // seasonal without months counts as all year
    EXPECT_TRUE(f.inSeason(1));
    f.seasonMonths = {6, 7};
    EXPECT_TRUE(f.isSeasonal());
    EXPECT_TRUE(f.inSeason(7));
    EXPECT_FALSE(f.inSeason(8));
    f.availability = "Seasonal";
    EXPECT_FALSE(f.isSeasonal());
    EXPECT_TRUE(f.inSeason(8));

    EXPECT_EQ(foodCategoryFromString(QStringLiteral("dessert")), FoodCategory::dessert);
    EXPECT_EQ(foodCategoryFromString(QStringLiteral("Fish")), FoodCategory::other);
    EXPECT_EQ(foodCategoryFromString(std::nullopt), FoodCategory::other);

    f.isCustom = true;
    f.sodiumMg = 5;
    f.commonPortions = {CommonPortion {"a", "b", 2}};
    EXPECT_EQ(f.copyWith().toJson(), f.toJson());
    const FoodItem plain = f.copyWith(false);
    EXPECT_FALSE(plain.isCustom);
    EXPECT_EQ(plain.copyWith(true).toJson(), f.toJson());
}

TEST(NestedFoodFormTest, RamadanFoodReadsDefaultsAndNestedValues)
{
    const RamadanFood bare = RamadanFood::fromJson(QJsonObject());
    EXPECT_EQ(bare.category, "other");
    EXPECT_EQ(bare.name.en, "");
    EXPECT_EQ(bare.name.bn, "");
    EXPECT_EQ(bare.ramadanMetrics.thirstTrigger, 0);

    const RamadanFood f = RamadanFood::fromJson(parse(R"({
        "id": "dates", "category": "fruit", "name": {"en": "Dates", "bn": "খেজুর"},
        "serving": {"size_g": 24, "unit_en": "3 pieces", "unit_bn": "৩টি"},
        "macros": {"cal": 66, "prot": 0.6, "carb": 18, "fat": 0.1, "fiber": 1.6},
        "micros_mg": {"k": 167, "p": 15, "na": 1, "purine_level": 1},
        "indices": {"gi": 42, "gl": 7.5, "pral": -5.2},
        "ramadan_metrics": {"best_for": ["iftar"], "thirst_trigger": 1, "water_yield_ml": 5, "satiety_score": 3},
        "contraindications": ["dm_uncontrolled"], "rx_note": "break the fast", "name_extra": 1
    })"));
    EXPECT_EQ(f.serving.sizeG, 24);
    EXPECT_EQ(f.macros.carbs, 18);
    EXPECT_EQ(f.microsMg.potassiumMg, 167);
    EXPECT_EQ(f.indices.glycemicLoad, 7.5);
    EXPECT_EQ(f.ramadanMetrics.bestFor, QStringList({"iftar"}));
    EXPECT_EQ(f.ramadanMetrics.thirstTrigger, 1);
    EXPECT_TRUE(f.isContraindicatedFor({"ckd_early", "dm_uncontrolled"}));
    EXPECT_FALSE(f.isContraindicatedFor({"DM_UNCONTROLLED"}));
}

TEST(NestedFoodFormTest, RecipeReadsAndChecksItsFlags)
{
    const BdRecipe bare = BdRecipe::fromJson(QJsonObject());
    EXPECT_EQ(bare.mealType, "lunch");
    EXPECT_EQ(bare.category, "other");
    EXPECT_FALSE(bare.isVegetarian());

    const BdRecipe r = BdRecipe::fromJson(parse(R"({
        "id": "khichuri", "meal_type": "dinner", "dietary_tags": ["vegetarian"],
        "contraindications": ["ckd_severe"], "micros_mg": {"k": 300}, "indices": {"gi": 60}
    })"));
    EXPECT_EQ(r.mealType, "dinner");
    EXPECT_TRUE(r.isVegetarian());
    EXPECT_TRUE(r.isContraindicatedFor({"ckd_severe"}));
    EXPECT_FALSE(r.isContraindicatedFor({"dm_uncontrolled"}));
}

TEST(NestedFoodFormTest, ValuesOfTheWrongKindFail)
{
    const char *ramadan[] = {
        R"({"rx_note": 5})", R"({"ramadan_metrics": {"thirst_trigger": 1.5}})",
        R"({"ramadan_metrics": {"satiety_score": 2.5}})", R"({"ramadan_metrics": {"water_yield_ml": "5"}})",
        R"({"micros_mg": {"purine_level": "low"}})", R"({"indices": {"pral": "x"}})",
        R"({"macros": {"cal": "66"}})", R"({"contraindications": [1]})", R"({"name": "Dates"})",
        R"({"id": 7})",
    };
    for (const char *json : ramadan)
        EXPECT_THROW(RamadanFood::fromJson(parse(json)), FormatError) << json;

    // A recipe checks the nested objects it does not keep.
    const char *recipe[] = {R"({"micros_mg": {"k": "300"}})", R"({"indices": {"gl": []}})",
                            R"({"meal_type": 1})", R"({"dietary_tags": "veg"})"};
    for (const char *json : recipe)
        EXPECT_THROW(BdRecipe::fromJson(parse(json)), FormatError) << json;
}
