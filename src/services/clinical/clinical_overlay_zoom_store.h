#pragma once
// The zoom of each clinical picker, kept in the installation's preferences under the picker's
// name + "_popup_zoom_scale" (shared by every doctor on the machine). Values live in 0.75..1.25
// with two decimals, so repeated 0.05 steps stay exact.

#include <QString>

namespace orvanta {

class Preferences;

class ClinicalOverlayZoomStore
{
public:
    static constexpr double kMin = 0.75;
    static constexpr double kMax = 1.25;
    static constexpr double kStep = 0.05;

    // "examination" -> "examination_popup_zoom_scale".
    static QString keyFor(const QString &picker);

    // Clamped to 0.75..1.25 and rounded to two decimals.
    static double normalise(double zoom);

    // The stored zoom rounded to two decimals when it lies within 0.75..1.25; else 1.0.
    static double load(const Preferences &prefs, const QString &key);
    // Stores the normalised value; false when the store could not be written.
    static bool save(Preferences &prefs, const QString &key, double zoom);
};

} // namespace orvanta
