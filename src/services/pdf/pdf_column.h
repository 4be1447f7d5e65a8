#pragma once
// Children stacked from top to bottom on one page (it does not span pages; PdfFlowingColumn
// does). The column is as wide as its widest child, or as wide as offered with `fillWidth`;
// children are aligned at its start, centre or end.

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
    };

    explicit PdfColumn(QList<PdfElementPtr> children, Cross cross = Cross::start, bool fillWidth = false,
                       qreal spacing = 0);

    const QList<PdfElementPtr> &children() const { return _children; }

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

private:
    QList<PdfElementPtr> _children;
    Cross _cross;
    bool _fill;
    qreal _spacing;
    QList<QPointF> _offsets;
};

} // namespace orvanta
