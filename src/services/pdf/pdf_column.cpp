#include "services/pdf/pdf_column.h"

#include <algorithm>

namespace orvanta {

PdfColumn::PdfColumn(QList<PdfElementPtr> children, Cross cross, bool fillWidth, qreal spacing)
    : _children(std::move(children)), _cross(cross), _fill(fillWidth), _spacing(spacing)
{}

void PdfColumn::layout(QPaintDevice *device, const PdfConstraints &constraints)
{
    const qreal maxWidth = std::max<qreal>(0, constraints.maxWidth);
    qreal widest = 0;
    for (const PdfElementPtr &child : _children) {
        child->layout(device, {maxWidth, PdfConstraints::kUnbounded});
        widest = std::max(widest, child->size().width());
    }
    const qreal width = _fill ? std::max(widest, maxWidth) : widest;
    _offsets.clear();
    qreal y = 0;
    for (qsizetype i = 0; i < _children.size(); ++i) {
        const QSizeF s = _children.at(i)->size();
        qreal x = 0;
        if (_cross == Cross::center)
            x = (width - s.width()) / 2;
        else if (_cross == Cross::end)
            x = width - s.width();
        if (i > 0)
            y += _spacing;
        _offsets.append(QPointF(x, y));
        y += s.height();
    }
    _size = QSizeF(width, y);
}

void PdfColumn::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    for (qsizetype i = 0; i < _children.size(); ++i)
        _children.at(i)->paint(context, topLeft + _offsets.at(i));
}

} // namespace orvanta
