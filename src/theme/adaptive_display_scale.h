#pragma once
// The scale at which the whole window is drawn.

#include <QSizeF>

namespace orvanta {

class AdaptiveDisplayScale
{
public:
    static constexpr double kDesignWidth = 1280;
    static constexpr double kDesignHeight = 800;
    static constexpr double kMinScale = 0.6;

    // 1.0 at 1280 x 800 or more; smaller windows shrink in proportion, never below 0.6.
    // A width or height that is not above 0 (a window not laid out yet) gives 1.0.
    static double fitFor(const QSizeF &windowSize);

    // The one scale every screen is drawn at: the doctor's zoom times the fit factor, never
    // below 0.6 (a 0.75 zoom on a small window would otherwise give unreadable 0.45).
    static double uiScale(double zoom, const QSizeF &windowSize);
};

} // namespace orvanta
