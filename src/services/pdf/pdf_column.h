#pragma once
// Children stacked from top to bottom on one page (it does not span pages; PdfFlowingColumn
// does). Children are aligned at the start, centre or end of the column, or given its whole
// width (stretch).

#include "services/pdf/pdf_element.h"

#include <QList>

namespace orvanta {

class PdfColumn : public PdfElement
{
public:
    enum class Cross {
        start,
        center,
        end,
        stretch
    };

    explicit PdfColumn(QList<PdfElementPtr> children, Cross cross = Cross::start, qreal spacing = 0);

    const QList<PdfElementPtr> &children() const { return _children; }

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

private:
    QList<PdfElementPtr> _children;
    Cross _cross;
    qreal _spacing;
    QList<QPointF> _offsets;
};

} // namespace orvanta
