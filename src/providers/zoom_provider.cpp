#include "providers/zoom_provider.h"

#include "services/config/preferences.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orvanta {

ZoomProvider::ZoomProvider(Preferences &preferences, QObject *parent) : QObject(parent), _prefs(preferences)
{
    const QString key = QString::fromLatin1(kKey);
    if (!_prefs.containsKey(key)) {
        _scale = 1.0;
    } else {
        const auto v = _prefs.getDouble(key);
        if (v && std::isfinite(*v) && *v >= kMin && *v <= kMax) {
            _scale = round2(*v);
        } else {
            _scale = 1.0;
            save();
        }
    }
    QTimer::singleShot(0, this, [this] { Q_EMIT changed(); });
}

double ZoomProvider::round2(double v)
{
    return QString::number(v, 'f', 2).toDouble();
}

int ZoomProvider::scalePercent() const
{
    return int(std::lround(_scale * 100));
}

void ZoomProvider::save()
{
    _prefs.setDouble(QString::fromLatin1(kKey), _scale); // errors are ignored
}

void ZoomProvider::zoomIn()
{
    if (_scale >= kMax)
        return;
    _scale = round2(std::clamp(_scale + kStep, kMin, kMax));
    save();
    Q_EMIT changed();
}

void ZoomProvider::zoomOut()
{
    if (_scale <= kMin)
        return;
    _scale = round2(std::clamp(_scale - kStep, kMin, kMax));
    save();
    Q_EMIT changed();
}

void ZoomProvider::resetZoom()
{
    _scale = 1.0;
    save();
    Q_EMIT changed();
}

void ZoomProvider::setScale(double value)
{
    _scale = round2(std::clamp(std::isfinite(value) ? value : 1.0, kMin, kMax));
    save();
    Q_EMIT changed();
}

} // namespace orvanta
