#include "models/medicine/schedules/injection_iv_schedule.h"

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

QString InjectionIVSchedule::getDisplayString() const
{
    // The numeric infusion fields serve calculators, not the printed line.
    return joinParts({m_fields.frequency, quantityAndUnit(m_fields.quantity, m_fields.unit), m_fields.route,
                      m_fields.dilution, m_fields.infusionRate});
}

QJsonObject InjectionIVSchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    json.insert(QStringLiteral("frequency"), m_fields.frequency);
    json.insert(QStringLiteral("quantity"), m_fields.quantity);
    json.insert(QStringLiteral("unit"), m_fields.unit);
    json.insert(QStringLiteral("route"), m_fields.route);
    json.insert(QStringLiteral("dilution"), m_fields.dilution);
    json.insert(QStringLiteral("infusion_rate"), m_fields.infusionRate);
    if (m_fields.rateNumeric)
        json.insert(QStringLiteral("rate_numeric"), *m_fields.rateNumeric);
    if (m_fields.rateUnit)
        json.insert(QStringLiteral("rate_unit"), toName(*m_fields.rateUnit));
    if (m_fields.totalVolumeMl)
        json.insert(QStringLiteral("total_volume_ml"), *m_fields.totalVolumeMl);
    if (m_fields.durationHrs)
        json.insert(QStringLiteral("duration_hrs"), *m_fields.durationHrs);
    if (m_fields.concentration && !m_fields.concentration->isEmpty())
        json.insert(QStringLiteral("concentration"), *m_fields.concentration);
    return json;
}

std::shared_ptr<InjectionIVSchedule> InjectionIVSchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.frequency = sj::text(json, QStringLiteral("frequency"), f.frequency);
    f.quantity = sj::text(json, QStringLiteral("quantity"), f.quantity);
    f.unit = sj::text(json, QStringLiteral("unit"), f.unit);
    f.route = sj::text(json, QStringLiteral("route"), f.route);
    f.dilution = sj::text(json, QStringLiteral("dilution"), f.dilution);
    f.infusionRate = sj::text(json, QStringLiteral("infusion_rate"), f.infusionRate);
    f.rateNumeric = sj::optNumber(json, QStringLiteral("rate_numeric"));
    const QString rateUnitKey = QStringLiteral("rate_unit");
    if (json.contains(rateUnitKey)) {
        // A present key always yields a unit; an unknown name means the default one.
        const QJsonValue v = json.value(rateUnitKey);
        f.rateUnit = v.isString() ? fromName<InfusionRateUnit>(v.toString()).value_or(InfusionRateUnit::mlPerHr)
                                  : InfusionRateUnit::mlPerHr;
    }
    f.totalVolumeMl = sj::optNumber(json, QStringLiteral("total_volume_ml"));
    f.durationHrs = sj::optNumber(json, QStringLiteral("duration_hrs"));
    f.concentration = sj::optText(json, QStringLiteral("concentration"));
    return std::make_shared<InjectionIVSchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
