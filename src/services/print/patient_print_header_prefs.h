#pragma once
// The doctor's patient header layout in the preferences.

#include "models/prescription/patient_print_header_config.h"

#include <QCoro/QCoroTask>

namespace orvanta {

class PatientPrintHeaderPrefs
{
public:
    // Reads and decodes the preference, publishes and returns the layout. Never fails on bad text.
    static QCoro::Task<PatientPrintHeaderConfig> load();
    // Stores the layout's JSON text, then publishes it.
    static QCoro::Task<void> save(PatientPrintHeaderConfig config);
};

} // namespace orvanta
