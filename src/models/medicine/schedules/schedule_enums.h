#pragma once
// Enums of the dose schedules. JSON carries them by name; the index is the
// declaration order and must not change.

#include <optional>

#include <QString>

namespace orvanta {

enum class ScheduleFrequencyType {
    daily,
    alternateDay,
    everyNDays,
    weekly,
    weekdays,
    prn,
    stat,
    biweekly,
    every3Months,
    every6Months,
    yearly,
};

enum class FoodRelation {
    none,
    withFood,
    beforeMeal30,
    afterMeal2h,
    fasting,
    withFattyMeal,
    atBedtime,
    beforeBreakfast,
};

enum class InfusionRateUnit {
    mlPerHr,
    dropsPerMin,
    mcgKgPerMin,
    unitsPerHr,
    mgPerHr,
};

// The value's own name ("alternateDay").
QString toName(ScheduleFrequencyType value);
QString toName(FoodRelation value);
QString toName(InfusionRateUnit value);

// "FoodRelation.none": the enum's name, a point and the value's name.
QString toString(ScheduleFrequencyType value);
QString toString(FoodRelation value);
QString toString(InfusionRateUnit value);

// The value whose name equals `name` exactly (case-sensitive); nullopt when none does.
template <typename E>
std::optional<E> fromName(const QString &name);

template <>
std::optional<ScheduleFrequencyType> fromName<ScheduleFrequencyType>(const QString &name);
template <>
std::optional<FoodRelation> fromName<FoodRelation>(const QString &name);
template <>
std::optional<InfusionRateUnit> fromName<InfusionRateUnit>(const QString &name);

} // namespace orvanta
