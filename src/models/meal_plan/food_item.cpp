#include "models/meal_plan/food_item.h"

#include <QJsonArray>

#include "models/json_reading.h"
#include "models/meal_plan/meal_plan_json.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "FoodItem";

constexpr FoodCategory kCategories[] = {
    FoodCategory::rice,      FoodCategory::bread, FoodCategory::pulse,    FoodCategory::fish,  FoodCategory::meat,
    FoodCategory::egg,       FoodCategory::vegetable, FoodCategory::snack, FoodCategory::dairy,
    FoodCategory::beverage,  FoodCategory::fruit, FoodCategory::dessert,  FoodCategory::other,
};

void putOptional(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

void putOptional(QJsonObject &o, const char *key, const std::optional<double> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

void putNonEmpty(QJsonObject &o, const char *key, const QStringList &v)
{
    if (!v.isEmpty())
        o.insert(QLatin1String(key), QJsonArray::fromStringList(v));
}

} // namespace

QString foodCategoryName(FoodCategory category)
{
    switch (category) {
    case FoodCategory::rice: return QStringLiteral("rice");
    case FoodCategory::bread: return QStringLiteral("bread");
    case FoodCategory::pulse: return QStringLiteral("pulse");
    case FoodCategory::fish: return QStringLiteral("fish");
    case FoodCategory::meat: return QStringLiteral("meat");
    case FoodCategory::egg: return QStringLiteral("egg");
    case FoodCategory::vegetable: return QStringLiteral("vegetable");
    case FoodCategory::snack: return QStringLiteral("snack");
    case FoodCategory::dairy: return QStringLiteral("dairy");
    case FoodCategory::beverage: return QStringLiteral("beverage");
    case FoodCategory::fruit: return QStringLiteral("fruit");
    case FoodCategory::dessert: return QStringLiteral("dessert");
    case FoodCategory::other: return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

FoodCategory foodCategoryFromString(const std::optional<QString> &text)
{
    if (text) {
        for (FoodCategory c : kCategories) {
            if (foodCategoryName(c) == *text)
                return c;
        }
    }
    return FoodCategory::other;
}

MealTags MealTags::fromJson(const QJsonObject &json)
{
    return MealTags {meal_plan_json::isTrue(json, "breakfast"), meal_plan_json::isTrue(json, "lunch"),
                     meal_plan_json::isTrue(json, "dinner"), meal_plan_json::isTrue(json, "snack")};
}

QJsonObject MealTags::toJson() const
{
    return QJsonObject {{QStringLiteral("breakfast"), breakfast},
                        {QStringLiteral("lunch"), lunch},
                        {QStringLiteral("dinner"), dinner},
                        {QStringLiteral("snack"), snack}};
}

CommonPortion CommonPortion::fromJson(const QJsonObject &json)
{
    CommonPortion p;
    p.descEn = meal_plan_json::textForm(json, "desc_en", QString());
    p.descBn = meal_plan_json::textForm(json, "desc_bn", QString());
    p.qty = meal_plan_json::optNumber(json, "qty", "CommonPortion").value_or(1);
    return p;
}

QJsonObject CommonPortion::toJson() const
{
    return QJsonObject {{QStringLiteral("desc_en"), descEn},
                        {QStringLiteral("desc_bn"), descBn},
                        {QStringLiteral("qty"), qty}};
}

FoodItem FoodItem::fromJson(const QJsonObject &json)
{
    using namespace meal_plan_json;
    FoodItem f;
    f.id = textForm(json, "id", QString());
    f.nameEn = textForm(json, "name_en", QString());
    f.nameBn = textForm(json, "name_bn", QString());
    f.category = foodCategoryFromString(optTextForm(json, "category"));
    f.caloriesPerUnit = optNumber(json, "calories_per_unit", kRecord).value_or(0);
    // One "unit" key names the unit in both languages when the specific keys are missing.
    const std::optional<QString> unit = optTextForm(json, "unit");
    f.unitEn = optTextForm(json, "unit_en").value_or(unit.value_or(f.unitEn));
    f.unitBn = optTextForm(json, "unit_bn").value_or(unit.value_or(f.unitBn));
    f.unitGrams = optNumber(json, "unit_grams", kRecord).value_or(100);
    f.proteinG = optNumber(json, "protein_g", kRecord).value_or(0);
    f.carbsG = optNumber(json, "carbs_g", kRecord).value_or(0);
    f.fatG = optNumber(json, "fat_g", kRecord).value_or(0);
    f.fiberG = optNumber(json, "fiber_g", kRecord).value_or(0);
    if (const auto tags = json::optObject(json, "meal_tags", kRecord))
        f.mealTags = MealTags::fromJson(*tags);
    f.isCustom = json::boolean(json, "is_custom", false, kRecord);
    f.createdBy = optTextForm(json, "created_by");
    f.availability = textForm(json, "availability", f.availability);

    const QJsonValue months = json.value(QLatin1String("season_months"));
    if (!months.isUndefined() && !months.isNull()) {
        if (!months.isArray())
            json::throwWrongKind(kRecord, "season_months", "a list of numbers");
        for (const QJsonValue &m : months.toArray()) {
            if (!m.isDouble())
                json::throwWrongKind(kRecord, "season_months", "a list of numbers");
            f.seasonMonths.append(int(m.toDouble()));  // truncates 3.9 to 3
        }
    }
    for (const QJsonObject &p : objectsOfList(json, "common_portions", kRecord))
        f.commonPortions.append(CommonPortion::fromJson(p));
    f.recipeId = optTextForm(json, "recipe_id");
    f.notes = optTextForm(json, "notes");
    f.contraindications = textFormList(json, "contraindications", kRecord);
    f.dietaryTags = textFormList(json, "dietary_tags", kRecord);
    f.deprecated = json::boolean(json, "deprecated", false, kRecord);
    f.sodiumMg = optNumber(json, "sodium_mg", kRecord);
    f.potassiumMg = optNumber(json, "potassium_mg", kRecord);
    f.phosphorusMg = optNumber(json, "phosphorus_mg", kRecord);
    f.purineMg = optNumber(json, "purine_mg", kRecord);
    f.calciumMg = optNumber(json, "calcium_mg", kRecord);
    f.ironMg = optNumber(json, "iron_mg", kRecord);
    f.glycemicIndex = optNumber(json, "glycemic_index", kRecord);
    f.glycemicLoad = optNumber(json, "glycemic_load", kRecord);
    f.nutrientProvenance = textForm(json, "nutrient_provenance", f.nutrientProvenance);
    f.estimatedFields = textFormList(json, "estimated_fields", kRecord);
    return f;
}

QJsonObject FoodItem::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name_en"), nameEn);
    o.insert(QStringLiteral("name_bn"), nameBn);
    o.insert(QStringLiteral("category"), foodCategoryName(category));
    o.insert(QStringLiteral("calories_per_unit"), caloriesPerUnit);
    o.insert(QStringLiteral("unit_en"), unitEn);
    o.insert(QStringLiteral("unit_bn"), unitBn);
    o.insert(QStringLiteral("unit_grams"), unitGrams);
    o.insert(QStringLiteral("protein_g"), proteinG);
    o.insert(QStringLiteral("carbs_g"), carbsG);
    o.insert(QStringLiteral("fat_g"), fatG);
    o.insert(QStringLiteral("fiber_g"), fiberG);
    o.insert(QStringLiteral("meal_tags"), mealTags.toJson());
    o.insert(QStringLiteral("is_custom"), isCustom);
    putOptional(o, "created_by", createdBy);
    o.insert(QStringLiteral("availability"), availability);
    if (!seasonMonths.isEmpty()) {
        QJsonArray months;
        for (int m : seasonMonths)
            months.append(m);
        o.insert(QStringLiteral("season_months"), months);
    }
    if (!commonPortions.isEmpty()) {
        QJsonArray portions;
        for (const CommonPortion &p : commonPortions)
            portions.append(p.toJson());
        o.insert(QStringLiteral("common_portions"), portions);
    }
    putOptional(o, "recipe_id", recipeId);
    putOptional(o, "notes", notes);
    putNonEmpty(o, "contraindications", contraindications);
    putNonEmpty(o, "dietary_tags", dietaryTags);
    if (deprecated)
        o.insert(QStringLiteral("deprecated"), true);
    putOptional(o, "sodium_mg", sodiumMg);
    putOptional(o, "potassium_mg", potassiumMg);
    putOptional(o, "phosphorus_mg", phosphorusMg);
    putOptional(o, "purine_mg", purineMg);
    putOptional(o, "calcium_mg", calciumMg);
    putOptional(o, "iron_mg", ironMg);
    putOptional(o, "glycemic_index", glycemicIndex);
    putOptional(o, "glycemic_load", glycemicLoad);
    if (nutrientProvenance != QLatin1String("unknown"))
        o.insert(QStringLiteral("nutrient_provenance"), nutrientProvenance);
    putNonEmpty(o, "estimated_fields", estimatedFields);
    return o;
}

FoodItem FoodItem::copyWith(std::optional<bool> newIsCustom) const
{
    FoodItem copy = *this;
    if (newIsCustom)
        copy.isCustom = *newIsCustom;
    return copy;
}

bool FoodItem::isSeasonal() const
{
    return availability == QLatin1String("seasonal") && !seasonMonths.isEmpty();
}

bool FoodItem::inSeason(int month) const
{
    return !isSeasonal() || seasonMonths.contains(month);
}

} // namespace orvanta
