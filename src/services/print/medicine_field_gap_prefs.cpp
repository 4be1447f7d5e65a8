#include "services/print/medicine_field_gap_prefs.h"

#include "services/config/doctor_scoped_prefs.h"

namespace orvanta {

namespace {

struct GapKeys
{
    const char *dosage;
    const char *duration;
    const char *advice;
};

constexpr GapKeys kPrint{"print_medicine_gap_after_dosage", "print_medicine_gap_after_duration",
                         "print_medicine_gap_after_advice"};
constexpr GapKeys kScreen{"prescription_medicine_gap_after_dosage", "prescription_medicine_gap_after_duration",
                          "prescription_medicine_gap_after_advice"};

double read(const DoctorScopedPrefs &prefs, const char *bareKey, double fallback)
{
    return MedicineFieldGapSettings::clampGap(prefs.getDouble(QLatin1String(bareKey)).value_or(fallback));
}

MedicineFieldGapSettings load(const DoctorScopedPrefs &prefs, const GapKeys &keys)
{
    const MedicineFieldGapSettings defaults;
    return {read(prefs, keys.dosage, defaults.afterDosage()), read(prefs, keys.duration, defaults.afterDuration()),
            read(prefs, keys.advice, defaults.afterAdvice())};
}

void save(const DoctorScopedPrefs &prefs, const GapKeys &keys, const MedicineFieldGapSettings &gaps)
{
    using G = MedicineFieldGapSettings;
    prefs.setDouble(QLatin1String(keys.dosage), G::clampGap(gaps.afterDosage()));
    prefs.setDouble(QLatin1String(keys.duration), G::clampGap(gaps.afterDuration()));
    prefs.setDouble(QLatin1String(keys.advice), G::clampGap(gaps.afterAdvice()));
}

} // namespace

MedicineFieldGapSettings MedicineFieldGapPrefs::loadPrint(const DoctorScopedPrefs &prefs)
{
    return load(prefs, kPrint);
}

MedicineFieldGapSettings MedicineFieldGapPrefs::loadScreen(const DoctorScopedPrefs &prefs)
{
    return load(prefs, kScreen);
}

QCoro::Task<void> MedicineFieldGapPrefs::savePrint(DoctorScopedPrefs prefs, MedicineFieldGapSettings gaps)
{
    save(prefs, kPrint, gaps);
    co_return;
}

QCoro::Task<void> MedicineFieldGapPrefs::saveScreen(DoctorScopedPrefs prefs, MedicineFieldGapSettings gaps)
{
    save(prefs, kScreen, gaps);
    co_return;
}

} // namespace orvanta
