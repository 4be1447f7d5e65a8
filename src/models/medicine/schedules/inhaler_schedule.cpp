#include "models/medicine/schedules/inhaler_schedule.h"

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

QString InhalerSchedule::getDisplayString() const
{
    const QString device =
        m_fields.device.isEmpty() ? QString() : QLatin1Char('(') + m_fields.device + QLatin1Char(')');
    return joinParts({m_fields.frequency, quantityAndUnit(m_fields.puffs, m_fields.unit), m_fields.place, device});
}

QJsonObject InhalerSchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    json.insert(QStringLiteral("frequency"), m_fields.frequency);
    json.insert(QStringLiteral("device"), m_fields.device);
    json.insert(QStringLiteral("puffs"), m_fields.puffs);
    json.insert(QStringLiteral("unit"), m_fields.unit);
    json.insert(QStringLiteral("place"), m_fields.place);
    return json;
}

std::shared_ptr<InhalerSchedule> InhalerSchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.frequency = sj::text(json, QStringLiteral("frequency"), f.frequency);
    f.device = sj::text(json, QStringLiteral("device"), f.device);
    f.puffs = sj::text(json, QStringLiteral("puffs"), f.puffs);
    f.unit = sj::text(json, QStringLiteral("unit"), f.unit);
    f.place = sj::text(json, QStringLiteral("place"), f.place);
    return std::make_shared<InhalerSchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
