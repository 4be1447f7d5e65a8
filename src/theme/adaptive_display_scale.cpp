#include "theme/adaptive_display_scale.h"

#include <algorithm>

namespace orvanta {

double AdaptiveDisplayScale::fitFor(const QSizeF &size)
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return 1.0;
    const double s = std::min(size.width() / kDesignWidth, size.height() / kDesignHeight);
    if (s >= 1.0)
        return 1.0;
    return std::max(s, kMinScale);
}

double AdaptiveDisplayScale::uiScale(double zoom, const QSizeF &windowSize)
{
    return std::max(zoom * fitFor(windowSize), kMinScale);
}

} // namespace orvanta
