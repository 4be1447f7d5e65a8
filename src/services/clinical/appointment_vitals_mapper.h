#pragma once
// The vitals examination taken at check-in, and its flat vitals fields.

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace orvanta {

class AppointmentVitalsMapper
{
public:
    // A copy of the value when it is a map, else none.
    static std::optional<QJsonObject> parseVitalsExamination(const QJsonValue &value);

    // Flat keys "pulse", "blood_pressure_systolic", "blood_pressure_diastolic", "bp_position",
    // "bp_arm", "height" (cm) and "weight" (kg). A key is present only when its source is; its
    // value is null when the source cannot be read as a number.
    static QJsonObject flattenVitalsFields(const QJsonObject &examination);
};

} // namespace orvanta
