#include "models/prescription/clinical_list_marker.h"

namespace orvanta {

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
