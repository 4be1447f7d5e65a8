#include "models/meal_plan/food_nutrients.h"

#include "models/json_reading.h"
#include "models/meal_plan/meal_plan_json.h"

namespace orvanta {

namespace {

double num(const QJsonObject &o, const char *key, const char *record)
{
    return meal_plan_json::optNumber(o, key, record).value_or(0);
}

QString str(const QJsonObject &o, const char *key, const char *record)
{
    return json::text(o, key, QString(), record);
}

} // namespace

QJsonObject nested_food::object(const QJsonObject &json, const char *key, const char *record)
{
    return json::optObject(json, key, record).value_or(QJsonObject());
}

LocalizedText LocalizedText::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "LocalizedText";
    return LocalizedText {str(json, "en", r), str(json, "bn", r)};
}

ServingInfo ServingInfo::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "ServingInfo";
    return ServingInfo {num(json, "size_g", r), str(json, "unit_en", r), str(json, "unit_bn", r)};
}

Macronutrients Macronutrients::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "Macronutrients";
    return Macronutrients {num(json, "cal", r), num(json, "prot", r), num(json, "carb", r), num(json, "fat", r),
                           num(json, "fiber", r)};
}

Micronutrients Micronutrients::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "Micronutrients";
    meal_plan_json::optInteger(json, "purine_level", r);
    return Micronutrients {num(json, "k", r), num(json, "p", r), num(json, "na", r)};
}

ClinicalIndices ClinicalIndices::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "ClinicalIndices";
    num(json, "pral", r);
    return ClinicalIndices {num(json, "gi", r), num(json, "gl", r)};
}

RamadanMetrics RamadanMetrics::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "RamadanMetrics";
    num(json, "water_yield_ml", r);
    meal_plan_json::optInteger(json, "satiety_score", r);
    return RamadanMetrics {json::textList(json, "best_for", r),
                           meal_plan_json::optInteger(json, "thirst_trigger", r).value_or(0)};
}

} // namespace orvanta
