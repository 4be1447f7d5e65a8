#pragma once

#include <memory>

#include "models/medicine/schedules/base_schedule.h"

namespace orvanta {

class InjectionSchedule : public BaseSchedule
{
public:
    // Own fields; member defaults are those of the JSON reader.
    struct Fields
    {
        QString frequency = QStringLiteral("দিনে ১ বার");
        QString quantity = QStringLiteral("1");
        QString unit = QStringLiteral("অ্যাম্পুল");
        QString route = QStringLiteral("মাংসে");

        bool operator==(const Fields &) const = default;
    };

    static inline const QString kType = QStringLiteral("injection");

    InjectionSchedule(ScheduleCommonFields common, Fields fields)
        : BaseSchedule(std::move(common)), m_fields(std::move(fields))
    {
    }

    const Fields &fields() const { return m_fields; }

    QString type() const override { return kType; }
    QString getDisplayString() const override;
    QJsonObject toJson() const override;

    // Ignores "type". Throws FormatError on a value of the wrong kind.
    static std::shared_ptr<InjectionSchedule> fromJson(const QJsonObject &json);

private:
    Fields m_fields;
};

} // namespace orvanta
