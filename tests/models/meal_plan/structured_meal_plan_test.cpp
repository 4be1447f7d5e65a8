#include "models/json_error.h"
#include "models/meal_plan/food_item.h"
#include "models/meal_plan/structured_meal_plan.h"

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

QStringList slotKeys(const StructuredMealPlan &plan)
{
    QStringList keys;
    for (const MealSlotPlan &p : plan.slots)
        keys.append(MealSlotInfo::key(p.slot));
    return keys;
}

// A planned food with every field away from its default.
PlannedFood fullItem(const QString &id, double quantity)
{
    PlannedFood f;
    f.foodId = id;
    f.nameEn = "Dal";
    f.nameBn = "ডাল";
    f.quantity = quantity;
    f.unitEn = "1 cup";
    f.unitBn = "১ কাপ";
    f.kcalPerUnit = 120;
    f.proteinPerUnit = 7;
    f.carbsPerUnit = 18;
    f.fatPerUnit = 2.5;
    f.isCustom = true;
    f.mealTypeMismatch = true;
    f.incompleteMacros = true;
    f.seasonalNote = "winter";
    f.note = "thin";
    f.sodiumMgPerUnit = 10;
    f.potassiumMgPerUnit = 300;
    f.phosphorusMgPerUnit = 150;
    f.purineMgPerUnit = 50;
    f.ironMgPerUnit = 2;
    f.calciumMgPerUnit = 30;
    f.glycemicIndex = 29;
    f.glycemicLoad = 5;
    f.preparation = "boiled_drained";
    f.oilTsp = 1.5;
    f.nutrientProvenance = "fct_bd";
    f.estimatedFields = {"purine_mg"};
    return f;
}

const char *kNutrients[] = {"sodium", "potassium", "phosphorus", "purine", "iron", "calcium"};

} // namespace

TEST(MealSlotTest, KeysLabelsAndLookup)
{
    EXPECT_EQ(MealSlotInfo::all().size(), 5);
    for (MealSlot slot : MealSlotInfo::all())
        EXPECT_EQ(MealSlotInfo::fromKey(MealSlotInfo::key(slot)), slot);
    EXPECT_EQ(MealSlotInfo::key(MealSlot::eveningSnack), "evening_snack");
    EXPECT_EQ(MealSlotInfo::labelBn(MealSlot::lunch), "দুপুরের খাবার");
    EXPECT_EQ(MealSlotInfo::minimumKcal(MealSlot::dinner), 350);
    EXPECT_EQ(MealSlotInfo::fromKey("Lunch"), MealSlot::breakfast);
    EXPECT_EQ(MealSlotInfo::fromKey(""), MealSlot::breakfast);
}

TEST(StructuredMealPlanTest, EmptyObjectReadsAsFiveEmptySlots)
{
    const StructuredMealPlan plan = StructuredMealPlan::fromJson(QJsonObject());
    EXPECT_EQ(plan.dietProfileId, "general");
    EXPECT_EQ(plan.targetCalories, 0);
    EXPECT_EQ(plan.gender, "male");
    EXPECT_EQ(slotKeys(plan), QStringList({"breakfast", "morning_snack", "lunch", "evening_snack", "dinner"}));
    EXPECT_TRUE(plan.isEmpty());
    const QJsonObject out = plan.toJson();
    EXPECT_FALSE(out.contains("notes"));
    EXPECT_FALSE(out.contains("warnings"));
    EXPECT_EQ(out.value("slots").toArray().size(), 5);
    EXPECT_TRUE(StructuredMealPlan().isEmpty());  // no slots at all
}

TEST(StructuredMealPlanTest, SlotOrderFollowsTheJsonAndLaterObjectsReplace)
{
    const StructuredMealPlan plan = StructuredMealPlan::fromJson(parse(R"({"slots": [
        {"slot": "dinner", "target_kcal": 500}, 7, {"slot": "lunch", "target_kcal": 600}]})"));
    EXPECT_EQ(slotKeys(plan), QStringList({"dinner", "lunch", "breakfast", "morning_snack", "evening_snack"}));
    EXPECT_EQ(slotKeys(StructuredMealPlan::fromJson(plan.toJson())), slotKeys(plan));

    const StructuredMealPlan replaced = StructuredMealPlan::fromJson(parse(R"({"slots": [
        {"slot": "lunch"}, {"slot": "supper", "target_kcal": 1}, {"slot": "breakfast", "target_kcal": 2}]})"));
    EXPECT_EQ(slotKeys(replaced), QStringList({"lunch", "breakfast", "morning_snack", "evening_snack", "dinner"}));
    EXPECT_EQ(replaced.slots[1].targetKcal, 2);
}

