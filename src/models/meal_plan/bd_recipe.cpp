#include "models/meal_plan/bd_recipe.h"

#include "models/json_reading.h"

namespace orvanta {

BdRecipe BdRecipe::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "BdRecipe";
    BdRecipe d;
    d.id = json::text(json, "id", QString(), r);
    d.mealType = json::text(json, "meal_type", d.mealType, r);
    d.category = json::text(json, "category", d.category, r);
    d.name = LocalizedText::fromJson(nested_food::object(json, "name", r));
    d.serving = ServingInfo::fromJson(nested_food::object(json, "serving", r));
    d.macros = Macronutrients::fromJson(nested_food::object(json, "macros", r));
    Micronutrients::fromJson(nested_food::object(json, "micros_mg", r));
    ClinicalIndices::fromJson(nested_food::object(json, "indices", r));
    d.dietaryTags = json::textList(json, "dietary_tags", r);
    d.contraindications = json::textList(json, "contraindications", r);
    d.rxNote = json::text(json, "rx_note", QString(), r);
    return d;
}

bool BdRecipe::isContraindicatedFor(const QSet<QString> &comorbidityFlags) const
{
    for (const QString &c : contraindications) {
        if (comorbidityFlags.contains(c))
            return true;
    }
    return false;
}

bool BdRecipe::isVegetarian() const
{
    return dietaryTags.contains(QStringLiteral("vegetarian"));
}

} // namespace orvanta
