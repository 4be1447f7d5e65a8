#include "models/prescription/medicine_field_gap_settings.h"

#include <algorithm>

namespace orvanta {

double MedicineFieldGapSettings::clampGap(double v)
{
    return std::clamp(v, kMin, kMax);
}

} // namespace orvanta
