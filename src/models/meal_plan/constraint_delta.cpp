#include "models/meal_plan/constraint_delta.h"

#include <cmath>

#include <QJsonArray>

#include "models/json_reading.h"
#include "models/meal_plan/meal_plan_json.h"

namespace orvanta {

namespace {

constexpr const char *kRecord = "ConstraintDelta";

std::optional<double> num(const QJsonObject &json, const char *key)
{
    return meal_plan_json::lenientNumber(json.value(QLatin1String(key)), kRecord, key);
}

std::optional<Bound> range(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isDouble())
        return Bound::exactly(v.toDouble());
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    return Bound {num(o, "min"), num(o, "max"), num(o, "preferred")};
}

// Halves round away from zero: 4.5 gives 5, -2.5 gives -3.
std::optional<qint64> rounded(const QJsonObject &json, const char *key)
{
    const std::optional<double> d = num(json, key);
    if (!d)
        return std::nullopt;
    // Beyond this a conversion to an integer is undefined; no modifier means such a number.
    if (std::fabs(*d) >= 9.0e18)
        json::throwWrongKind(kRecord, key, "an integer in range");
    return qint64(std::round(*d));
}

QStringList tags(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    QStringList out;
    if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            out.append(json::textForm(e));
    }
    return out;
}

} // namespace

ConstraintDelta ConstraintDelta::fromJson(const QJsonObject &json)
{
    ConstraintDelta d;
    d.energyKcalPerKg = range(json, "energy_kcal_per_kg");
    d.energyDeltaKcal = rounded(json, "energy_delta_kcal");
    d.proteinGPerKg = range(json, "protein_g_per_kg");
    d.sodiumMgMax = num(json, "sodium_mg_max");
    d.potassiumMgMax = num(json, "potassium_mg_max");
    d.phosphorusMgMax = num(json, "phosphorus_mg_max");
    d.fluidMlMax = num(json, "fluid_ml_max");
    d.purineMgMax = num(json, "purine_mg_max");
    d.addedSugarGMax = num(json, "added_sugar_g_max");
    d.carbPct = range(json, "carb_pct");
    d.fatPct = range(json, "fat_pct");
    d.proteinPct = range(json, "protein_pct");
    d.excludeTags = tags(json, "exclude_tags");
    d.cautionTags = tags(json, "caution_tags");
    d.highlightCategories = tags(json, "highlight_categories");
    d.texture = meal_plan_json::enumByName(kTextureLevels, textureLevelName, json.value(QLatin1String("texture")));
    d.route = meal_plan_json::enumByName(kFeedRoutes, feedRouteName, json.value(QLatin1String("route")));
    d.minMealsPerDay = rounded(json, "min_meals_per_day");
    d.requireLateEveningSnack = meal_plan_json::isTrue(json, "require_late_evening_snack");
    d.vegetarianOnly = meal_plan_json::isTrue(json, "vegetarian_only");
    return d;
}

} // namespace orvanta
