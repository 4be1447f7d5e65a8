#pragma once

#include <memory>

#include "models/medicine/schedules/base_schedule.h"

namespace orvanta {

class InhalerSchedule : public BaseSchedule
{
public:
    // Own fields; member defaults are those of the JSON reader.
    struct Fields
    {
        QString frequency = QStringLiteral("দিনে ২ বার");
        QString device = QStringLiteral("MDI");
        QString puffs = QStringLiteral("২");
        QString unit = QStringLiteral("পাফ");
        QString place = QStringLiteral("মুখে");

        bool operator==(const Fields &) const = default;
    };

    static inline const QString kType = QStringLiteral("inhaler");

    InhalerSchedule(ScheduleCommonFields common, Fields fields)
        : BaseSchedule(std::move(common)), m_fields(std::move(fields))
    {
    }

    const Fields &fields() const { return m_fields; }

    QString type() const override { return kType; }
    QString getDisplayString() const override;
    QJsonObject toJson() const override;

    // Ignores "type". Throws FormatError on a value of the wrong kind.
    static std::shared_ptr<InhalerSchedule> fromJson(const QJsonObject &json);

private:
    Fields m_fields;
};

} // namespace orvanta
