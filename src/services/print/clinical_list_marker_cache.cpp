#include "services/print/clinical_list_marker_cache.h"

#include "services/print/clinical_bullet_prefs.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/print/medicine_field_gap_prefs.h"
#include "services/print/section_settings_bus.h"

namespace orvanta {

namespace {

constexpr const char *kLeaderKey = "prescription_show_medicine_field_leader";

} // namespace

ClinicalListMarkerCache::ClinicalListMarkerCache(Deps deps, QObject *parent) : QObject(parent), _deps(deps) {}

DoctorScopedPrefs ClinicalListMarkerCache::scoped() const { return DoctorScopedPrefs(_deps.prefs, _deps.doctor); }

QCoro::Task<void> ClinicalListMarkerCache::reload()
{
    const DoctorScopedPrefs prefs = scoped();
    _showMedicineFieldLeader = prefs.getBool(QLatin1String(kLeaderKey)).value_or(true);
    _bulletStyle = ClinicalBulletPrefs::readStyle(prefs);
    _bulletSize = ClinicalBulletPrefs::readSize(prefs);
    _medicineFieldGaps = MedicineFieldGapPrefs::loadScreen(prefs);
    _loadedScope = prefs.key(QString());
    Q_EMIT changed();
    co_return;
}

QCoro::Task<void> ClinicalListMarkerCache::ensureLoaded()
{
    if (_loadedScope == scoped().key(QString()))
        co_return;
    co_await reload();
}

void ClinicalListMarkerCache::notifyAll()
{
    Q_EMIT changed();
    _deps.sectionSettings.notify();
}

QCoro::Task<void> ClinicalListMarkerCache::setBulletStyle(ClinicalBulletStyle style)
{
    _bulletStyle = style;
    co_await ClinicalBulletPrefs::writeStyle(scoped(), style);
    notifyAll();
}

QCoro::Task<void> ClinicalListMarkerCache::setBulletSize(ClinicalBulletSize size)
{
    _bulletSize = size;
    co_await ClinicalBulletPrefs::writeSize(scoped(), size);
    notifyAll();
}

QCoro::Task<void> ClinicalListMarkerCache::setMedicineFieldGaps(MedicineFieldGapSettings gaps)
{
    _medicineFieldGaps = gaps;
    co_await MedicineFieldGapPrefs::saveScreen(scoped(), gaps);
    notifyAll();
}

QCoro::Task<void> ClinicalListMarkerCache::setShowMedicineFieldLeader(bool show)
{
    _showMedicineFieldLeader = show;
    scoped().setBool(QLatin1String(kLeaderKey), show);
    notifyAll();
    co_return;
}

} // namespace orvanta
