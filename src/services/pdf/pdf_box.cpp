#include "services/pdf/pdf_box.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orvanta {

PdfBox::PdfBox(PdfElementPtr child, PdfBoxStyle style) : _child(std::move(child)), _style(std::move(style)) {}

PdfElementPtr PdfBox::spacer(qreal width, qreal height)
{
    PdfBoxStyle s;
    s.width = width;
    s.height = height;
    return std::make_shared<PdfBox>(nullptr, s);
}

PdfElementPtr PdfBox::padded(PdfElementPtr child, const QMarginsF &padding)
{
    PdfBoxStyle s;
    s.padding = padding;
    return std::make_shared<PdfBox>(std::move(child), s);
}

QMarginsF PdfBox::insets() const
{
    const qreal b = _style.borderColor.isValid() ? _style.borderWidth : 0;
    return _style.padding + QMarginsF(b, b, b, b);
}

void PdfBox::layout(QPaintDevice *device, const PdfConstraints &constraints)
{
    const QMarginsF in = insets();
    qreal outerMax = constraints.maxWidth;
    if (_style.maxWidth)
        outerMax = std::min(outerMax, *_style.maxWidth);
    if (_style.width)
        outerMax = *_style.width;
    QSizeF childSize(0, 0);
    if (_child) {
        PdfConstraints inner;
        inner.maxWidth = std::max<qreal>(0, outerMax - in.left() - in.right());
        if (_style.height)
            inner.maxHeight = std::max<qreal>(0, *_style.height - in.top() - in.bottom());
        else if (constraints.boundedHeight())
            inner.maxHeight = std::max<qreal>(0, constraints.maxHeight - in.top() - in.bottom());
        _child->layout(device, inner);
        childSize = _child->size();
    }
    qreal width = childSize.width() + in.left() + in.right();
    if (_style.width)
        width = *_style.width;
    else if (_style.fillWidth)
        width = outerMax;
    qreal height = _style.height ? *_style.height : childSize.height() + in.top() + in.bottom();

    // The child's place inside the padding.
    const qreal freeX = width - in.left() - in.right() - childSize.width();
    const qreal freeY = height - in.top() - in.bottom() - childSize.height();
    qreal x = in.left();
    qreal y = in.top();
    if (_style.alignment & Qt::AlignHCenter)
        x += freeX / 2;
    else if (_style.alignment & Qt::AlignRight)
        x += freeX;
    if (_style.alignment & Qt::AlignVCenter)
        y += freeY / 2;
    else if (_style.alignment & Qt::AlignBottom)
        y += freeY;
    _childOffset = QPointF(x, y);
    _size = QSizeF(width, height);
}

void PdfBox::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    QPainter &p = context.painter;
    const bool border = _style.borderColor.isValid() && _style.borderWidth > 0;
    if (_style.fill.isValid() || border) {
        p.save();
        // The border's stroke lies inside the box.
        const qreal half = border ? _style.borderWidth / 2 : 0;
        const QRectF rect = QRectF(topLeft, _size).adjusted(half, half, -half, -half);
        QPainterPath path;
        if (_style.radius > 0)
            path.addRoundedRect(rect, _style.radius, _style.radius);
        else
            path.addRect(rect);
        if (_style.fill.isValid())
            p.fillPath(path, _style.fill);
        if (border)
            p.strokePath(path, QPen(_style.borderColor, _style.borderWidth));
        p.restore();
    }
    if (_child)
        _child->paint(context, topLeft + _childOffset);
}

bool PdfBox::canSpan() const { return _child && !_style.height && _child->canSpan(); }

bool PdfBox::hasMore() const { return canSpan() && _child->hasMore(); }

std::unique_ptr<PdfSpanContext> PdfBox::saveContext() const { return canSpan() ? _child->saveContext() : nullptr; }

void PdfBox::applyContext(const PdfSpanContext &saved)
{
    if (canSpan())
        _child->applyContext(saved);
}

void PdfBox::restoreContext(const PdfSpanContext &saved)
{
    if (canSpan())
        _child->restoreContext(saved);
}

void PdfBox::resetContext()
{
    if (canSpan())
        _child->resetContext();
}

} // namespace orvanta
