#include "services/pdf/pdf_partition.h"

#include <algorithm>
#include <vector>

namespace orvanta {

namespace {

// The parts' contexts, in part order (null for a part that cannot span).
struct PartitionContext : PdfSpanContext
{
    std::vector<std::unique_ptr<PdfSpanContext>> parts;

    std::unique_ptr<PdfSpanContext> clone() const override
    {
        auto c = std::make_unique<PartitionContext>();
        for (const auto &p : parts)
            c->parts.push_back(p ? p->clone() : nullptr);
        return c;
    }
};

} // namespace

PdfPartition::PdfPartition(QList<Part> parts) : _parts(std::move(parts)) {}

void PdfPartition::layout(QPaintDevice *device, const PdfConstraints &constraints)
{
    const qreal maxWidth = std::max<qreal>(0, constraints.maxWidth);
    qreal fixed = 0;
    int flex = 0;
    for (const Part &p : _parts) {
        if (p.width)
            fixed += *p.width;
        else
            flex += std::max(p.flex, 1);
    }
    const qreal rest = std::max<qreal>(0, maxWidth - fixed);
    _xs.clear();
    qreal x = 0;
    qreal height = 0;
    for (const Part &p : _parts) {
        const qreal w = p.width ? *p.width : rest * std::max(p.flex, 1) / flex;
        p.element->layout(device, {w, constraints.maxHeight});
        _xs.append(x);
        x += w;
        height = std::max(height, p.element->size().height());
    }
    _size = QSizeF(std::max(x, flex > 0 ? maxWidth : x), height);
}

void PdfPartition::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    for (qsizetype i = 0; i < _parts.size(); ++i)
        _parts.at(i).element->paint(context, topLeft + QPointF(_xs.at(i), 0));
}

bool PdfPartition::hasMore() const
{
    return std::any_of(_parts.cbegin(), _parts.cend(), [](const Part &p) { return p.element->hasMore(); });
}

std::unique_ptr<PdfSpanContext> PdfPartition::saveContext() const
{
    auto c = std::make_unique<PartitionContext>();
    for (const Part &p : _parts)
        c->parts.push_back(p.element->saveContext());
    return c;
}

void PdfPartition::applyContext(const PdfSpanContext &saved)
{
    const auto &c = static_cast<const PartitionContext &>(saved);
    for (qsizetype i = 0; i < _parts.size() && size_t(i) < c.parts.size(); ++i)
        if (c.parts.at(i))
            _parts.at(i).element->applyContext(*c.parts.at(i));
}

void PdfPartition::restoreContext(const PdfSpanContext &saved)
{
    const auto &c = static_cast<const PartitionContext &>(saved);
    for (qsizetype i = 0; i < _parts.size() && size_t(i) < c.parts.size(); ++i)
        if (c.parts.at(i))
            _parts.at(i).element->restoreContext(*c.parts.at(i));
}

void PdfPartition::resetContext()
{
    for (const Part &p : _parts)
        p.element->resetContext();
}

} // namespace orvanta
