#pragma once
// The doctor's patient header layout in the preferences.

#include "models/prescription/patient_print_header_config.h"
#include "services/config/doctor_scoped_prefs.h"

#include <QCoro/QCoroTask>

namespace orvanta {

class PatientPrintHeaderPrefs
{
public:
    // Reads and decodes the doctor's preference, publishes and returns the layout. Never fails
    // on bad text.
    static QCoro::Task<PatientPrintHeaderConfig> load(DoctorScopedPrefs prefs);
    // Stores the layout's JSON text, then publishes it.
    static QCoro::Task<void> save(DoctorScopedPrefs prefs, PatientPrintHeaderConfig config);
};

} // namespace orvanta
