#pragma once
// What the meal planner reads of a patient from a prescription: height from the examination
// record or text, and serum creatinine from the investigations. Pure; never throws.

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvanta::meal_planner_patient_context {

// "ft" is feet.inches ("5.10" is 5 ft 10 in, inches capped at 11), "m" metres, anything else
// centimetres. None when empty, unreadable, 0 ft 0 in, or outside 30..250 cm.
std::optional<double> heightToCm(const QString &value, const QString &unit);

// The first "Height: <number> cm|ft|m" in an examination text, converted as above.
std::optional<double> heightCmFromExamString(const QString &examination);

// The first serum creatinine (mg/dL) among entries whose name mentions creatinine or names a
// kidney function panel (kft, rft, kidney function, renal function, renal panel): the entry's
// "values" "creatinine", else, for a creatinine test, its "values" "value" or its own "value".
// A number, or a text holding one (optionally followed by "mg/dL"); anything else, or a value
// outside 0.1..20 mg/dL (a value in µmol/L lands there), gives none from that entry and the
// walk goes on.
std::optional<double> creatinineFromInvestigations(const QList<QVariantMap> &entries);

} // namespace orvanta::meal_planner_patient_context
