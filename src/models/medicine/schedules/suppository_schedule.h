#pragma once

#include <memory>

#include "models/medicine/schedules/base_schedule.h"

namespace orvanta {

class SuppositorySchedule : public BaseSchedule
{
public:
    // Own fields; member defaults are those of the JSON reader.
    struct Fields
    {
        std::optional<QString> frequency;
        QString route = QStringLiteral("মলদ্বারে");
        QString quantity = QStringLiteral("১");
        QString unit = QStringLiteral("টি");

        bool operator==(const Fields &) const = default;
    };

    static inline const QString kType = QStringLiteral("suppository");

    SuppositorySchedule(ScheduleCommonFields common, Fields fields)
        : BaseSchedule(std::move(common)), m_fields(std::move(fields))
    {
    }

    const Fields &fields() const { return m_fields; }

    QString type() const override { return kType; }
    QString getDisplayString() const override;
    QJsonObject toJson() const override;

    // Ignores "type". Throws FormatError on a value of the wrong kind.
    static std::shared_ptr<SuppositorySchedule> fromJson(const QJsonObject &json);

private:
    Fields m_fields;
};

} // namespace orvanta
