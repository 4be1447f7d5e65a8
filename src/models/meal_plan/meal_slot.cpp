#include "models/meal_plan/meal_slot.h"

namespace orvanta {

namespace {

struct SlotRow
{
    const char *key;
    const char *labelEn;
    const char *labelBn;
    double minimumKcal;
};

const SlotRow &row(MealSlot slot)
{
    static const SlotRow rows[] = {
        {"breakfast", "Breakfast", "সকালের নাস্তা", 250},
        {"morning_snack", "Morning Snack", "সকালের হালকা খাবার", 50},
        {"lunch", "Lunch", "দুপুরের খাবার", 350},
        {"evening_snack", "Evening Snack", "বিকালের নাস্তা", 50},
        {"dinner", "Dinner", "রাতের খাবার", 350},
    };
    return rows[int(slot)];
}

} // namespace

const QList<MealSlot> &MealSlotInfo::all()
{
    static const QList<MealSlot> slots = {MealSlot::breakfast, MealSlot::morningSnack, MealSlot::lunch,
                                          MealSlot::eveningSnack, MealSlot::dinner};
    return slots;
}

QString MealSlotInfo::key(MealSlot slot)
{
    return QString::fromUtf8(row(slot).key);
}

QString MealSlotInfo::labelEn(MealSlot slot)
{
    return QString::fromUtf8(row(slot).labelEn);
}

QString MealSlotInfo::labelBn(MealSlot slot)
{
    return QString::fromUtf8(row(slot).labelBn);
}

double MealSlotInfo::minimumKcal(MealSlot slot)
{
    return row(slot).minimumKcal;
}

MealSlot MealSlotInfo::fromKey(const QString &key)
{
    for (MealSlot slot : all()) {
        if (MealSlotInfo::key(slot) == key)
            return slot;
    }
    return MealSlot::breakfast;
}

} // namespace orvanta
