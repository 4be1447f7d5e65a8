#include "services/pdf/pdf_wrap.h"

#include <algorithm>

namespace orvanta {

PdfWrap::PdfWrap(QList<PdfElementPtr> children, qreal spacing, qreal runSpacing)
    : _children(std::move(children)), _spacing(spacing), _runSpacing(runSpacing)
{}

void PdfWrap::layout(QPaintDevice *device, const PdfConstraints &constraints)
{
    const qreal maxWidth = std::max<qreal>(0, constraints.maxWidth);
    struct Run
    {
        qsizetype first = 0;
        qsizetype end = 0;
        qreal height = 0;
    };
    QList<Run> runs;
    QList<qreal> xs;
    qreal x = 0;
    qreal widest = 0;
    for (qsizetype i = 0; i < _children.size(); ++i) {
        const PdfElementPtr &child = _children.at(i);
        child->layout(device, {maxWidth, PdfConstraints::kUnbounded});
        const QSizeF s = child->size();
        if (runs.isEmpty() || (runs.last().end > runs.last().first && x + _spacing + s.width() > maxWidth + 0.01)) {
            runs.append({i, i, 0});
            x = 0;
        } else if (runs.last().end > runs.last().first) {
            x += _spacing;
        }
        xs.append(x);
        x += s.width();
        widest = std::max(widest, x);
        runs.last().end = i + 1;
        runs.last().height = std::max(runs.last().height, s.height());
    }
    _offsets.clear();
    qreal y = 0;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        if (r > 0)
            y += _runSpacing;
        const Run &run = runs.at(r);
        for (qsizetype i = run.first; i < run.end; ++i)
            _offsets.append(QPointF(xs.at(i), y + (run.height - _children.at(i)->size().height()) / 2));
        y += run.height;
    }
    _size = QSizeF(widest, y);
}

void PdfWrap::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    for (qsizetype i = 0; i < _children.size(); ++i)
        _children.at(i)->paint(context, topLeft + _offsets.at(i));
}

} // namespace orvanta
