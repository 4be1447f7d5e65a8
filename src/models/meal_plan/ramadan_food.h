#pragma once
// One food of the Ramadan fasting catalogue, in the nested JSON form of the built-in list.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "models/meal_plan/food_nutrients.h"

namespace orvanta {

struct RamadanFood
{
    QString id {};
    QString category = QStringLiteral("other");
    LocalizedText name {};
    ServingInfo serving {};
    Macronutrients macros {};
    Micronutrients microsMg {};
    ClinicalIndices indices {};
    RamadanMetrics ramadanMetrics {};
    QStringList contraindications {};
    QString rxNote {};

    // Throws FormatError on a value of the wrong kind anywhere in the food.
    static RamadanFood fromJson(const QJsonObject &json);

    // True when any of the patient's condition tags is one of the food's contraindications.
    bool isContraindicatedFor(const QStringList &conditionTags) const;
};

} // namespace orvanta
