#include "widgets/common/chrome_colors.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

QColor rgb(QRgb v) { return QColor::fromRgba(v); }

ChromeColors lightColors()
{
    ChromeColors c;
    c.brightness = Brightness::light;
    c.surface = rgb(0xFFFFFFFF);
    c.border = rgb(0xFFE2E8F0);
    c.frame = rgb(0xFFCBD5E1);
    c.hairline = rgb(0xFFF1F5F9);
    c.ink = rgb(0xFF1E293B);
    c.inkSoft = rgb(0xFF64748B);
    c.icon = rgb(0xFF475569);
    c.hover = rgb(0xFFF1F5F9);
    c.quietFill = rgb(0xFFF8FAFC);
    c.disabled = rgb(0xFFCBD5E1);
    c.switchOn = rgb(0xFF334155);
    c.switchOff = rgb(0xFFE2E8F0);
    c.link = rgb(0xFF1565C0);
    c.info = rgb(0xFF2563EB);
    c.infoFill = rgb(0xFFEFF6FF);
    c.infoBorder = rgb(0xFFBFDBFE);
    c.warn = rgb(0xFFB45309);
    c.warnFill = rgb(0xFFFFFBEB);
    c.warnBorder = rgb(0xFFFCD34D);
    c.danger = rgb(0xFFDC2626);
    c.dangerFill = rgb(0xFFFEF2F2);
    c.dangerBorder = rgb(0xFFFCA5A5);
    return c;
}

// Built on the dark token set; the accents are lightened so they read on a dark surface.
ChromeColors darkColors()
{
    const AppTokens &t = AppTokens::dark();
    ChromeColors c;
    c.brightness = Brightness::dark;
    c.surface = t.surface;
    c.border = t.border;
    c.frame = lerpColor(t.border, t.inkMuted, 0.35);
    c.hairline = t.border;
    c.ink = t.ink;
    c.inkSoft = t.inkSoft;
    c.icon = t.inkSoft;
    c.hover = t.surfaceAlt;
    c.quietFill = t.surfaceAlt;
    c.disabled = lerpColor(t.border, t.inkMuted, 0.5);
    c.switchOn = rgb(0xFF64748B);
    c.switchOff = lerpColor(t.border, t.inkMuted, 0.25);
    c.link = rgb(0xFF64B5F6);
    c.info = rgb(0xFF93C5FD);
    c.infoFill = rgb(0x2E2563EB);
    c.infoBorder = rgb(0x7360A5FA);
    c.warn = rgb(0xFFFBBF24);
    c.warnFill = rgb(0x24FBBF24);
    c.warnBorder = rgb(0x73FBBF24);
    c.danger = rgb(0xFFF87171);
    c.dangerFill = rgb(0x1FDC2626);
    c.dangerBorder = rgb(0x80F87171);
    return c;
}

} // namespace

ChromeColors ChromeColors::forBrightness(Brightness brightness)
{
    static const ChromeColors light = lightColors();
    static const ChromeColors dark = darkColors();
    return brightness == Brightness::dark ? dark : light;
}

ChromeColors ChromeColors::of(const QWidget *context)
{
    return forBrightness(AppTokensX::brightnessOf(context ? context->window() : nullptr));
}

QString cssColor(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

int scaledPx(double px, double scale) { return std::max(1, int(std::lround(px * scale))); }

} // namespace orvanta
