#include "models/medicine/schedules/nasal_schedule.h"

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

QString NasalSchedule::getDisplayString() const
{
    return joinParts({m_fields.frequency, quantityAndUnit(m_fields.quantity, m_fields.unit), m_fields.target});
}

QJsonObject NasalSchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    json.insert(QStringLiteral("frequency"), m_fields.frequency);
    json.insert(QStringLiteral("target"), m_fields.target);
    json.insert(QStringLiteral("quantity"), m_fields.quantity);
    json.insert(QStringLiteral("unit"), m_fields.unit);
    return json;
}

std::shared_ptr<NasalSchedule> NasalSchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.frequency = sj::text(json, QStringLiteral("frequency"), f.frequency);
    f.target = sj::text(json, QStringLiteral("target"), f.target);
    f.quantity = sj::text(json, QStringLiteral("quantity"), f.quantity);
    f.unit = sj::text(json, QStringLiteral("unit"), f.unit);
    return std::make_shared<NasalSchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
