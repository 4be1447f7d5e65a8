#include "theme/ui_scale_watcher.h"

#include "providers/zoom_provider.h"
#include "theme/adaptive_display_scale.h"

#include <QEvent>
#include <QWidget>

namespace orvanta {

UiScaleWatcher::UiScaleWatcher(QWidget *window, ZoomProvider *zoom, QObject *parent)
    : QObject(parent), _window(window), _zoom(zoom)
{
    if (window)
        window->installEventFilter(this);
    if (zoom)
        connect(zoom, &ZoomProvider::changed, this, &UiScaleWatcher::recompute);
    recompute();
}

bool UiScaleWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _window && event->type() == QEvent::Resize)
        recompute();
    return QObject::eventFilter(watched, event);
}

void UiScaleWatcher::recompute()
{
    const double zoom = _zoom ? _zoom->scale() : 1.0;
    const QSizeF size = _window ? QSizeF(_window->size()) : QSizeF();
    const double next = AdaptiveDisplayScale::uiScale(zoom, size);
    if (qFuzzyCompare(next, _scale))
        return;
    _scale = next;
    Q_EMIT scaleChanged(next);
}

} // namespace orvanta
