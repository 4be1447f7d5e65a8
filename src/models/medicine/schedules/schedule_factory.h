#pragma once
// Builds dose schedules of the right class: from schedule JSON, from a row of
// the medicine editor, and the dosage-form vocabulary that picks the class.

#include <memory>

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include "models/medicine/schedules/base_schedule.h"

namespace orvanta {

class ScheduleFactory
{
public:
    // Reads a schedule of the class named by "type"; an absent or unknown type
    // reads as a tablet schedule. Throws FormatError on a value of the wrong kind.
    static std::shared_ptr<BaseSchedule> fromJson(const QJsonObject &json);

    // One of the ten schedule type texts for a dosage-form text ("Tab.",
    // "Eye Drops", "IV Infusion"); "tablet" when nothing matches. Never fails.
    static QString getScheduleTypeFromFormCode(const QString &formCode);

    // A schedule built from an editor row map (keys as ScheduleRowData::toMap
    // gives them, plus "customTexts"), of the class the form code selects.
    // Throws FormatError when a value has a kind the field cannot take; enum
    // fields must hold the enum value itself, not its name.
    static std::shared_ptr<BaseSchedule> fromRowData(const QVariantMap &row, const QString &formCode);
};

} // namespace orvanta
