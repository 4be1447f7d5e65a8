#include "models/prescription/patient_info_separator_style.h"

#include <algorithm>

namespace orvanta {

QString label(PatientInfoSeparatorStyle style)
{
    switch (style) {
    case PatientInfoSeparatorStyle::line: return QStringLiteral("Line under patient row");
    case PatientInfoSeparatorStyle::box: return QStringLiteral("Box around patient row");
    case PatientInfoSeparatorStyle::boxNameOnly: return QStringLiteral("Box around name only");
    case PatientInfoSeparatorStyle::none: return QStringLiteral("No line or box");
    }
    return {};
}

QString toName(PatientInfoSeparatorStyle style)
{
    switch (style) {
    case PatientInfoSeparatorStyle::line: return QStringLiteral("line");
    case PatientInfoSeparatorStyle::box: return QStringLiteral("box");
    case PatientInfoSeparatorStyle::boxNameOnly: return QStringLiteral("boxNameOnly");
    case PatientInfoSeparatorStyle::none: return QStringLiteral("none");
    }
    return {};
}

PatientInfoSeparatorStyle patientInfoSeparatorStyleFromIndex(int index)
{
    return static_cast<PatientInfoSeparatorStyle>(std::clamp(index, 0, kPatientInfoSeparatorStyleCount - 1));
}

} // namespace orvanta
