#include "models/medicine/schedules/schedule_enums.h"

#include <array>

namespace orvanta {

namespace {

constexpr std::array<const char *, 11> kFrequencyNames = {
    "daily", "alternateDay", "everyNDays", "weekly", "weekdays", "prn",
    "stat", "biweekly", "every3Months", "every6Months", "yearly",
};

constexpr std::array<const char *, 8> kFoodNames = {
    "none", "withFood", "beforeMeal30", "afterMeal2h",
    "fasting", "withFattyMeal", "atBedtime", "beforeBreakfast",
};

constexpr std::array<const char *, 5> kRateUnitNames = {
    "mlPerHr", "dropsPerMin", "mcgKgPerMin", "unitsPerHr", "mgPerHr",
};

template <typename E, std::size_t N>
std::optional<E> lookup(const std::array<const char *, N> &names, const QString &name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace

QString toName(ScheduleFrequencyType value)
{
    return QString::fromLatin1(kFrequencyNames.at(static_cast<std::size_t>(value)));
}

QString toName(FoodRelation value)
{
    return QString::fromLatin1(kFoodNames.at(static_cast<std::size_t>(value)));
}

QString toName(InfusionRateUnit value)
{
    return QString::fromLatin1(kRateUnitNames.at(static_cast<std::size_t>(value)));
}

QString toString(ScheduleFrequencyType value)
{
    return QStringLiteral("ScheduleFrequencyType.") + toName(value);
}

QString toString(FoodRelation value)
{
    return QStringLiteral("FoodRelation.") + toName(value);
}

QString toString(InfusionRateUnit value)
{
    return QStringLiteral("InfusionRateUnit.") + toName(value);
}

template <>
std::optional<ScheduleFrequencyType> fromName<ScheduleFrequencyType>(const QString &name)
{
    return lookup<ScheduleFrequencyType>(kFrequencyNames, name);
}

template <>
std::optional<FoodRelation> fromName<FoodRelation>(const QString &name)
{
    return lookup<FoodRelation>(kFoodNames, name);
}

template <>
std::optional<InfusionRateUnit> fromName<InfusionRateUnit>(const QString &name)
{
    return lookup<InfusionRateUnit>(kRateUnitNames, name);
}

} // namespace orvanta
