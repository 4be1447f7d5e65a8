#include "models/medicine/schedules/schedule_row_data.h"

namespace orvanta {

namespace {

template <typename T>
QVariant optional(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

QVariantMap ScheduleRowData::toMap() const
{
    QVariantList cells;
    cells.reserve(scheduleValues.size());
    for (int v : scheduleValues)
        cells.append(v);

    QVariant days;
    if (frequencyType == ScheduleFrequencyType::weekdays && !interval.isEmpty()) {
        QVariantList list;
        const QStringList parts = interval.split(QLatin1Char(','));
        for (const QString &part : parts) {
            const QString trimmed = part.trimmed();
            if (trimmed.isEmpty())
                continue;
            bool ok = false;
            const int day = trimmed.toInt(&ok);
            if (ok && day >= 0)
                list.append(day);
        }
        days = list;
    }

    QVariantMap map;
    map.insert(QStringLiteral("scheduleValues"), cells);
    map.insert(QStringLiteral("scheduleCount"), scheduleCount);
    map.insert(QStringLiteral("unitType"), unitType);
    map.insert(QStringLiteral("durationValue"), durationValue);
    map.insert(QStringLiteral("durationUnit"), durationUnit);
    map.insert(QStringLiteral("interval"), interval);
    map.insert(QStringLiteral("tillNumber"), tillNumber);
    map.insert(QStringLiteral("tillUnit"), tillUnit);
    map.insert(QStringLiteral("evabeNumber"), evabeNumber);
    map.insert(QStringLiteral("evabeUnit"), evabeUnit);
    map.insert(QStringLiteral("showTaraporOnPrint"), showTaraporOnPrint);
    map.insert(QStringLiteral("showEvabeOnPrint"), showEvabeOnPrint);
    map.insert(QStringLiteral("formType"), formType);
    map.insert(QStringLiteral("route"), route);
    map.insert(QStringLiteral("dosageText"), dosageText);
    map.insert(QStringLiteral("quantity"), quantity);
    map.insert(QStringLiteral("dilution"), dilution);
    map.insert(QStringLiteral("infusionRate"), infusionRate);
    map.insert(QStringLiteral("frequencyType"), QVariant::fromValue(frequencyType));
    map.insert(QStringLiteral("repeatCycle"), repeatCycle);
    map.insert(QStringLiteral("sequence"), sequence);
    map.insert(QStringLiteral("intervalDays"), intervalDays);
    map.insert(QStringLiteral("daysOfWeek"), days);
    map.insert(QStringLiteral("foodRelation"), QVariant::fromValue(foodRelation));
    map.insert(QStringLiteral("positionInstruction"), optional(positionInstruction));
    map.insert(QStringLiteral("rateNumeric"), optional(rateNumeric));
    map.insert(QStringLiteral("rateUnitName"), optional(rateUnitName));
    map.insert(QStringLiteral("totalVolumeMl"), optional(totalVolumeMl));
    map.insert(QStringLiteral("durationHrsIV"), optional(durationHrsIV));
    map.insert(QStringLiteral("concentration"), optional(concentration));
    map.insert(QStringLiteral("basalDose"), optional(basalDose));
    map.insert(QStringLiteral("basalTiming"), optional(basalTiming));
    map.insert(QStringLiteral("hasCorrectionScale"), hasCorrectionScale);
    map.insert(QStringLiteral("wearDurationHrs"), optional(wearDurationHrs));
    map.insert(QStringLiteral("patchFreePeriodHrs"), optional(patchFreePeriodHrs));
    map.insert(QStringLiteral("rotateSite"), rotateSite);
    map.insert(QStringLiteral("siteInstructions"), optional(siteInstructions));
    return map;
}

} // namespace orvanta
