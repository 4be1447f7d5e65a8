#include "models/medicine/schedules/syrup_schedule.h"

#include <QJsonArray>

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

QString SyrupSchedule::getDisplayString() const
{
    return gridText(m_fields.timing, m_fields.unit, [](int, int code) { return scheduleValueToDisplay(code); });
}

QJsonObject SyrupSchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    QJsonArray timing;
    for (double cell : m_fields.timing)
        timing.append(cell);
    json.insert(QStringLiteral("timing"), timing);
    json.insert(QStringLiteral("schedule_count"), m_fields.scheduleCount);
    json.insert(QStringLiteral("unit"), m_fields.unit);
    return json;
}

std::shared_ptr<SyrupSchedule> SyrupSchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.timing = sj::numberList(json, QStringLiteral("timing"), f.timing);
    f.scheduleCount = sj::wholeInt(json, QStringLiteral("schedule_count"), f.scheduleCount);
    f.unit = sj::text(json, QStringLiteral("unit"), f.unit);
    return std::make_shared<SyrupSchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
