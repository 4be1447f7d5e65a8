#pragma once
// Height and weight as the examination editor records them, converted for the patient record
// (centimetres and kilograms).
//
// Height units: "ft" reads "5.10" as 5 ft 10 in (the part after the point is inches, 0..11),
// "m" reads metres, anything else centimetres. Weight units: "lbs" converts pounds, anything
// else kilograms. An empty text is simply absent. A text that is not a number, a value at or
// below zero, or inches above 11 is refused with a message: nothing is to be written then, so
// a mistyped height never reaches the patient record.

#include <QString>

#include <optional>

namespace orvanta {

struct PatientVitalsReading
{
    std::optional<double> heightCm;
    std::optional<double> weightKg;
    QString error; // empty when both values read

    bool ok() const { return error.isEmpty(); }
    bool hasAny() const { return heightCm || weightKg; }

    static PatientVitalsReading read(const QString &height, const QString &heightUnit, const QString &weight,
                                     const QString &weightUnit);

    static constexpr double kPoundsPerKilogram = 2.20462;
};

} // namespace orvanta
