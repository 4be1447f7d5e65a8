#include "models/meal_plan/structured_meal_plan.h"

#include <QJsonArray>

#include "models/meal_plan/meal_plan_json.h"

namespace orvanta {

namespace {

constexpr double kDefaultSlotShare = 0.2;

// Sets the plan of its slot in place, or appends it when the slot is new.
void putSlot(QList<MealSlotPlan> &slots, const MealSlotPlan &plan)
{
    for (MealSlotPlan &existing : slots) {
        if (existing.slot == plan.slot) {
            existing = plan;
            return;
        }
    }
    slots.append(plan);
}

} // namespace

StructuredMealPlan StructuredMealPlan::empty(const QString &dietProfileId, const QMap<MealSlot, double> &slotShares,
                                             const QString &gender, double targetCalories)
{
    StructuredMealPlan plan;
    plan.dietProfileId = dietProfileId;
    plan.targetCalories = targetCalories;
    plan.gender = gender;
    for (MealSlot slot : MealSlotInfo::all())
        plan.slots.append(MealSlotPlan {slot, slotShares.value(slot, kDefaultSlotShare) * targetCalories, {}});
    return plan;
}

StructuredMealPlan StructuredMealPlan::copyWith(const Changes &changes) const
{
    StructuredMealPlan copy = *this;
    if (changes.slots) {
        // The slot list is a map: a later plan for a slot replaces an earlier one.
        copy.slots.clear();
        for (const MealSlotPlan &p : *changes.slots)
            putSlot(copy.slots, p);
    }
    if (changes.notes)
        copy.notes = *changes.notes;
    if (changes.warnings)
        copy.warnings = *changes.warnings;
    return copy;
}

StructuredMealPlan StructuredMealPlan::replaceSlot(const MealSlotPlan &plan) const
{
    StructuredMealPlan copy = *this;
    putSlot(copy.slots, plan);
    return copy;
}

const MealSlotPlan *StructuredMealPlan::slotPlan(MealSlot slot) const
{
    for (const MealSlotPlan &p : slots) {
        if (p.slot == slot)
            return &p;
    }
    return nullptr;
}

double StructuredMealPlan::totalKcal() const
{
    double sum = 0;
    for (const MealSlotPlan &p : slots)
        sum += p.totalKcal();
    return sum;
}

double StructuredMealPlan::totalProtein() const
{
    double sum = 0;
    for (const MealSlotPlan &p : slots)
        sum += p.totalProtein();
    return sum;
}

double StructuredMealPlan::totalCarbs() const
{
    double sum = 0;
    for (const MealSlotPlan &p : slots)
        sum += p.totalCarbs();
    return sum;
}

double StructuredMealPlan::totalFat() const
{
    double sum = 0;
    for (const MealSlotPlan &p : slots)
        sum += p.totalFat();
    return sum;
}

double StructuredMealPlan::totalFor(const QString &nutrient) const
{
    double sum = 0;
    for (const MealSlotPlan &p : slots)
        sum += p.totalFor(nutrient);
    return sum;
}

int StructuredMealPlan::unknownCountFor(const QString &nutrient) const
{
    int count = 0;
    for (const MealSlotPlan &p : slots)
        count += p.unknownCountFor(nutrient);
    return count;
}

bool StructuredMealPlan::isEmpty() const
{
    for (const MealSlotPlan &p : slots) {
        if (!p.items.isEmpty())
            return false;
    }
    return true;
}

StructuredMealPlan StructuredMealPlan::fromJson(const QJsonObject &json)
{
    constexpr const char *r = "StructuredMealPlan";
    StructuredMealPlan plan;
    for (const QJsonObject &o : meal_plan_json::objectsOfList(json, "slots", r))
        putSlot(plan.slots, MealSlotPlan::fromJson(o));
    for (MealSlot slot : MealSlotInfo::all()) {
        if (!plan.slotPlan(slot))
            plan.slots.append(MealSlotPlan {slot, 0, {}});
    }
    plan.dietProfileId = meal_plan_json::textForm(json, "diet_profile_id", plan.dietProfileId);
    plan.targetCalories = meal_plan_json::optNumber(json, "target_calories", r).value_or(0);
    plan.gender = meal_plan_json::textForm(json, "gender", plan.gender);
    plan.notes = meal_plan_json::textFormList(json, "notes", r);
    plan.warnings = meal_plan_json::textFormList(json, "warnings", r);
    return plan;
}

QJsonObject StructuredMealPlan::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("diet_profile_id"), dietProfileId);
    o.insert(QStringLiteral("target_calories"), targetCalories);
    o.insert(QStringLiteral("gender"), gender);
    QJsonArray list;
    for (const MealSlotPlan &p : slots)
        list.append(p.toJson());
    o.insert(QStringLiteral("slots"), list);
    if (!notes.isEmpty())
        o.insert(QStringLiteral("notes"), QJsonArray::fromStringList(notes));
    if (!warnings.isEmpty())
        o.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(warnings));
    return o;
}

} // namespace orvanta
