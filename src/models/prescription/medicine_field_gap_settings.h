#pragma once
// The gaps after the dosage, duration and advice fields of a medicine line, kept once for
// print and once for the screen. Every value stored is clamped to 4..80.

namespace orvanta {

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

    bool operator==(const MedicineFieldGapSettings &) const = default;

private:
    double _afterDosage = 30;
    double _afterDuration = 20;
    double _afterAdvice = 20;
};

} // namespace orvanta
