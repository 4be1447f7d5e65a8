#pragma once
// The vital signs a clinical document shows, read from a prescription's examination record
// as short texts with units. Pure.

#include "models/prescription/clinical_data.h"

#include <QMap>
#include <QString>

namespace orvanta::patient_document_context {

// At most "weight", "height", "bp", "pulse", "temp", "spo2", "rr". Weight and height carry
// their recorded unit; the blood pressure is "systolic/diastolic mmHg" when both are recorded;
// the others are the first short or numeric value under a key that names them. Empty when the
// examination data holds no "examination" map.
QMap<QString, QString> extractVitals(const ClinicalData &clinical);

} // namespace orvanta::patient_document_context
