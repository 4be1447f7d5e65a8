#pragma once
// The gaps after the dosage, duration and advice fields of a medicine line, kept once for
// print and once for the screen. Every value read or written is clamped to 4..80.

#include <QCoro/QCoroTask>

namespace orvanta {

class Preferences;

class MedicineFieldGapSettings
{
public:
    static constexpr double kMin = 4;
    static constexpr double kMax = 80;

    MedicineFieldGapSettings() = default;
    MedicineFieldGapSettings(double afterDosage, double afterDuration, double afterAdvice)
        : _afterDosage(afterDosage), _afterDuration(afterDuration), _afterAdvice(afterAdvice)
    {
    }

    double afterDosage() const { return _afterDosage; }
    double afterDuration() const { return _afterDuration; }
    double afterAdvice() const { return _afterAdvice; }

    static double clampGap(double v);

    static MedicineFieldGapSettings loadPrint(const Preferences &prefs);
    static MedicineFieldGapSettings loadScreen(const Preferences &prefs);
    static QCoro::Task<void> savePrint(Preferences &prefs, MedicineFieldGapSettings gaps);
    static QCoro::Task<void> saveScreen(Preferences &prefs, MedicineFieldGapSettings gaps);

    bool operator==(const MedicineFieldGapSettings &) const = default;

private:
    double _afterDosage = 30;
    double _afterDuration = 20;
    double _afterAdvice = 20;
};

} // namespace orvanta
