#pragma once
// The vitals examination taken at check-in, and its flat vitals fields.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvanta {

struct Appointment;

class AppointmentVitalsMapper
{
public:
    // A copy of the value when it is a map, else none.
    static std::optional<QJsonObject> parseVitalsExamination(const QJsonValue &value);

    // Flat keys "pulse", "blood_pressure_systolic", "blood_pressure_diastolic", "bp_position",
    // "bp_arm", "height" (cm) and "weight" (kg). A key is present only when its source is; its
    // value is null when the source cannot be read as a number.
    static QJsonObject flattenVitalsFields(const QJsonObject &examination);

    // The examination data of a backend vitals object: empty when no field was taken over,
    // else {"examination": fields}. Scalars become their text form ("temperature" with
    // "temperatureUnit" "C" by default, "pulse", "respiratoryRate", "oxygenSaturation", the
    // first reading's "bpSystolic", "bpDiastolic", "bpPosition", "bpArm", "height"/"heightUnit"
    // "cm", "weight"/"weightUnit" "kg", "bmi"); general findings become one-text lists
    // ("pallorAnaemia", ..., "nailSigns") and the notes "generalExamNotes". Never fails.
    static QVariantMap toExaminationData(const QJsonObject &vitals);
    // The same from an appointment: its vitals examination when that map is not empty (the
    // flat fields are then ignored), otherwise its flat pulse, height, weight and pressure.
    static QVariantMap toExaminationDataFromAppointment(const Appointment &appointment);
    // "General Examination:\n  Vital Signs:\n" and one "    • " line per filled item of an
    // examination map (the inner map); "" when nothing is filled. Never fails.
    static QString buildVitalsPreview(const QVariantMap &examination);
};

} // namespace orvanta
