#include "models/medicine/schedules/topical_schedule.h"

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

QString TopicalSchedule::getDisplayString() const
{
    return joinParts({m_fields.frequency, m_fields.area, m_fields.method});
}

QJsonObject TopicalSchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    json.insert(QStringLiteral("frequency"), m_fields.frequency);
    json.insert(QStringLiteral("area"), m_fields.area);
    json.insert(QStringLiteral("method"), m_fields.method);
    return json;
}

std::shared_ptr<TopicalSchedule> TopicalSchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.frequency = sj::text(json, QStringLiteral("frequency"), f.frequency);
    f.area = sj::text(json, QStringLiteral("area"), f.area);
    f.method = sj::text(json, QStringLiteral("method"), f.method);
    return std::make_shared<TopicalSchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
