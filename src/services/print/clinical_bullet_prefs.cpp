#include "services/print/clinical_bullet_prefs.h"

#include "services/config/doctor_scoped_prefs.h"
#include "services/config/preferences.h"

namespace orvanta {

namespace {

std::optional<int> readEither(const Preferences &prefs, const char *screenKey, const char *printKey)
{
    if (auto v = prefs.getInt(DoctorScopedPrefs::key(QLatin1String(screenKey))))
        return v;
    return prefs.getInt(DoctorScopedPrefs::key(QLatin1String(printKey)));
}

void writeBoth(Preferences &prefs, const char *screenKey, const char *printKey, int index)
{
    prefs.setInt(DoctorScopedPrefs::key(QLatin1String(screenKey)), index);
    prefs.setInt(DoctorScopedPrefs::key(QLatin1String(printKey)), index);
}

} // namespace

std::optional<int> ClinicalBulletPrefs::readStyleIndex(const Preferences &prefs)
{
    return readEither(prefs, "prescription_clinical_bullet_style", "print_clinical_bullet_style");
}

std::optional<int> ClinicalBulletPrefs::readSizeIndex(const Preferences &prefs)
{
    return readEither(prefs, "prescription_clinical_bullet_size", "print_clinical_bullet_size");
}

ClinicalBulletStyle ClinicalBulletPrefs::readStyle(const Preferences &prefs)
{
    return clinicalBulletStyleFromIndex(readStyleIndex(prefs).value_or(static_cast<int>(ClinicalBulletStyle::dash)));
}

ClinicalBulletSize ClinicalBulletPrefs::readSize(const Preferences &prefs)
{
    return clinicalBulletSizeFromIndex(readSizeIndex(prefs).value_or(static_cast<int>(ClinicalBulletSize::small)));
}

QCoro::Task<void> ClinicalBulletPrefs::writeStyle(Preferences &prefs, ClinicalBulletStyle style)
{
    writeBoth(prefs, "prescription_clinical_bullet_style", "print_clinical_bullet_style", static_cast<int>(style));
    co_return;
}

QCoro::Task<void> ClinicalBulletPrefs::writeSize(Preferences &prefs, ClinicalBulletSize size)
{
    writeBoth(prefs, "prescription_clinical_bullet_size", "print_clinical_bullet_size", static_cast<int>(size));
    co_return;
}

} // namespace orvanta
