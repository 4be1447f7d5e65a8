#include "models/medicine/schedules/tablet_schedule.h"

#include <QJsonArray>

#include "models/medicine/schedules/schedule_json.h"

namespace orvanta {

namespace sj = schedule_json;

QString TabletSchedule::getDisplayString() const
{
    return gridText(m_fields.timing, m_fields.unit, [this](int index, int code) {
        if (code == -8) {
            const auto it = m_fields.customTexts.constFind(QString::number(index));
            if (it != m_fields.customTexts.constEnd())
                return it.value();
        }
        return scheduleValueToDisplay(code);
    });
}

QJsonObject TabletSchedule::toJson() const
{
    QJsonObject json = BaseSchedule::toJson();
    QJsonArray timing;
    for (double cell : m_fields.timing)
        timing.append(cell);
    json.insert(QStringLiteral("timing"), timing);
    json.insert(QStringLiteral("schedule_count"), m_fields.scheduleCount);
    json.insert(QStringLiteral("unit"), m_fields.unit);
    if (!m_fields.customTexts.isEmpty()) {
        QJsonObject texts;
        for (auto it = m_fields.customTexts.begin(); it != m_fields.customTexts.end(); ++it)
            texts.insert(it.key(), it.value());
        json.insert(QStringLiteral("custom_texts"), texts);
    }
    return json;
}

std::shared_ptr<TabletSchedule> TabletSchedule::fromJson(const QJsonObject &json)
{
    Fields f;
    f.timing = sj::numberList(json, QStringLiteral("timing"), f.timing);
    f.scheduleCount = sj::wholeInt(json, QStringLiteral("schedule_count"), f.scheduleCount);
    f.unit = sj::text(json, QStringLiteral("unit"), f.unit);
    f.customTexts = sj::textMap(json, QStringLiteral("custom_texts"));
    return std::make_shared<TabletSchedule>(parseCommonFields(json), std::move(f));
}

} // namespace orvanta
