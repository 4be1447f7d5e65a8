#include "services/print/clinical_list_marker_cache.h"

#include "services/print/clinical_bullet_prefs.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
#include "services/print/medicine_field_gap_prefs.h"
#include "services/print/section_settings_bus.h"

namespace orvanta {

namespace {

constexpr const char *kLeaderKey = "prescription_show_medicine_field_leader";

} // namespace

ClinicalListMarkerCache &ClinicalListMarkerCache::instance()
{
    static ClinicalListMarkerCache cache;
    return cache;
}

void ClinicalListMarkerCache::resetForTesting()
{
    _showMedicineFieldLeader = true;
    _bulletStyle = ClinicalBulletStyle::dash;
    _bulletSize = ClinicalBulletSize::small;
    _medicineFieldGaps = MedicineFieldGapSettings();
    _loadedScope.reset();
}

QCoro::Task<void> ClinicalListMarkerCache::reload()
{
    const Preferences *prefs = co_await Preferences::getInstance();
    _showMedicineFieldLeader = prefs->getBool(DoctorScopedPrefs::key(QLatin1String(kLeaderKey))).value_or(true);
    _bulletStyle = ClinicalBulletPrefs::readStyle(*prefs);
    _bulletSize = ClinicalBulletPrefs::readSize(*prefs);
    _medicineFieldGaps = MedicineFieldGapPrefs::loadScreen(*prefs);
    _loadedScope = DoctorScopedPrefs::key(QString());
    Q_EMIT changed();
}

QCoro::Task<void> ClinicalListMarkerCache::ensureLoaded()
{
    if (_loadedScope == DoctorScopedPrefs::key(QString()))
        co_return;
    co_await reload();
}

void ClinicalListMarkerCache::notifyAll()
{
    Q_EMIT changed();
    SectionSettingsBus::instance().notify();
}

QCoro::Task<void> ClinicalListMarkerCache::setBulletStyle(ClinicalBulletStyle style)
{
    _bulletStyle = style;
    Preferences *prefs = co_await Preferences::getInstance();
    co_await ClinicalBulletPrefs::writeStyle(*prefs, style);
    notifyAll();
}

QCoro::Task<void> ClinicalListMarkerCache::setBulletSize(ClinicalBulletSize size)
{
    _bulletSize = size;
    Preferences *prefs = co_await Preferences::getInstance();
    co_await ClinicalBulletPrefs::writeSize(*prefs, size);
    notifyAll();
}

QCoro::Task<void> ClinicalListMarkerCache::setMedicineFieldGaps(MedicineFieldGapSettings gaps)
{
    _medicineFieldGaps = gaps;
    Preferences *prefs = co_await Preferences::getInstance();
    co_await MedicineFieldGapPrefs::saveScreen(*prefs, gaps);
    notifyAll();
}

QCoro::Task<void> ClinicalListMarkerCache::setShowMedicineFieldLeader(bool show)
{
    _showMedicineFieldLeader = show;
    Preferences *prefs = co_await Preferences::getInstance();
    prefs->setBool(DoctorScopedPrefs::key(QLatin1String(kLeaderKey)), show);
    notifyAll();
}

} // namespace orvanta
