#pragma once
// The bullet before each clinical list item, one setting for screen and print. It is kept
// under a "prescription_" key and, as a copy the print snapshot reads, a "print_" key.
// Readers prefer the "prescription_" key; writers write both. Keys are per doctor.

#include "models/prescription/print_layout_enums.h"
#include "services/config/doctor_scoped_prefs.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orvanta {

class ClinicalBulletPrefs
{
public:
    static std::optional<int> readStyleIndex(const DoctorScopedPrefs &prefs);
    static std::optional<int> readSizeIndex(const DoctorScopedPrefs &prefs);
    // Absent: dash and small; stored indexes are clamped.
    static ClinicalBulletStyle readStyle(const DoctorScopedPrefs &prefs);
    static ClinicalBulletSize readSize(const DoctorScopedPrefs &prefs);
    // "prescription_" key first, then the "print_" key.
    static QCoro::Task<void> writeStyle(DoctorScopedPrefs prefs, ClinicalBulletStyle style);
    static QCoro::Task<void> writeSize(DoctorScopedPrefs prefs, ClinicalBulletSize size);
};

} // namespace orvanta
