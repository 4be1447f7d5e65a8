#include "theme/app_tokens.h"

#include "theme/rx_mono.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace orvanta {

namespace {
AppTokens make(Brightness b, QRgb background, QRgb surface, QRgb surfaceAlt, QRgb primary, QRgb danger, QRgb accent,
               QRgb ink, QRgb inkSoft, QRgb inkMuted, QRgb border)
{
    return AppTokens{b,
                     QColor::fromRgba(background),
                     QColor::fromRgba(surface),
                     QColor::fromRgba(surfaceAlt),
                     QColor::fromRgba(primary),
                     QColor::fromRgba(danger),
                     QColor::fromRgba(accent),
                     QColor::fromRgba(ink),
                     QColor::fromRgba(inkSoft),
                     QColor::fromRgba(inkMuted),
                     QColor::fromRgba(border)};
}
} // namespace

const AppTokens &AppTokens::light()
{
    static const AppTokens t = make(Brightness::light, 0xFFFAF9F6, 0xFFFFFFFF, 0xFFF3F1ED, 0xFF4A7C6F, 0xFFB85C4A,
                                    0xFFD4A853, 0xFF2D2D2D, 0xFF6B6B6B, 0xFF9A9A9A, 0xFFE8E5DF);
    return t;
}

const AppTokens &AppTokens::dark()
{
    static const AppTokens t = make(Brightness::dark, 0xFF1B1A17, 0xFF232320, 0xFF2C2B27, 0xFF6FA392, 0xFFD07A66,
                                    0xFFE0B968, 0xFFECEAE3, 0xFFB5B2A8, 0xFF85827A, 0xFF35342F);
    return t;
}

const AppTokens &AppTokens::monoLight()
{
    static const AppTokens t = make(Brightness::light, 0xFFF8FAFC, 0xFFFFFFFF, 0xFFF1F5F9, 0xFF1E3A8A, 0xFF334155,
                                    0xFF2563EB, 0xFF0F172A, 0xFF64748B, 0xFF94A3B8, 0xFFE2E8F0);
    return t;
}

const AppTokens &AppTokens::monoDark()
{
    static const AppTokens t = make(Brightness::dark, 0xFF0B1220, 0xFF0F172A, 0xFF1E293B, 0xFF93B4F5, 0xFF94A3B8,
                                    0xFF7FA8F0, 0xFFE8EDF5, 0xFFB2BECD, 0xFF8593A6, 0xFF2A3547);
    return t;
}

QColor lerpColor(const QColor &a, const QColor &b, double t)
{
    const auto ch = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()), ch(a.alpha(), b.alpha()));
}

QColor withAlpha(const QColor &c, double alpha)
{
    QColor out = c;
    out.setAlpha(std::clamp(int(std::lround(alpha * 255.0)), 0, 255));
    return out;
}

AppTokens AppTokens::lerp(const AppTokens &o, double t) const
{
    AppTokens r = *this;
    r.brightness = (std::isnan(t) || t >= 0.5) ? o.brightness : brightness;
    r.background = lerpColor(background, o.background, t);
    r.surface = lerpColor(surface, o.surface, t);
    r.surfaceAlt = lerpColor(surfaceAlt, o.surfaceAlt, t);
    r.primary = lerpColor(primary, o.primary, t);
    r.danger = lerpColor(danger, o.danger, t);
    r.accent = lerpColor(accent, o.accent, t);
    r.ink = lerpColor(ink, o.ink, t);
    r.inkSoft = lerpColor(inkSoft, o.inkSoft, t);
    r.inkMuted = lerpColor(inkMuted, o.inkMuted, t);
    r.border = lerpColor(border, o.border, t);
    return r;
}

namespace AppTokensX {

Brightness brightnessOf(const QWidget *context)
{
    const QPalette pal = context ? context->palette() : QApplication::palette();
    return pal.color(QPalette::Window).lightness() < 128 ? Brightness::dark : Brightness::light;
}

AppTokens tokens(const QWidget *context)
{
    const Brightness b = brightnessOf(context);
    if (RxMonoScope::isEnabled(context))
        return b == Brightness::dark ? AppTokens::monoDark() : AppTokens::monoLight();
    return b == Brightness::dark ? AppTokens::dark() : AppTokens::light();
}

} // namespace AppTokensX

} // namespace orvanta
