#include "models/prescription/clinical_list_marker_cache.h"

#include "models/prescription/clinical_bullet_prefs.h"
#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"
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
    _medicineFieldGaps = MedicineFieldGapSettings::loadScreen(*prefs);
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
    co_await MedicineFieldGapSettings::saveScreen(*prefs, gaps);
    notifyAll();
}

QCoro::Task<void> ClinicalListMarkerCache::setShowMedicineFieldLeader(bool show)
{
    _showMedicineFieldLeader = show;
    Preferences *prefs = co_await Preferences::getInstance();
    prefs->setBool(DoctorScopedPrefs::key(QLatin1String(kLeaderKey)), show);
    notifyAll();
}

ClinicalListMarkerShape ClinicalListMarker::buildMarker(bool compact, ClinicalBulletSize size,
                                                        ClinicalBulletStyle style)
{
    const int s = static_cast<int>(size);
    const double gap = compact ? 6 : 7;
    const double scale = compact ? 0.92 : 1.0;
    ClinicalListMarkerShape shape{style};
    switch (style) {
    case ClinicalBulletStyle::none:
        shape.rightGap = gap;
        break;
    case ClinicalBulletStyle::dot: {
        constexpr double diameters[] = {5.5, 8.5, 12};
        shape.width = shape.height = diameters[s] * scale;
        shape.cornerRadius = shape.width / 2;
        shape.rightGap = gap;
        break;
    }
    case ClinicalBulletStyle::dash: {
        constexpr double widths[] = {7, 11, 15};
        constexpr double heights[] = {1.5, 2.75, 4};
        shape.width = widths[s];
        shape.height = heights[s];
        shape.cornerRadius = 1;
        shape.rightGap = gap;
        break;
    }
    case ClinicalBulletStyle::arrow: {
        constexpr double icons[] = {11, 15, 20};
        shape.width = shape.height = icons[s] * scale;
        shape.rightGap = gap - 2;
        break;
    }
    }
    return shape;
}

} // namespace orvanta
