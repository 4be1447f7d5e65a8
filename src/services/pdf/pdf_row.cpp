#include "services/pdf/pdf_row.h"

#include <algorithm>
#include <numeric>

namespace orvanta {

PdfRow::PdfRow(QList<Item> items, Cross cross, Main main) : _items(std::move(items)), _cross(cross), _main(main) {}

void PdfRow::layout(QPaintDevice *device, const PdfConstraints &constraints)
{
    const qreal maxWidth = std::max<qreal>(0, constraints.maxWidth);
    int totalFlex = 0;
    qreal used = 0;
    for (const Item &item : _items) {
        if (item.flex > 0) {
            totalFlex += item.flex;
            continue;
        }
        item.element->layout(device, {std::max<qreal>(0, maxWidth - used), PdfConstraints::kUnbounded});
        used += item.element->size().width();
    }
    const qreal free = std::max<qreal>(0, maxWidth - used);
    QList<qreal> slots;
    qreal height = 0;
    for (const Item &item : _items) {
        qreal slot = item.element->size().width();
        if (item.flex > 0) {
            slot = free * item.flex / totalFlex;
            item.element->layout(device, {slot, PdfConstraints::kUnbounded});
        }
        slots.append(slot);
        height = std::max(height, item.element->size().height());
    }
    const qreal content = std::accumulate(slots.cbegin(), slots.cend(), qreal(0));
    const qreal width = totalFlex > 0 || _main != Main::start ? std::max(maxWidth, content) : content;
    qreal x = 0;
    if (_main == Main::center)
        x = (width - content) / 2;
    else if (_main == Main::end)
        x = width - content;
    _offsets.clear();
    for (qsizetype i = 0; i < _items.size(); ++i) {
        const qreal h = _items.at(i).element->size().height();
        qreal y = 0;
        if (_cross == Cross::center)
            y = (height - h) / 2;
        else if (_cross == Cross::end)
            y = height - h;
        _offsets.append(QPointF(x, y));
        x += slots.at(i);
    }
    _size = QSizeF(width, height);
}

void PdfRow::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    for (qsizetype i = 0; i < _items.size(); ++i)
        _items.at(i).element->paint(context, topLeft + _offsets.at(i));
}

} // namespace orvanta
