#pragma once
// The line or box the PDF builder draws around the printed patient row; stored by index.

#include <QString>

namespace orvanta {

enum class PatientInfoSeparatorStyle { line = 0, box = 1, boxNameOnly = 2, none = 3 };

inline constexpr int kPatientInfoSeparatorStyleCount = 4;

// The label the print settings show for the style.
QString label(PatientInfoSeparatorStyle style);
// The value name ("boxNameOnly").
QString toName(PatientInfoSeparatorStyle style);
// A stored index, clamped into 0..3.
PatientInfoSeparatorStyle patientInfoSeparatorStyleFromIndex(int index);

} // namespace orvanta
