#include "theme/rx_mono.h"

#include "providers/prescription_theme_provider.h"
#include "theme/app_tokens.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <array>
#include <cmath>

namespace orvanta {

namespace {

constexpr const char *kForceProperty = "_rxForceMono";
constexpr const char *kMarkerProperty = "_rxMonoMarker";

const QSet<QRgb> &safetyColors()
{
    static const QSet<QRgb> s{0xFFB71C1C, 0xFFFFCDD2, 0xFFC62828, 0xFFFEE2E2,
                              0xFFE65100, 0xFFFFF3E0, 0xFFDC2626, 0xFFF9A825};
    return s;
}

// The order decides ties of the nearest-luminance search.
constexpr std::array<QRgb, 14> kPalette{0xFFF8FAFC, 0xFFF1F5F9, 0xFFE2E8F0, 0xFFCBD5E1, 0xFF94A3B8,
                                        0xFF64748B, 0xFF475569, 0xFF2563EB, 0xFF334155, 0xFF1E40AF,
                                        0xFF1E293B, 0xFF1E3A8A, 0xFF0F172A, 0xFF172554};

const QHash<QRgb, QRgb> &fixedMap()
{
    static const QHash<QRgb, QRgb> m = [] {
        QHash<QRgb, QRgb> h;
        const auto put = [&h](QRgb target, std::initializer_list<QRgb> sources) {
            for (QRgb s : sources)
                h.insert(s, target);
        };
        put(0xFF2563EB, {0xFF22D3EE, 0xFF3B82F6, 0xFF5BA4D9, 0xFF3949AB, 0xFF6366F1, 0xFFEF6C57});
        put(0xFF1E40AF, {0xFF0EA5E9, 0xFF0284C7, 0xFF1565C0, 0xFF1D4ED8, 0xFF8B5CF6});
        put(0xFF1E3A8A, {0xFF0277BD, 0xFF0369A1, 0xFF7C3AED, 0xFFFE3001});
        put(0xFF172554, {0xFF6A1B9A});
        put(0xFF0F172A, {0xFF880E4F});
        put(0xFF1E293B, {0xFF15803D, 0xFF166534, 0xFF0F766E, 0xFF00695C, 0xFF3A6157, 0xFF92400E, 0xFF7C2D12});
        put(0xFF334155, {0xFF16A34A, 0xFF059669, 0xFF4A7C6F, 0xFF3E7E8C, 0xFFAD1457, 0xFF5D4037});
        put(0xFF475569, {0xFF34D399, 0xFF22C55E, 0xFF10B981, 0xFF2E7D32, 0xFF6FA392, 0xFF7C6A9C, 0xFFB3872F,
                         0xFF7A8450, 0xFF455A64});
        put(0xFFCBD5E1, {0xFF86EFAC, 0xFFD7D3CC, 0xFFFFD4CC, 0xFFFFE3DB});
        put(0xFFE2E8F0, {0xFFE8E5DF});
        put(0xFFF1F5F9, {0xFFBBF7D0, 0xFFDCFCE7, 0xFFE8F5E9, 0xFFE0F2F1, 0xFFECEFF1, 0xFFEFEBE9, 0xFFFCE4EC,
                         0xFFFEF3C7, 0xFFF5F4F1, 0xFFF3F1ED});
        put(0xFFEFF6FF, {0xFFF0F9FF, 0xFFE0F2FE, 0xFFE3F2FD, 0xFFE1F5FE, 0xFFE8EAF6, 0xFFF3E5F5});
        put(0xFFF8FAFC, {0xFFFFFBEB, 0xFFF0FDF4, 0xFFFFF5F3, 0xFFFAF9F6});
        return h;
    }();
    return m;
}

struct AlertKind
{
    const char *key;
    QRgb accent;
};
constexpr std::array<AlertKind, 12> kAlertKinds{{{"pediatric", 0xFF172554},
                                                 {"best_practice", 0xFF1A237E},
                                                 {"chronic_monitor", 0xFF1E3A8A},
                                                 {"lab", 0xFF283593},
                                                 {"chronic_dup", 0xFF1E293B},
                                                 {"chronic_optimise", 0xFF1E40AF},
                                                 {"renal", 0xFF0C4A6E},
                                                 {"hepatic", 0xFF334155},
                                                 {"geriatric", 0xFF1E4BA5},
                                                 {"acb", 0xFF2563EB},
                                                 {"pregnancy", 0xFF475569},
                                                 {"vaccine", 0xFF3F5A7D}}};

int alertIndex(const QString &kind)
{
    for (size_t i = 0; i < kAlertKinds.size(); ++i)
        if (kind == QLatin1String(kAlertKinds[i].key))
            return int(i);
    return -1;
}

double linearise(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * linearise(c.redF()) + 0.7152 * linearise(c.greenF()) + 0.0722 * linearise(c.blueF());
}

// The marker or force flag on `w` or its nearest ancestor that carries one.
std::optional<bool> nearestFlag(const QWidget *w, const char *property)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property(property);
        if (v.isValid())
            return v.toBool();
    }
    return std::nullopt;
}

} // namespace

