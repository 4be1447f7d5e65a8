#include "widgets/clinical/popup/resizing_overlay_host.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace orvanta {

ResizingOverlayHost::ResizingOverlayHost(LayoutFn layout, QWidget *child, ClampFn clampBounds, QWidget *window)
    : OverlayArrowScope(window), _layoutFn(std::move(layout)), _clampFn(std::move(clampBounds)), _child(child)
{
    setObjectName(QStringLiteral("resizingOverlayHost"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (_child)
        box->addWidget(_child);
    if (window)
        window->installEventFilter(this);
    measure();
}

void ResizingOverlayHost::watch(QWidget *anchor)
{
    for (QWidget *w = anchor; w && w != parentWidget(); w = w->parentWidget()) {
        w->installEventFilter(this);
        _watched.append(w);
    }
}

bool ResizingOverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched != this)
            scheduleMeasure();
        break;
    default:
        break;
    }
    return OverlayArrowScope::eventFilter(watched, event);
}

void ResizingOverlayHost::scheduleMeasure()
{
    if (_measurePending)
        return;
    _measurePending = true;
    QTimer::singleShot(0, this, [this] {
        _measurePending = false;
        measure();
    });
}

bool ResizingOverlayHost::measure()
{
    if (!_layoutFn)
        return false;
    const auto answer = _layoutFn();
    if (!answer)
        return false; // the anchor is gone: stay where we are
    const auto clamped
        = ClinicalOverlayLayout::clamp(*answer, _clampFn ? _clampFn() : std::nullopt, kMinWidth, kMinHeight);
    if (_layout && !ClinicalOverlayLayout::differs(*_layout, clamped))
        return false;
    _layout = clamped;
    apply();
    return true;
}

void ResizingOverlayHost::setTransition(double progress, const QPointF &origin)
{
    _progress = progress;
    _origin = origin;
    apply();
}

void ResizingOverlayHost::apply()
{
    if (!_layout)
        return;
    const ClinicalOverlayLayout &l = *_layout;
    const QSize hint = _child ? _child->sizeHint() : QSize();
    const double w = l.fillWidth || hint.width() <= 0 ? l.width : std::min<double>(l.width, hint.width());
    // Cards fill the host's height (their pointer may sit anywhere along it); only the width
    // follows the card unless the layout fills it.
    const double h = l.height;
    const QRectF target(l.left, l.top, w, h);
    setArrow(l.pointerOffset, l.pointerSide, target);

    QRectF shown = target;
    if (_progress < 1.0) {
        // Grow out of the anchor: scale the rectangle about the origin point.
        const double s = 0.85 + 0.15 * _progress;
        shown = QRectF(_origin + (target.topLeft() - _origin) * s, target.size() * s);
    }
    setGeometry(shown.toAlignedRect());
}

} // namespace orvanta
