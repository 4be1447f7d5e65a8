#pragma once

#include <memory>

#include "models/medicine/schedules/base_schedule.h"

namespace orvanta {

class NasalSchedule : public BaseSchedule
{
public:
    // Own fields; member defaults are those of the JSON reader.
    struct Fields
    {
        QString frequency = QStringLiteral("দিনে ৩ বার");
        QString target = QStringLiteral("উভয় নাকে"); // which nostril, eye or ear
        QString quantity = QStringLiteral("২");
        QString unit = QStringLiteral("ফোঁটা");

        bool operator==(const Fields &) const = default;
    };

    static inline const QString kType = QStringLiteral("nasal");

    NasalSchedule(ScheduleCommonFields common, Fields fields)
        : BaseSchedule(std::move(common)), m_fields(std::move(fields))
    {
    }

    const Fields &fields() const { return m_fields; }

    QString type() const override { return kType; }
    QString getDisplayString() const override;
    QJsonObject toJson() const override;

    // Ignores "type". Throws FormatError on a value of the wrong kind.
    static std::shared_ptr<NasalSchedule> fromJson(const QJsonObject &json);

private:
    Fields m_fields;
};

} // namespace orvanta
