#include "services/pdf/pdf_shape.h"

#include <QPainter>

namespace orvanta {

PdfShape::PdfShape(Kind kind, QSizeF size, const QColor &color, int count, qreal gap)
    : _kind(kind), _given(size), _color(color), _count(count), _gap(gap)
{}

PdfElementPtr PdfShape::bar(qreal width, qreal height, const QColor &color)
{
    return std::make_shared<PdfShape>(Kind::bar, QSizeF(width, height), color);
}

PdfElementPtr PdfShape::circle(qreal diameter, const QColor &color)
{
    return std::make_shared<PdfShape>(Kind::circle, QSizeF(diameter, diameter), color);
}

PdfElementPtr PdfShape::rule(qreal thickness, const QColor &color)
{
    return std::make_shared<PdfShape>(Kind::rule, QSizeF(0, thickness), color);
}

PdfElementPtr PdfShape::dashes(int count, qreal length, qreal thickness, qreal gap, const QColor &color)
{
    const qreal width = count > 0 ? count * length + (count - 1) * gap : 0;
    return std::make_shared<PdfShape>(Kind::dashes, QSizeF(width, thickness), color, count, gap);
}

void PdfShape::layout(QPaintDevice *, const PdfConstraints &constraints)
{
    _size = _kind == Kind::rule ? QSizeF(std::max<qreal>(0, constraints.maxWidth), _given.height()) : _given;
}

void PdfShape::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    QPainter &p = context.painter;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(_color);
    switch (_kind) {
    case Kind::bar:
    case Kind::rule:
        p.drawRect(QRectF(topLeft, _size));
        break;
    case Kind::circle:
        p.drawEllipse(QRectF(topLeft, _size));
        break;
    case Kind::dashes: {
        const qreal length = _count > 0 ? (_size.width() - (_count - 1) * _gap) / _count : 0;
        for (int i = 0; i < _count; ++i)
            p.drawRect(QRectF(topLeft + QPointF(i * (length + _gap), 0), QSizeF(length, _size.height())));
        break;
    }
    }
    p.restore();
}

} // namespace orvanta
