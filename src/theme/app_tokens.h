#pragma once
// The ten design colours that screens read instead of fixed colours, in four fixed sets: the
// warm light and dark sets the application themes carry, and the monochrome sets that only an
// enabled monochrome scope hands out (rx_mono.h).

#include <QColor>
#include <QRgb>

class QWidget;

namespace orvanta {

enum class Brightness { light, dark };

struct AppTokens
{
    Brightness brightness;
    QColor background;
    QColor surface;
    QColor surfaceAlt;
    QColor primary;
    QColor danger;
    QColor accent;
    QColor ink;
    QColor inkSoft;
    QColor inkMuted;
    QColor border;

    static const AppTokens &light();
    static const AppTokens &dark();
    static const AppTokens &monoLight();
    static const AppTokens &monoDark();

    // Channel-wise interpolation toward `other`; the brightness flips to the other's from
    // t >= 0.5 (a NaN t counts as past the middle).
    AppTokens lerp(const AppTokens &other, double t) const;

    bool operator==(const AppTokens &) const = default;
};

// Linear interpolation of the four channels (0..255 each, rounded).
QColor lerpColor(const QColor &a, const QColor &b, double t);
// The colour with its opacity set to `alpha` (0..1).
QColor withAlpha(const QColor &c, double alpha);

namespace AppTokensX {
// The token set in force at `context`: inside an enabled monochrome scope the monochrome set
// of the context's brightness; else the set of the theme applied at the context (the theme's
// brightness is read from the palette the context draws with).
AppTokens tokens(const QWidget *context);
// The brightness of the palette `context` draws with (the application's when null).
Brightness brightnessOf(const QWidget *context);
} // namespace AppTokensX

} // namespace orvanta
