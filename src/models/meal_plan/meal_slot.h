#pragma once
// The five meal slots of a day. Declaration order is the canonical slot order everywhere:
// new plans, filling of missing slots, displays and comparisons.

#include <QList>
#include <QString>

namespace orvanta {

enum class MealSlot { breakfast, morningSnack, lunch, eveningSnack, dinner };

class MealSlotInfo
{
public:
    // The five slots in canonical order.
    static const QList<MealSlot> &all();

    // "breakfast", "morning_snack", "lunch", "evening_snack", "dinner": the key in every JSON
    // form of plans and feeding modes.
    static QString key(MealSlot slot);
    static QString labelEn(MealSlot slot);
    static QString labelBn(MealSlot slot);
    // The least energy that calorie redistribution leaves in a slot it takes energy from.
    static double minimumKcal(MealSlot slot);

    // The slot whose key equals the text exactly; any other text, empty included, gives
    // breakfast.
    static MealSlot fromKey(const QString &key);
};

} // namespace orvanta
