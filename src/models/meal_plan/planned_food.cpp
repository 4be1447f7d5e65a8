#include "models/meal_plan/planned_food.h"

#include <cmath>

#include <QJsonArray>

#include "models/meal_plan/food_item.h"
#include "models/meal_plan/meal_plan_json.h"
#include "models/medicine/medicine_form_helpers.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "PlannedFood";
constexpr double kKcalPerOilTsp = 40;
constexpr double kBoiledPotassiumKept = 0.6;
const QString kTimes = QStringLiteral(" \u00D7 ");

// Catalogue foods whose per-unit energy already includes their frying oil.
bool oilIncludedInCatalogue(const QString &foodId)
{
    static const QStringList fried = {"fried_rice", "hilsa_fried", "egg_fried", "begun_bhaji", "aloo_bhaji",
                                      "luchi",      "piyaju",      "dal_bhuna", "shutki_bhuna", "liver_bhuna"};
    return fried.contains(foodId);
}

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

} // namespace

PlannedFood PlannedFood::fromFood(const FoodItem &food, double quantity, const FromFoodOptions &options)
{
    PlannedFood p;
    p.foodId = food.id;
    p.nameEn = food.nameEn;
    p.nameBn = food.nameBn;
    p.quantity = quantity;
    p.unitEn = food.unitEn;
    p.unitBn = food.unitBn;
    p.kcalPerUnit = food.caloriesPerUnit;
    p.proteinPerUnit = food.proteinG;
    p.carbsPerUnit = food.carbsG;
    p.fatPerUnit = food.fatG;
    p.isCustom = food.isCustom;
    p.mealTypeMismatch = options.mealTypeMismatch;
    p.incompleteMacros = !(food.proteinG > 0 || food.carbsG > 0 || food.fatG > 0);
    p.seasonalNote = options.seasonalNote;
    p.sodiumMgPerUnit = food.sodiumMg;
    p.potassiumMgPerUnit = food.potassiumMg;
    p.phosphorusMgPerUnit = food.phosphorusMg;
    p.purineMgPerUnit = food.purineMg;
    p.ironMgPerUnit = food.ironMg;
    p.calciumMgPerUnit = food.calciumMg;
    p.glycemicIndex = food.glycemicIndex;
    p.glycemicLoad = food.glycemicLoad;
    p.preparation = options.preparation;
    p.oilTsp = options.oilTsp;
    p.nutrientProvenance = food.nutrientProvenance;
    p.estimatedFields = food.estimatedFields;
    return p;
}

PlannedFood PlannedFood::fromFood(const FoodItem &food, double quantity)
{
    return fromFood(food, quantity, FromFoodOptions {});
}

PlannedFood PlannedFood::copyWith(const Changes &changes) const
{
    PlannedFood copy = *this;
    if (changes.quantity)
        copy.quantity = *changes.quantity;
    if (changes.mealTypeMismatch)
        copy.mealTypeMismatch = *changes.mealTypeMismatch;
    return copy;
}

double PlannedFood::kcal() const
{
    double energy = kcalPerUnit * quantity;
    if (preparation == QLatin1String("bhuna_tsp_oil") && !oilIncludedInCatalogue(foodId)) {
        const double tsp = oilTsp && *oilTsp > 0 ? *oilTsp : 1.0;
        energy += kKcalPerOilTsp * tsp;
    }
    return energy;
}

std::optional<double> PlannedFood::nutrientFor(const QString &nutrient) const
{
    std::optional<double> perUnit;
    if (nutrient == QLatin1String("sodium"))
        perUnit = sodiumMgPerUnit;
    else if (nutrient == QLatin1String("potassium"))
        perUnit = potassiumMgPerUnit;
    else if (nutrient == QLatin1String("phosphorus"))
        perUnit = phosphorusMgPerUnit;
    else if (nutrient == QLatin1String("purine"))
        perUnit = purineMgPerUnit;
    else if (nutrient == QLatin1String("iron"))
        perUnit = ironMgPerUnit;
    else if (nutrient == QLatin1String("calcium"))
        perUnit = calciumMgPerUnit;
    if (!perUnit)
        return std::nullopt;
    double amount = *perUnit * quantity;
    if (nutrient == QLatin1String("potassium") && preparation == QLatin1String("boiled_drained"))
        amount *= kBoiledPotassiumKept;
    return amount;
}

