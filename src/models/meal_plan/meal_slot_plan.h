#pragma once
// The plan of one meal slot: its energy target and its planned foods in display order.

#include <QJsonObject>
#include <QList>
#include <QString>

#include "models/meal_plan/meal_slot.h"
#include "models/meal_plan/planned_food.h"

namespace orvanta {

struct MealSlotPlan
{
    MealSlot slot = MealSlot::breakfast;
    double targetKcal = 0;
    QList<PlannedFood> items {};

    // The same slot and target with the given items.
    MealSlotPlan copyWith(const QList<PlannedFood> &newItems) const;

    // Sums over the items, unrounded. Oil added by "bhuna_tsp_oil" counts in totalKcal only.
    double totalKcal() const;
    double totalProtein() const;
    double totalCarbs() const;
    double totalFat() const;
    // The known amounts of a nutrient (see PlannedFood::nutrientFor); unknown ones count 0.
    double totalFor(const QString &nutrient) const;
    // Items whose amount of the nutrient is unknown.
    int unknownCountFor(const QString &nutrient) const;

    // An unknown "slot" key reads as breakfast. Throws FormatError on a wrong kind.
    static MealSlotPlan fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace orvanta
