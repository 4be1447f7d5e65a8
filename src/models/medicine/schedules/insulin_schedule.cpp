#include "models/medicine/schedules/insulin_schedule.h"

#include <QJsonArray>

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

QString InsulinSchedule::getDisplayString() const
{
    const QString dose =
        gridText(m_fields.timing, m_fields.unit, [](int, int code) { return scheduleValueToDisplay(code); });
    if (dose.isEmpty() || m_fields.route.isEmpty())
        return dose;
    return dose + QLatin1Char(' ') + m_fields.route;
}

QJsonObject InsulinSchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    QJsonArray timing;
    for (double cell : m_fields.timing)
        timing.append(cell);
    json.insert(QStringLiteral("timing"), timing);
    json.insert(QStringLiteral("unit"), m_fields.unit);
    json.insert(QStringLiteral("route"), m_fields.route);
    if (m_fields.basalDose)
        json.insert(QStringLiteral("basal_dose"), *m_fields.basalDose);
    if (m_fields.basalTiming && !m_fields.basalTiming->isEmpty())
        json.insert(QStringLiteral("basal_timing"), *m_fields.basalTiming);
    if (m_fields.hasCorrectionScale)
        json.insert(QStringLiteral("has_correction_scale"), true);
    return json;
}

std::shared_ptr<InsulinSchedule> InsulinSchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.timing = sj::numberList(json, QStringLiteral("timing"), f.timing);
    f.unit = sj::text(json, QStringLiteral("unit"), f.unit);
    f.route = sj::text(json, QStringLiteral("route"), f.route);
    f.basalDose = sj::optNumber(json, QStringLiteral("basal_dose"));
    f.basalTiming = sj::optText(json, QStringLiteral("basal_timing"));
    f.hasCorrectionScale = sj::isTrue(json, QStringLiteral("has_correction_scale"));
    return std::make_shared<InsulinSchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
