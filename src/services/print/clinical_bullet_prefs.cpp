#include "services/print/clinical_bullet_prefs.h"

#include "services/config/doctor_scoped_prefs.h"

namespace orvanta {

namespace {

std::optional<int> readEither(const DoctorScopedPrefs &prefs, const char *screenKey, const char *printKey)
{
    if (auto v = prefs.getInt(QLatin1String(screenKey)))
        return v;
    return prefs.getInt(QLatin1String(printKey));
}

void writeBoth(const DoctorScopedPrefs &prefs, const char *screenKey, const char *printKey, int index)
{
    prefs.setInt(QLatin1String(screenKey), index);
    prefs.setInt(QLatin1String(printKey), index);
}

} // namespace

std::optional<int> ClinicalBulletPrefs::readStyleIndex(const DoctorScopedPrefs &prefs)
{
    return readEither(prefs, "prescription_clinical_bullet_style", "print_clinical_bullet_style");
}

std::optional<int> ClinicalBulletPrefs::readSizeIndex(const DoctorScopedPrefs &prefs)
{
    return readEither(prefs, "prescription_clinical_bullet_size", "print_clinical_bullet_size");
}

ClinicalBulletStyle ClinicalBulletPrefs::readStyle(const DoctorScopedPrefs &prefs)
{
    return clinicalBulletStyleFromIndex(readStyleIndex(prefs).value_or(static_cast<int>(ClinicalBulletStyle::dash)));
}

ClinicalBulletSize ClinicalBulletPrefs::readSize(const DoctorScopedPrefs &prefs)
{
    return clinicalBulletSizeFromIndex(readSizeIndex(prefs).value_or(static_cast<int>(ClinicalBulletSize::small)));
}

QCoro::Task<void> ClinicalBulletPrefs::writeStyle(DoctorScopedPrefs prefs, ClinicalBulletStyle style)
{
    writeBoth(prefs, "prescription_clinical_bullet_style", "print_clinical_bullet_style", static_cast<int>(style));
    co_return;
}

QCoro::Task<void> ClinicalBulletPrefs::writeSize(DoctorScopedPrefs prefs, ClinicalBulletSize size)
{
    writeBoth(prefs, "prescription_clinical_bullet_size", "print_clinical_bullet_size", static_cast<int>(size));
    co_return;
}

} // namespace orvanta
