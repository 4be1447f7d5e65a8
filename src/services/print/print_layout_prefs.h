#pragma once
// The doctor's print layout as the preferences hold it.

#include "models/prescription/print_layout_config.h"
#include "services/config/doctor_scoped_prefs.h"

#include <QCoro/QCoroTask>

namespace orvanta {

class PrintLayoutPrefs
{
public:
    // Reads every print preference of the doctor `prefs` belongs to. Absent keys take the
    // defaults, enum indexes are clamped, an unreadable medicine column text gives the default
    // columns.
    static QCoro::Task<PrintLayoutConfig> load(DoctorScopedPrefs prefs);
};

} // namespace orvanta
