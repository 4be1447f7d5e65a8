#pragma once

#include <memory>

#include "models/medicine/schedules/base_schedule.h"

namespace orvanta {

class InsulinSchedule : public BaseSchedule
{
public:
    // Own fields; member defaults are those of the JSON reader.
    struct Fields
    {
        QList<double> timing = {0, 0, 0}; // dose cell codes
        QString unit = QStringLiteral("Unit");
        QString route = QStringLiteral("SC");
        std::optional<double> basalDose;
        std::optional<QString> basalTiming;
        bool hasCorrectionScale = false;

        bool operator==(const Fields &) const = default;
    };

    static inline const QString kType = QStringLiteral("insulin");

    InsulinSchedule(ScheduleCommonFields common, Fields fields)
        : BaseSchedule(std::move(common)), m_fields(std::move(fields))
    {
    }

    const Fields &fields() const { return m_fields; }

    QString type() const override { return kType; }
    QString getDisplayString() const override;
    QJsonObject toJson() const override;

    // Ignores "type". Throws FormatError on a value of the wrong kind.
    static std::shared_ptr<InsulinSchedule> fromJson(const QJsonObject &json);

private:
    Fields m_fields;
};

} // namespace orvanta
