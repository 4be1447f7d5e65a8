#pragma once
// One day of oral meals in the five meal slots. A value that owns its slots: every change
// makes a new plan. Kept as JSON text inside saved meal plans and templates.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "models/meal_plan/meal_slot.h"
#include "models/meal_plan/meal_slot_plan.h"

namespace orvanta {

struct StructuredMealPlan
{
    QString dietProfileId = QStringLiteral("general");
    double targetCalories = 0;
    QString gender = QStringLiteral("male");
    // An ordered map from slot to plan: at most one plan per slot, in the order written to
    // JSON and summed. Plans made by empty() or read from JSON hold all five slots.
    QList<MealSlotPlan> slots {};
    QStringList notes {};
    QStringList warnings {};

    // All five slots in canonical order, empty, each with share × the day's target; a slot
    // missing from the shares gets 0.2.
    static StructuredMealPlan empty(const QString &dietProfileId, const QMap<MealSlot, double> &slotShares,
                                    const QString &gender, double targetCalories);

    struct Changes
    {
        std::optional<QList<MealSlotPlan>> slots {};
        std::optional<QStringList> notes {};
        std::optional<QStringList> warnings {};
    };
    // Profile id, target and gender are always kept.
    StructuredMealPlan copyWith(const Changes &changes) const;
    // The given plan in its slot's place; a slot not yet present is appended.
    StructuredMealPlan replaceSlot(const MealSlotPlan &plan) const;

    // The plan of a slot, when the map holds one.
    const MealSlotPlan *slotPlan(MealSlot slot) const;

    // Sums of the slot totals, unrounded.
    double totalKcal() const;
    double totalProtein() const;
    double totalCarbs() const;
    double totalFat() const;
    double totalFor(const QString &nutrient) const;
    int unknownCountFor(const QString &nutrient) const;
    // No slot holds an item (also true without slots).
    bool isEmpty() const;

    // Missing slots are added empty in canonical order after those read; a later object for
    // a slot replaces the earlier one in its place. Throws FormatError on a wrong kind.
    static StructuredMealPlan fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace orvanta
