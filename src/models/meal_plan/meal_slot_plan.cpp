#include "models/meal_plan/meal_slot_plan.h"

#include <QJsonArray>

#include "models/meal_plan/meal_plan_json.h"

namespace orvanta {

MealSlotPlan MealSlotPlan::copyWith(const QList<PlannedFood> &newItems) const
{
    return MealSlotPlan {slot, targetKcal, newItems};
}

double MealSlotPlan::totalKcal() const
{
    double sum = 0;
    for (const PlannedFood &f : items)
        sum += f.kcal();
    return sum;
}

double MealSlotPlan::totalProtein() const
{
    double sum = 0;
    for (const PlannedFood &f : items)
        sum += f.proteinPerUnit * f.quantity;
    return sum;
}

double MealSlotPlan::totalCarbs() const
{
    double sum = 0;
    for (const PlannedFood &f : items)
        sum += f.carbsPerUnit * f.quantity;
    return sum;
}

double MealSlotPlan::totalFat() const
{
    double sum = 0;
    for (const PlannedFood &f : items)
        sum += f.fatPerUnit * f.quantity;
    return sum;
}

double MealSlotPlan::totalFor(const QString &nutrient) const
{
    double sum = 0;
    for (const PlannedFood &f : items)
        sum += f.nutrientFor(nutrient).value_or(0);
    return sum;
}

int MealSlotPlan::unknownCountFor(const QString &nutrient) const
{
    int count = 0;
    for (const PlannedFood &f : items) {
        if (f.isUnverifiableFor(nutrient))
            ++count;
    }
    return count;
}

MealSlotPlan MealSlotPlan::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "MealSlotPlan";
    MealSlotPlan p;
    p.slot = MealSlotInfo::fromKey(meal_plan_json::textForm(json, "slot", QStringLiteral("breakfast")));
    p.targetKcal = meal_plan_json::optNumber(json, "target_kcal", r).value_or(0);
    for (const QJsonObject &item : meal_plan_json::objectsOfList(json, "items", r))
        p.items.append(PlannedFood::fromJson(item));
    return p;
}

QJsonObject MealSlotPlan::toJson() const
{
    QJsonArray list;
    for (const PlannedFood &f : items)
        list.append(f.toJson());
    return QJsonObject {{QStringLiteral("slot"), MealSlotInfo::key(slot)},
                        {QStringLiteral("target_kcal"), targetKcal},
                        {QStringLiteral("items"), list}};
}

} // namespace orvanta
