#pragma once

#include <memory>

#include "models/medicine/schedules/base_schedule.h"

namespace orvanta {

class SyrupSchedule : public BaseSchedule
{
public:
    // Own fields; member defaults are those of the JSON reader.
    struct Fields
    {
        QList<double> timing = {1, 1, 1}; // dose cell codes
        int scheduleCount = 3;
        QString unit = QStringLiteral("চামচ (5 ml)");

        bool operator==(const Fields &) const = default;
    };

    static inline const QString kType = QStringLiteral("syrup");

    SyrupSchedule(ScheduleCommonFields common, Fields fields)
        : BaseSchedule(std::move(common)), m_fields(std::move(fields))
    {
    }

    const Fields &fields() const { return m_fields; }

    QString type() const override { return kType; }
    QString getDisplayString() const override;
    QJsonObject toJson() const override;

    // Ignores "type". Throws FormatError on a value of the wrong kind.
    static std::shared_ptr<SyrupSchedule> fromJson(const QJsonObject &json);

private:
    Fields m_fields;
};

} // namespace orvanta
