#include "services/clinical/clinical_overlay_zoom_store.h"

#include "services/config/preferences.h"

#include <cmath>

namespace orvanta {

namespace {
double round2(double v)
{
    // Through the two-decimal text form, as the stored value is read back.
    return QString::number(v, 'f', 2).toDouble();
}
} // namespace

QString ClinicalOverlayZoomStore::keyFor(const QString &picker) { return picker + QStringLiteral("_popup_zoom_scale"); }

double ClinicalOverlayZoomStore::normalise(double zoom)
{
    if (!std::isfinite(zoom))
        return 1.0;
    return round2(std::clamp(zoom, kMin, kMax));
}

double ClinicalOverlayZoomStore::load(const Preferences &prefs, const QString &key)
{
    const auto stored = prefs.getDouble(key);
    if (!stored || !std::isfinite(*stored) || *stored < kMin || *stored > kMax)
        return 1.0;
    return round2(*stored);
}

bool ClinicalOverlayZoomStore::save(Preferences &prefs, const QString &key, double zoom)
{
    return prefs.setDouble(key, normalise(zoom));
}

} // namespace orvanta
