#pragma once
// The size and spacing of a clinical list bullet, by style and size.

#include "models/prescription/print_layout_enums.h"

namespace orvanta {

// The drawing of one bullet, in logical pixels, dark slate (0xFF1E293B).
struct ClinicalListMarkerShape
{
    ClinicalBulletStyle style;
    double width = 0;   // the mark: circle diameter, bar width, arrow icon size; 0 for none
    double height = 0;
    double cornerRadius = 0;
    double rightGap = 0;

    bool operator==(const ClinicalListMarkerShape &) const = default;
};

class ClinicalListMarker
{
public:
    static ClinicalListMarkerShape buildMarker(bool compact, ClinicalBulletSize size, ClinicalBulletStyle style);
};

} // namespace orvanta