QString PlannedFood::formatQty(double q)
{
    if (q == std::round(q))
        return QString::number(qint64(std::round(q)));
    QString text = QString::number(q, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString PlannedFood::portionEn() const
{
    return formatQty(quantity) + kTimes + unitEn;
}

QString PlannedFood::portionBn() const
{
    return MedicineFormHelpers::convertToBanglaNumber(formatQty(quantity)) + kTimes + unitBn;
}

PlannedFood PlannedFood::fromJson(const QJsonObject &json)
{
    using namespace meal_plan_json;
    PlannedFood p;
    p.foodId = textForm(json, "food_id", QString());
    p.nameEn = textForm(json, "name_en", QString());
    p.nameBn = textForm(json, "name_bn", QString());
    p.quantity = optNumber(json, "quantity", kRecord).value_or(1);
    p.unitEn = textForm(json, "unit_en", p.unitEn);
    p.unitBn = textForm(json, "unit_bn", p.unitBn);
    p.kcalPerUnit = optNumber(json, "kcal_per_unit", kRecord).value_or(0);
    p.proteinPerUnit = optNumber(json, "protein_per_unit", kRecord).value_or(0);
    p.carbsPerUnit = optNumber(json, "carbs_per_unit", kRecord).value_or(0);
    p.fatPerUnit = optNumber(json, "fat_per_unit", kRecord).value_or(0);
    p.isCustom = isTrue(json, "is_custom");
    p.mealTypeMismatch = isTrue(json, "meal_type_mismatch");
    p.incompleteMacros = isTrue(json, "incomplete_macros");
    p.seasonalNote = optTextForm(json, "seasonal_note");
    p.note = optTextForm(json, "note");
    p.sodiumMgPerUnit = optNumber(json, "sodium_mg_per_unit", kRecord);
    p.potassiumMgPerUnit = optNumber(json, "potassium_mg_per_unit", kRecord);
    p.phosphorusMgPerUnit = optNumber(json, "phosphorus_mg_per_unit", kRecord);
    p.purineMgPerUnit = optNumber(json, "purine_mg_per_unit", kRecord);
    p.ironMgPerUnit = optNumber(json, "iron_mg_per_unit", kRecord);
    p.calciumMgPerUnit = optNumber(json, "calcium_mg_per_unit", kRecord);
    p.glycemicIndex = optNumber(json, "glycemic_index", kRecord);
    p.glycemicLoad = optNumber(json, "glycemic_load", kRecord);
    p.preparation = optTextForm(json, "preparation");
    p.oilTsp = optNumber(json, "oil_tsp", kRecord);
    p.nutrientProvenance = textForm(json, "nutrient_provenance", p.nutrientProvenance);
    p.estimatedFields = textFormList(json, "estimated_fields", kRecord);
    return p;
}

QJsonObject PlannedFood::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("food_id"), foodId);
    o.insert(QStringLiteral("name_en"), nameEn);
    o.insert(QStringLiteral("name_bn"), nameBn);
    o.insert(QStringLiteral("quantity"), quantity);
    o.insert(QStringLiteral("unit_en"), unitEn);
    o.insert(QStringLiteral("unit_bn"), unitBn);
    o.insert(QStringLiteral("kcal_per_unit"), kcalPerUnit);
    o.insert(QStringLiteral("protein_per_unit"), proteinPerUnit);
    o.insert(QStringLiteral("carbs_per_unit"), carbsPerUnit);
    o.insert(QStringLiteral("fat_per_unit"), fatPerUnit);
    if (isCustom)
        o.insert(QStringLiteral("is_custom"), true);
    if (mealTypeMismatch)
        o.insert(QStringLiteral("meal_type_mismatch"), true);
    if (incompleteMacros)
        o.insert(QStringLiteral("incomplete_macros"), true);
    putOptional(o, "seasonal_note", seasonalNote);
    putOptional(o, "note", note);
    putOptional(o, "sodium_mg_per_unit", sodiumMgPerUnit);
    putOptional(o, "potassium_mg_per_unit", potassiumMgPerUnit);
    putOptional(o, "phosphorus_mg_per_unit", phosphorusMgPerUnit);
    putOptional(o, "purine_mg_per_unit", purineMgPerUnit);
    putOptional(o, "iron_mg_per_unit", ironMgPerUnit);
    putOptional(o, "calcium_mg_per_unit", calciumMgPerUnit);
    putOptional(o, "glycemic_index", glycemicIndex);
    putOptional(o, "glycemic_load", glycemicLoad);
    if (nutrientProvenance != QLatin1String("unknown"))
        o.insert(QStringLiteral("nutrient_provenance"), nutrientProvenance);
    if (!estimatedFields.isEmpty())
        o.insert(QStringLiteral("estimated_fields"), QJsonArray::fromStringList(estimatedFields));
    if (preparation && *preparation != QLatin1String("catalog"))
        o.insert(QStringLiteral("preparation"), *preparation);
    putOptional(o, "oil_tsp", oilTsp);
    return o;
}

} // namespace orvanta
