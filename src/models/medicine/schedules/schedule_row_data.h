#pragma once
// The medicine editor's row for one schedule phase, as far as the schedule
// factory reads it through its map form.

#include <optional>

#include <QList>
#include <QString>
#include <QVariantMap>

#include "models/medicine/schedules/schedule_enums.h"

namespace orvanta {

struct ScheduleRowData
{
    QList<int> scheduleValues; // dose cell codes
    int scheduleCount = 3;
    QString unitType;
    QString durationValue;
    QString durationUnit;
    // "পর পর" for an alternate-day phase, comma-separated weekday codes for a
    // weekday phase, the device for an inhaler.
    QString interval;
    QString tillNumber;
    QString tillUnit;
    QString evabeNumber;
    QString evabeUnit;
    bool showTaraporOnPrint = false;
    bool showEvabeOnPrint = false;
    QString formType; // the row's own dosage form; may be empty
    QString route;
    QString dosageText;
    QString quantity;
    QString dilution;
    QString infusionRate;
    ScheduleFrequencyType frequencyType = ScheduleFrequencyType::daily;
    bool repeatCycle = false;
    int sequence = 0;
    int intervalDays = 2;
    FoodRelation foodRelation = FoodRelation::none;
    std::optional<QString> positionInstruction;
    std::optional<double> rateNumeric;
    std::optional<QString> rateUnitName; // name of an InfusionRateUnit value
    std::optional<double> totalVolumeMl;
    std::optional<double> durationHrsIV;
    std::optional<QString> concentration;
    std::optional<double> basalDose;
    std::optional<QString> basalTiming;
    bool hasCorrectionScale = false;
    std::optional<double> wearDurationHrs;
    std::optional<double> patchFreePeriodHrs;
    bool rotateSite = true;
    std::optional<QString> siteInstructions;

    // Every field under its own name, plus "daysOfWeek" parsed from `interval`
    // for a weekday phase. Optional fields that are none give a null value;
    // enum fields hold the enum value itself. Never fails.
    QVariantMap toMap() const;
};

} // namespace orvanta
