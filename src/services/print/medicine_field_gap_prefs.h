#pragma once
// The doctor's medicine field gaps in the preferences, once for print and once for the
// screen. Reads and writes are clamped like the settings themselves.

#include "models/prescription/medicine_field_gap_settings.h"

#include <QCoro/QCoroTask>

namespace orvanta {

class Preferences;

class MedicineFieldGapPrefs
{
public:
    static MedicineFieldGapSettings loadPrint(const Preferences &prefs);
    static MedicineFieldGapSettings loadScreen(const Preferences &prefs);
    static QCoro::Task<void> savePrint(Preferences &prefs, MedicineFieldGapSettings gaps);
    static QCoro::Task<void> saveScreen(Preferences &prefs, MedicineFieldGapSettings gaps);
};

} // namespace orvanta