bool isRxSafetyColor(const QColor &color)
{
    return safetyColors().contains(color.rgba() | 0xFF000000u);
}

bool rxMonoIsInBand(const QColor &color)
{
    const QColor hsv = color.toHsv();
    const double sat = hsv.hsvSaturationF();
    if (sat < 0.12)
        return true;
    const double hue = hsv.hsvHueF() * 360.0; // achromatic colours (-1) were caught above
    return hue >= 195.0 && hue <= 250.0;
}

QColor rxMonoNearestByLuminance(const QColor &color)
{
    const double l = luminance(color);
    QRgb best = kPalette[0];
    double bestDiff = std::abs(luminance(QColor::fromRgba(best)) - l);
    for (size_t i = 1; i < kPalette.size(); ++i) {
        const double d = std::abs(luminance(QColor::fromRgba(kPalette[i])) - l);
        if (d < bestDiff) {
            bestDiff = d;
            best = kPalette[i];
        }
    }
    return QColor::fromRgba(best);
}

RxMono RxMono::of(const QWidget *context, const PrescriptionThemeProvider *theme)
{
    if (RxForceMono::active(context))
        return on();
    if (!theme)
        return RxMono(RxMonoScope::isEnabled(context));
    return RxMono(theme->theme().mode() == PrescriptionThemeMode::colorless);
}

QColor RxMono::map(const QColor &color) const
{
    if (!_enabled || isRxSafetyColor(color))
        return color;
    const auto it = fixedMap().constFind(color.rgba());
    if (it != fixedMap().constEnd())
        return QColor::fromRgba(it.value());
    if (color.alpha() == 0 || rxMonoIsInBand(color))
        return color;
    return lerpColor(color, rxMonoNearestByLuminance(color), 0.85);
}

QColor rxMono(const QWidget *context, const QColor &color)
{
    return RxMono::read(context).map(color);
}

void RxForceMono::apply(QWidget *w, bool force)
{
    w->setProperty(kForceProperty, force ? QVariant(true) : QVariant());
}

bool RxForceMono::active(const QWidget *context)
{
    return nearestFlag(context, kForceProperty).value_or(false);
}

void RxMonoScope::apply(QWidget *w, const PrescriptionThemeProvider *theme)
{
    const bool colourless = theme && theme->theme().mode() == PrescriptionThemeMode::colorless;
    setMarker(w, RxForceMono::active(w) || colourless);
}

void RxMonoScope::setMarker(QWidget *w, bool enabled)
{
    w->setProperty(kMarkerProperty, enabled);
}

bool RxMonoScope::isEnabled(const QWidget *context)
{
    return nearestFlag(context, kMarkerProperty).value_or(false);
}

namespace RxMonoAlerts {

QColor alertFill(const RxMono &mono, const QString &kind, const QColor &color)
{
    if (!mono.enabled() || isRxSafetyColor(color))
        return color;
    const int i = alertIndex(kind);
    if (i < 0)
        return mono.map(color);
    return QColor::fromRgba(i % 2 == 0 ? 0xFFEFF6FF : 0xFFF1F5F9);
}

QColor alertAccent(const RxMono &mono, const QString &kind, const QColor &color)
{
    if (!mono.enabled() || isRxSafetyColor(color))
        return color;
    const int i = alertIndex(kind);
    if (i < 0)
        return mono.map(color);
    return QColor::fromRgba(kAlertKinds[size_t(i)].accent);
}

} // namespace RxMonoAlerts

} // namespace orvanta
