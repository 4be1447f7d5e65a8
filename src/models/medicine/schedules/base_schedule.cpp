#include "models/medicine/schedules/base_schedule.h"

#include <algorithm>
#include <cmath>

#include <QJsonArray>

#include "models/medicine/schedules/schedule_json.h"
#include "models/medicine/dose_code.h"
#include "models/medicine/medicine_form_helpers.h"

namespace orvanta {

namespace sj = schedule_json;

QJsonObject BaseSchedule::toJson() const
{
    const ScheduleCommonFields &c = m_common;
    QJsonObject json;
    json.insert(QStringLiteral("type"), type());
    json.insert(QStringLiteral("duration_value"), c.durationValue);
    json.insert(QStringLiteral("duration_unit"), c.durationUnit);
    json.insert(QStringLiteral("has_interval"), c.hasInterval);
    json.insert(QStringLiteral("interval_pattern"), c.intervalPattern);
    json.insert(QStringLiteral("till_number"), c.tillNumber);
    json.insert(QStringLiteral("till_unit"), c.tillUnit);
    json.insert(QStringLiteral("show_tarapor"), c.showTarapor);
    json.insert(QStringLiteral("show_evabe"), c.showEvabe);
    json.insert(QStringLiteral("evabe_number"), c.evabeNumber);
    json.insert(QStringLiteral("evabe_unit"), c.evabeUnit);
    if (c.daysOfWeek) {
        QJsonArray days;
        for (int d : *c.daysOfWeek)
            days.append(d);
        json.insert(QStringLiteral("daysOfWeek"), days);
    }
    json.insert(QStringLiteral("frequency_type"), toName(c.frequencyType));
    json.insert(QStringLiteral("repeat_cycle"), c.repeatCycle);
    json.insert(QStringLiteral("sequence"), c.sequence);
    json.insert(QStringLiteral("interval_days"), c.intervalDays);
    json.insert(QStringLiteral("food_relation"), toName(c.foodRelation));
    if (c.positionInstruction && !c.positionInstruction->isEmpty())
        json.insert(QStringLiteral("position_instruction"), *c.positionInstruction);
    return json;
}

ScheduleCommonFields BaseSchedule::parseCommonFields(const QJsonObject &json)
{
    ScheduleCommonFields c;
    c.durationValue = sj::text(json, QStringLiteral("duration_value"), QString());
    c.durationUnit = sj::text(json, QStringLiteral("duration_unit"), QStringLiteral("দিন"));
    c.hasInterval = sj::isTrue(json, QStringLiteral("has_interval"));
    c.intervalPattern = sj::text(json, QStringLiteral("interval_pattern"), QString());
    c.tillNumber = sj::text(json, QStringLiteral("till_number"), QString());
    c.tillUnit = sj::text(json, QStringLiteral("till_unit"), QStringLiteral("মাস"));
    c.showTarapor = sj::isTrue(json, QStringLiteral("show_tarapor"));
    c.showEvabe = sj::isTrue(json, QStringLiteral("show_evabe"));
    c.evabeNumber = sj::text(json, QStringLiteral("evabe_number"), QString());
    c.evabeUnit = sj::text(json, QStringLiteral("evabe_unit"), QStringLiteral("মাস"));
    c.daysOfWeek = sj::optIntList(json, QStringLiteral("daysOfWeek"));

    const QString frequencyKey = QStringLiteral("frequency_type");
    if (json.contains(frequencyKey)) {
        const QJsonValue v = json.value(frequencyKey);
        c.frequencyType = v.isString()
            ? fromName<ScheduleFrequencyType>(v.toString()).value_or(ScheduleFrequencyType::daily)
            : ScheduleFrequencyType::daily;
    } else if (c.hasInterval) {
        // Written before frequency types existed: infer from the old fields.
        c.frequencyType = ScheduleFrequencyType::alternateDay;
    } else if (c.daysOfWeek && !c.daysOfWeek->isEmpty()) {
        c.frequencyType = ScheduleFrequencyType::weekdays;
    } else {
        c.frequencyType = ScheduleFrequencyType::daily;
    }

    c.repeatCycle = sj::isTrue(json, QStringLiteral("repeat_cycle"));
    c.sequence = sj::truncatedInt(json, QStringLiteral("sequence"), 0);
    c.intervalDays = sj::truncatedInt(json, QStringLiteral("interval_days"), 2);

    const QJsonValue food = json.value(QStringLiteral("food_relation"));
    c.foodRelation = food.isString() ? fromName<FoodRelation>(food.toString()).value_or(FoodRelation::none)
                                     : FoodRelation::none;
    c.positionInstruction = sj::optText(json, QStringLiteral("position_instruction"));
    return c;
}

QString BaseSchedule::scheduleValueToDisplay(int code)
{
    // One codec for screen and paper: 1½ reads "১ ১/২" here as in the dose box.
    if (code == -7)
        return QStringLiteral("আধাবেলা");
    return DoseCode::label(code, true);
}

QString BaseSchedule::getDurationString() const
{
    static const QString kOngoing = QStringLiteral("চলবে");
    static const QStringList kDayNames = {
        QStringLiteral("রবি"), QStringLiteral("সোম"), QStringLiteral("মঙ্গল"), QStringLiteral("বুধ"),
        QStringLiteral("বৃহ"), QStringLiteral("শুক্র"), QStringLiteral("শনি"),
    };
    const ScheduleCommonFields &c = m_common;

    QString suffix;
    if (c.daysOfWeek && !c.daysOfWeek->isEmpty()) {
        QList<int> days = *c.daysOfWeek;
        std::sort(days.begin(), days.end());
        QStringList names;
        for (int d : days) {
            if (d >= 0 && d <= 6)
                names.append(kDayNames.at(d));
        }
        if (!names.isEmpty())
            suffix = QStringLiteral(" (") + names.join(QLatin1Char('-')) + QLatin1Char(')');
    }

    if (c.durationUnit == kOngoing || c.durationValue == kOngoing)
        return kOngoing + suffix;

    QString phrase;
    if (!c.durationValue.isEmpty() && c.durationValue != QLatin1String("0"))
        phrase = c.durationValue + QLatin1Char(' ') + c.durationUnit;
    else if (!c.durationUnit.isEmpty())
        phrase = c.durationUnit;

    const bool tillOngoing = c.tillUnit == kOngoing;
    if (c.hasInterval && !c.intervalPattern.isEmpty() && (!c.tillNumber.isEmpty() || tillOngoing)) {
        phrase += QStringLiteral(", ") + c.intervalPattern;
        if (c.showEvabe)
            phrase += QStringLiteral(" এভাবে");
        if (tillOngoing)
            phrase += QLatin1Char(' ') + kOngoing;
        else
            phrase += QLatin1Char(' ') + c.tillNumber + QLatin1Char(' ') + c.tillUnit + QStringLiteral(" পর্যন্ত");
        return phrase + suffix;
    }

    if (c.showEvabe && !c.evabeNumber.isEmpty())
        phrase += QStringLiteral(", এভাবে ") + c.evabeNumber + QLatin1Char(' ') + c.evabeUnit + QStringLiteral(" পর্যন্ত");
    return phrase + suffix;
}

static int truncateCell(double cell)
{
    if (std::isnan(cell))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(cell), -2147483648.0, 2147483647.0));
}

QString BaseSchedule::gridText(const QList<double> &timing, const QString &unit,
                               const std::function<QString(int, int)> &cellText)
{
    if (std::all_of(timing.begin(), timing.end(), [](double cell) { return cell == 0; }))
        return QString(); // also for an empty grid
    QStringList cells;
    cells.reserve(timing.size());
    for (int i = 0; i < timing.size(); ++i)
        cells.append(cellText(i, truncateCell(timing.at(i))));
    return cells.join(QLatin1Char('+')) + QLatin1Char(' ') + unit;
}

QString BaseSchedule::joinParts(const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts) {
        if (!p.isEmpty())
            kept.append(p);
    }
    return kept.join(QStringLiteral(", "));
}

QString BaseSchedule::quantityAndUnit(const QString &quantity, const QString &unit)
{
    if (quantity.isEmpty() || unit.isEmpty())
        return QString();
    return quantity + QLatin1Char(' ') + unit;
}

} // namespace orvanta
