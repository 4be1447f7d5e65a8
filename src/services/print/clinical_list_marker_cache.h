#pragma once
// The on-screen clinical list settings of the signed-in doctor: bullet style and size, the
// leader line between medicine fields, and the on-screen medicine field gaps. One per process,
// owned by the composition root; views connect to changed(). Setters change the field at once
// and notify only after the value is stored (under the keys of the doctor signed in when they
// were called); the cache's own listeners hear it before SectionSettingsBus does.

#include "models/prescription/medicine_field_gap_settings.h"
#include "models/prescription/print_layout_enums.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace orvanta {

class DoctorScopedPrefs;
class DoctorSessionHolder;
class Preferences;
class SectionSettingsBus;

class ClinicalListMarkerCache : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        Preferences &prefs;
        const DoctorSessionHolder &doctor;
        SectionSettingsBus &sectionSettings;
    };
    explicit ClinicalListMarkerCache(Deps deps, QObject *parent = nullptr);

    bool showMedicineFieldLeader() const { return _showMedicineFieldLeader; }
    ClinicalBulletStyle bulletStyle() const { return _bulletStyle; }
    ClinicalBulletSize bulletSize() const { return _bulletSize; }
    const MedicineFieldGapSettings &medicineFieldGaps() const { return _medicineFieldGaps; }
    // The doctor scope of the last completed load; nothing before the first.
    const std::optional<QString> &loadedScope() const { return _loadedScope; }

    QCoro::Task<void> reload();
    // Loads unless the last load was for the current doctor.
    QCoro::Task<void> ensureLoaded();

    QCoro::Task<void> setBulletStyle(ClinicalBulletStyle style);
    QCoro::Task<void> setBulletSize(ClinicalBulletSize size);
    // Kept unclamped here until the next reload; the store clamps what it writes.
    QCoro::Task<void> setMedicineFieldGaps(MedicineFieldGapSettings gaps);
    QCoro::Task<void> setShowMedicineFieldLeader(bool show);

Q_SIGNALS:
    void changed();

private:
    DoctorScopedPrefs scoped() const;
    void notifyAll();

    Deps _deps;
    bool _showMedicineFieldLeader = true;
    ClinicalBulletStyle _bulletStyle = ClinicalBulletStyle::dash;
    ClinicalBulletSize _bulletSize = ClinicalBulletSize::small;
    MedicineFieldGapSettings _medicineFieldGaps;
    std::optional<QString> _loadedScope;
};

} // namespace orvanta
