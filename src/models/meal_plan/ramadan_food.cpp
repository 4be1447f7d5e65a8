#include "models/meal_plan/ramadan_food.h"

#include "models/json_reading.h"

namespace orvanta {

RamadanFood RamadanFood::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "RamadanFood";
    RamadanFood f;
    f.id = json::text(json, "id", QString(), r);
    f.category = json::text(json, "category", f.category, r);
    f.name = LocalizedText::fromJson(nested_food::object(json, "name", r));
    f.serving = ServingInfo::fromJson(nested_food::object(json, "serving", r));
    f.macros = Macronutrients::fromJson(nested_food::object(json, "macros", r));
    f.microsMg = Micronutrients::fromJson(nested_food::object(json, "micros_mg", r));
    f.indices = ClinicalIndices::fromJson(nested_food::object(json, "indices", r));
    f.ramadanMetrics = RamadanMetrics::fromJson(nested_food::object(json, "ramadan_metrics", r));
    f.contraindications = json::textList(json, "contraindications", r);
    f.rxNote = json::text(json, "rx_note", QString(), r);
    return f;
}

bool RamadanFood::isContraindicatedFor(const QStringList &conditionTags) const
{
    for (const QString &tag : conditionTags) {
        if (contraindications.contains(tag))
            return true;
    }
    return false;
}

} // namespace orvanta
