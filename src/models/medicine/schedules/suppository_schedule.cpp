#include "models/medicine/schedules/suppository_schedule.h"

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

namespace {

// An empty text counts as missing here: a suppository always prints its dose and route.
QString textOrDefault(const QJsonObject &json, const QString &key, const QString &fallback)
{
    const QString value = sj::text(json, key, fallback);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString SuppositorySchedule::getDisplayString() const
{
    return joinParts({m_fields.frequency.value_or(QString()), quantityAndUnit(m_fields.quantity, m_fields.unit),
                      m_fields.route});
}

QJsonObject SuppositorySchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    if (m_fields.frequency)
        json.insert(QStringLiteral("frequency"), *m_fields.frequency);
    json.insert(QStringLiteral("route"), m_fields.route);
    json.insert(QStringLiteral("quantity"), m_fields.quantity);
    json.insert(QStringLiteral("unit"), m_fields.unit);
    return json;
}

std::shared_ptr<SuppositorySchedule> SuppositorySchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.frequency = sj::optText(json, QStringLiteral("frequency"));
    f.route = textOrDefault(json, QStringLiteral("route"), f.route);
    f.quantity = textOrDefault(json, QStringLiteral("quantity"), f.quantity);
    f.unit = textOrDefault(json, QStringLiteral("unit"), f.unit);
    return std::make_shared<SuppositorySchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
