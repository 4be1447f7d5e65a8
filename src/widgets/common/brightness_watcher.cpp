#include "widgets/common/brightness_watcher.h"

#include <QEvent>
#include <QWidget>

namespace orvanta {

namespace {
Brightness windowBrightness(const QWidget *w) { return AppTokensX::brightnessOf(w ? w->window() : nullptr); }
} // namespace

BrightnessWatcher::BrightnessWatcher(QWidget *widget, std::function<void()> onChange)
    : QObject(widget), _widget(widget), _seen(windowBrightness(widget)), _onChange(std::move(onChange))
{
    Q_ASSERT_X(widget, "BrightnessWatcher", "watches a widget");
    _later.setSingleShot(true);
    _later.setInterval(0);
    connect(&_later, &QTimer::timeout, this, &BrightnessWatcher::check);
    widget->installEventFilter(this);
}

bool BrightnessWatcher::eventFilter(QObject *watched, QEvent *event)
{

    // The application's palette reaches widgets in no fixed order: the window may not have
    // its new palette yet when this widget hears of it. Not restarted while pending: restyling
    // makes palette changes of its own, which would put the check off again and again.
    if (watched == _widget && !_later.isActive()
        && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange
            || event->type() == QEvent::ParentChange))
        _later.start();
    return QObject::eventFilter(watched, event);
}

void BrightnessWatcher::check()
{
    if (!_widget)
        return;
    const Brightness now = windowBrightness(_widget);
    if (now == _seen)
        return;
    _seen = now;
    if (_onChange)
        _onChange();
}

} // namespace orvanta
