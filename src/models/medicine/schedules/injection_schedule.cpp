#include "models/medicine/schedules/injection_schedule.h"

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

QString InjectionSchedule::getDisplayString() const
{
    return joinParts({m_fields.frequency, quantityAndUnit(m_fields.quantity, m_fields.unit), m_fields.route});
}

QJsonObject InjectionSchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    json.insert(QStringLiteral("frequency"), m_fields.frequency);
    json.insert(QStringLiteral("quantity"), m_fields.quantity);
    json.insert(QStringLiteral("unit"), m_fields.unit);
    json.insert(QStringLiteral("route"), m_fields.route);
    return json;
}

std::shared_ptr<InjectionSchedule> InjectionSchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.frequency = sj::text(json, QStringLiteral("frequency"), f.frequency);
    f.quantity = sj::text(json, QStringLiteral("quantity"), f.quantity);
    f.unit = sj::text(json, QStringLiteral("unit"), f.unit);
    f.route = sj::text(json, QStringLiteral("route"), f.route);
    return std::make_shared<InjectionSchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
