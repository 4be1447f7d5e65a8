#pragma once
// The bullet before each clinical list item, one setting for screen and print. It is kept
// under a "prescription_" key and, as a copy the print snapshot reads, a "print_" key.
// Readers prefer the "prescription_" key; writers write both. Keys are per doctor.

#include "models/prescription/print_layout_enums.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orvanta {

class Preferences;

class ClinicalBulletPrefs
{
public:
    static std::optional<int> readStyleIndex(const Preferences &prefs);
    static std::optional<int> readSizeIndex(const Preferences &prefs);
    // Absent: dash and small; stored indexes are clamped.
    static ClinicalBulletStyle readStyle(const Preferences &prefs);
    static ClinicalBulletSize readSize(const Preferences &prefs);
    // "prescription_" key first, then the "print_" key.
    static QCoro::Task<void> writeStyle(Preferences &prefs, ClinicalBulletStyle style);
    static QCoro::Task<void> writeSize(Preferences &prefs, ClinicalBulletSize size);
};

} // namespace orvanta