TEST(StructuredMealPlanTest, EveryPlannedFoodFieldSurvivesJsonAndCopies)
{
    StructuredMealPlan plan = StructuredMealPlan::empty("ckd", {}, "female", 1800);
    plan = plan.replaceSlot(plan.slots[2].copyWith({fullItem("dal", 2), fullItem("rice", 1.5)}));
    plan = plan.replaceSlot(plan.slots[4].copyWith({fullItem("fish", 1)}));
    plan = plan.copyWith({.notes = QStringList {"n1"}, .warnings = QStringList {"w1"}});

    const QJsonObject json = plan.toJson();
    const StructuredMealPlan back = StructuredMealPlan::fromJson(json);
    EXPECT_EQ(back.toJson(), json);
    ASSERT_EQ(back.slots[2].items.size(), 2);
    EXPECT_EQ(back.slots[2].items[1].toJson(), fullItem("rice", 1.5).toJson());
    EXPECT_EQ(back.notes, QStringList({"n1"}));
    EXPECT_EQ(back.warnings, QStringList({"w1"}));
    EXPECT_EQ(back.gender, "female");
    EXPECT_EQ(back.dietProfileId, "ckd");

    // Copies change only what they are given.
    const PlannedFood item = fullItem("dal", 2);
    const QJsonObject itemJson = item.toJson();
    QJsonObject expect = itemJson;
    expect.insert("quantity", 3.0);
    EXPECT_EQ(item.copyWith({.quantity = 3}).toJson(), expect);
    expect = itemJson;
    expect.remove("meal_type_mismatch");
    EXPECT_EQ(item.copyWith({.mealTypeMismatch = false}).toJson(), expect);
    EXPECT_EQ(item.copyWith({}).toJson(), itemJson);

    const StructuredMealPlan copied = plan.copyWith({});
    EXPECT_EQ(copied.toJson(), json);
    const StructuredMealPlan noNotes = plan.copyWith({.notes = QStringList()});
    EXPECT_EQ(noNotes.warnings, QStringList({"w1"}));
    EXPECT_EQ(noNotes.slots[2].items.size(), 2);
    EXPECT_EQ(noNotes.targetCalories, 1800);

    // Totals add up every item of every slot; nothing is lost on the way.
    double kcal = 0, protein = 0, carbs = 0, fat = 0;
    for (const MealSlotPlan &s : back.slots) {
        for (const PlannedFood &f : s.items) {
            kcal += f.kcal();
            protein += f.proteinPerUnit * f.quantity;
            carbs += f.carbsPerUnit * f.quantity;
            fat += f.fatPerUnit * f.quantity;
        }
    }
    EXPECT_DOUBLE_EQ(back.totalKcal(), kcal);
    EXPECT_DOUBLE_EQ(back.totalKcal(), 120 * 4.5);
    EXPECT_DOUBLE_EQ(back.totalProtein(), protein);
    EXPECT_DOUBLE_EQ(back.totalCarbs(), carbs);
    EXPECT_DOUBLE_EQ(back.totalFat(), fat);
    EXPECT_DOUBLE_EQ(back.totalFat(), 2.5 * 4.5);
    for (const char *n : kNutrients)
        EXPECT_EQ(back.unknownCountFor(n), 0) << n;
    EXPECT_DOUBLE_EQ(back.totalFor("sodium"), 10 * 4.5);
    EXPECT_DOUBLE_EQ(back.totalFor("potassium"), 300 * 4.5 * 0.6);
    EXPECT_DOUBLE_EQ(back.totalFor("calcium"), 30 * 4.5);
    EXPECT_DOUBLE_EQ(back.totalFor("iron"), plan.totalFor("iron"));
}

