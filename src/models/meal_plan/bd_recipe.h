#pragma once
// One Bangladeshi dish of the recipe catalogue, in the nested JSON form of the built-in list.

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "models/meal_plan/food_nutrients.h"

namespace orvanta {

struct BdRecipe
{
    QString id {};
    QString mealType = QStringLiteral("lunch");
    QString category = QStringLiteral("other");
    LocalizedText name {};
    ServingInfo serving {};
    Macronutrients macros {};
    QStringList dietaryTags {};
    QStringList contraindications {};  // comorbidity flags such as "dm_uncontrolled"
    QString rxNote {};

    // Throws FormatError on a value of the wrong kind, also inside the "micros_mg" and
    // "indices" objects, which are checked but not kept.
    static BdRecipe fromJson(const QJsonObject &json);

    bool isContraindicatedFor(const QSet<QString> &comorbidityFlags) const;
    bool isVegetarian() const;
};

} // namespace orvanta
