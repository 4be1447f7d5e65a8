#pragma once
// The doctor's medicine field gaps in the preferences, once for print and once for the
// screen. Reads and writes are clamped like the settings themselves.

#include "models/prescription/medicine_field_gap_settings.h"
#include "services/config/doctor_scoped_prefs.h"

#include <QCoro/QCoroTask>

namespace orvanta {

class MedicineFieldGapPrefs
{
public:
    static MedicineFieldGapSettings loadPrint(const DoctorScopedPrefs &prefs);
    static MedicineFieldGapSettings loadScreen(const DoctorScopedPrefs &prefs);
    static QCoro::Task<void> savePrint(DoctorScopedPrefs prefs, MedicineFieldGapSettings gaps);
    static QCoro::Task<void> saveScreen(DoctorScopedPrefs prefs, MedicineFieldGapSettings gaps);
};

} // namespace orvanta