TEST(StructuredMealPlanTest, EmptyPlanSharesAndReplaceSlot)
{
    const StructuredMealPlan plan = StructuredMealPlan::empty("general", {{MealSlot::breakfast, 0.25}}, "male", 2000);
    ASSERT_EQ(plan.slots.size(), 5);
    EXPECT_EQ(plan.slots[0].targetKcal, 500);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(plan.slots[i].targetKcal, 400);

    StructuredMealPlan withNotes = plan.copyWith({.notes = QStringList {"n"}, .warnings = QStringList {"w"}});
    const StructuredMealPlan replaced = withNotes.replaceSlot(MealSlotPlan {MealSlot::lunch, 700, {fullItem("x", 1)}});
    EXPECT_EQ(slotKeys(replaced), slotKeys(plan));
    EXPECT_EQ(replaced.slots[2].targetKcal, 700);
    EXPECT_EQ(replaced.slots[2].items.size(), 1);
    EXPECT_EQ(replaced.slots[0].targetKcal, 500);
    EXPECT_EQ(replaced.notes, QStringList({"n"}));
    EXPECT_EQ(replaced.warnings, QStringList({"w"}));
    EXPECT_TRUE(withNotes.isEmpty());  // the receiver is unchanged
    EXPECT_FALSE(replaced.isEmpty());

    StructuredMealPlan partial;
    partial = partial.replaceSlot(MealSlotPlan {MealSlot::dinner, 1, {}});
    partial = partial.replaceSlot(MealSlotPlan {MealSlot::breakfast, 2, {}});
    EXPECT_EQ(slotKeys(partial), QStringList({"dinner", "breakfast"}));
}

TEST(PlannedFoodTest, EnergyWithOilByPreparation)
{
    struct Case
    {
        const char *foodId;
        std::optional<QString> preparation;
        std::optional<double> oilTsp;
        double kcal;
    };
    const Case cases[] = {
        {"dal", std::nullopt, std::nullopt, 300},
        {"dal", QStringLiteral("bhuna_tsp_oil"), std::nullopt, 340},
        {"dal", QStringLiteral("bhuna_tsp_oil"), 0.0, 340},
        {"dal", QStringLiteral("bhuna_tsp_oil"), -1.0, 340},
        {"dal", QStringLiteral("bhuna_tsp_oil"), 2.5, 400},
        {"luchi", QStringLiteral("bhuna_tsp_oil"), 2.5, 300},
        {"dal_bhuna", QStringLiteral("bhuna_tsp_oil"), std::nullopt, 300},
        {"dal", QStringLiteral("deep_fried"), 2.0, 300},
    };
    for (const Case &c : cases) {
        PlannedFood f;
        f.foodId = c.foodId;
        f.kcalPerUnit = 150;
        f.quantity = 2;
        f.fatPerUnit = 1;
        f.preparation = c.preparation;
        f.oilTsp = c.oilTsp;
        EXPECT_DOUBLE_EQ(f.kcal(), c.kcal) << c.foodId << " " << c.preparation.value_or("-").toStdString();
        // Oil adds energy but no fat grams.
        const MealSlotPlan slot {MealSlot::lunch, 0, {f}};
        EXPECT_DOUBLE_EQ(slot.totalFat(), 2);
    }
}

TEST(PlannedFoodTest, NutrientAmountsAndUnknowns)
{
    PlannedFood f;
    f.quantity = 2;
    f.potassiumMgPerUnit = 300;
    f.phosphorusMgPerUnit = 100;
    f.preparation = "boiled_drained";
    EXPECT_DOUBLE_EQ(*f.nutrientFor("potassium"), 360);
    EXPECT_DOUBLE_EQ(*f.nutrientFor("phosphorus"), 200);
    EXPECT_FALSE(f.nutrientFor("sodium"));
    EXPECT_FALSE(f.nutrientFor("magnesium"));
    EXPECT_FALSE(f.nutrientFor("Potassium"));
    EXPECT_TRUE(f.isUnverifiableFor("magnesium"));
    EXPECT_FALSE(f.isUnverifiableFor("potassium"));

    PlannedFood g;
    g.sodiumMgPerUnit = 0;  // known zero is not unknown
    MealSlotPlan slot {MealSlot::lunch, 0, {f, g}};
    EXPECT_DOUBLE_EQ(slot.totalFor("potassium"), 360);
    EXPECT_EQ(slot.unknownCountFor("potassium"), 1);
    EXPECT_EQ(slot.unknownCountFor("sodium"), 1);
    EXPECT_EQ(slot.unknownCountFor("magnesium"), 2);
    StructuredMealPlan plan;
    plan.slots = {slot, MealSlotPlan {MealSlot::dinner, 0, {f}}};
    EXPECT_DOUBLE_EQ(plan.totalFor("potassium"), 720);
    EXPECT_EQ(plan.unknownCountFor("sodium"), 2);
}

TEST(PlannedFoodTest, QuantityTexts)
{
    const std::pair<double, const char *> cases[] = {
        {2, "2"}, {1.5, "1.5"}, {0.25, "0.25"}, {1.333, "1.33"}, {2.999, "3"}, {0.1, "0.1"}, {10, "10"}};
    for (const auto &[q, text] : cases)
        EXPECT_EQ(PlannedFood::formatQty(q), text) << q;

    PlannedFood f;
    f.quantity = 1.5;
    f.unitEn = "1 cup";
    f.unitBn = "১ কাপ";
    EXPECT_EQ(f.portionEn(), QStringLiteral("1.5 \u00D7 1 cup"));
    EXPECT_EQ(f.portionBn(), QStringLiteral("১.৫ \u00D7 ১ কাপ"));
}

