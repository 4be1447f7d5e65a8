#include "widgets/common/min_width_scroll_guard.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace orvanta {

MinWidthScrollGuard::MinWidthScrollGuard(int minWidth, QWidget *child, QWidget *parent)
    : QScrollArea(parent), _minWidth(std::max(0, minWidth))
{
    setObjectName(QStringLiteral("minWidthScrollGuard"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setWidget(child);
    fit();
}

QSize MinWidthScrollGuard::sizeHint() const
{
    const QSize inner = widget() ? widget()->sizeHint() : QSize();
    return QSize(_minWidth, inner.height());
}

int MinWidthScrollGuard::scrollRange() const
{
    return horizontalScrollBar()->maximum();
}

void MinWidthScrollGuard::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fit();
}

void MinWidthScrollGuard::fit()
{
    QWidget *child = widget();
    if (!child)
        return;
    const int offered = viewport()->width();
    const bool narrow = offered < _minWidth;
    setHorizontalScrollBarPolicy(narrow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The scroll bar, when shown, takes height from the viewport; keep the child as tall as
    // what is left.
    child->resize(narrow ? _minWidth : offered, viewport()->height());
    if (!narrow)
        horizontalScrollBar()->setValue(0);
}

} // namespace orvanta