TEST(PlannedFoodTest, WriterLeavesOutDefaultsAndCatalogPreparation)
{
    PlannedFood f = PlannedFood::fromJson(parse(R"({"preparation": "catalog", "nutrient_provenance": "unknown"})"));
    EXPECT_EQ(f.quantity, 1);
    EXPECT_EQ(f.unitEn, "1 serving");
    EXPECT_EQ(f.unitBn, "১ পরিবেশন");
    QStringList keys = f.toJson().keys();
    keys.sort();
    QStringList always = {"food_id",       "name_en",          "name_bn",       "quantity",    "unit_en",
                          "unit_bn",       "kcal_per_unit",    "protein_per_unit", "carbs_per_unit", "fat_per_unit"};
    always.sort();
    EXPECT_EQ(keys, always);
    EXPECT_FALSE(PlannedFood::fromJson(f.toJson()).preparation);

    // Flags are true only for the JSON value true.
    const PlannedFood flags = PlannedFood::fromJson(parse(R"({"is_custom": "true", "incomplete_macros": 1})"));
    EXPECT_FALSE(flags.isCustom);
    EXPECT_FALSE(flags.incompleteMacros);
}

TEST(PlannedFoodTest, MadeFromACatalogueFood)
{
    FoodItem food;
    food.id = "lal_shak";
    food.nameEn = "Red amaranth";
    food.nameBn = "লাল শাক";
    food.caloriesPerUnit = 25;
    food.unitEn = "1 bowl";
    food.isCustom = true;
    food.potassiumMg = 400;
    food.ironMg = 3;
    food.glycemicIndex = 15;
    food.nutrientProvenance = "fct";
    food.estimatedFields = {"iron_mg"};

    const PlannedFood p = PlannedFood::fromFood(food, 2, {.mealTypeMismatch = true, .oilTsp = 1.0,
                                                          .preparation = QStringLiteral("bhuna_tsp_oil"),
                                                          .seasonalNote = QStringLiteral("winter")});
    EXPECT_EQ(p.foodId, "lal_shak");
    EXPECT_EQ(p.nameBn, "লাল শাক");
    EXPECT_EQ(p.quantity, 2);
    EXPECT_EQ(p.unitEn, "1 bowl");
    EXPECT_EQ(p.kcalPerUnit, 25);
    EXPECT_TRUE(p.isCustom);
    EXPECT_TRUE(p.mealTypeMismatch);
    EXPECT_TRUE(p.incompleteMacros);
    EXPECT_EQ(p.potassiumMgPerUnit, 400);
    EXPECT_EQ(p.ironMgPerUnit, 3);
    EXPECT_FALSE(p.sodiumMgPerUnit);
    EXPECT_EQ(p.glycemicIndex, 15);
    EXPECT_EQ(p.seasonalNote, "winter");
    EXPECT_FALSE(p.note);
    EXPECT_EQ(p.nutrientProvenance, "fct");
    EXPECT_EQ(p.estimatedFields, QStringList({"iron_mg"}));
    EXPECT_DOUBLE_EQ(p.kcal(), 90);
    EXPECT_EQ(p.toJson().value("incomplete_macros"), true);

    food.fatG = 0.1;
    const PlannedFood complete = PlannedFood::fromFood(food, 1);
    EXPECT_FALSE(complete.incompleteMacros);
    EXPECT_FALSE(complete.mealTypeMismatch);
    EXPECT_FALSE(complete.preparation);
}

TEST(StructuredMealPlanTest, ValuesOfTheWrongKindFailTheRead)
{
    const char *cases[] = {
        R"({"slots": {}})",
        R"({"target_calories": "2000"})",
        R"({"notes": "n"})",
        R"({"slots": [{"target_kcal": "5"}]})",
        R"({"slots": [{"items": {}}]})",
        R"({"slots": [{"items": [{"quantity": "2"}]}]})",
        R"({"slots": [{"items": [{"oil_tsp": true}]}]})",
        R"({"slots": [{"items": [{"estimated_fields": "k"}]}]})",
    };
    for (const char *json : cases)
        EXPECT_THROW(StructuredMealPlan::fromJson(parse(json)), FormatError) << json;
}
