#pragma once
// Children placed side by side, `spacing` apart, starting a new run `runSpacing` below when
// the next child would pass the width. Within a run children are centred vertically.

#include "services/pdf/pdf_element.h"

#include <QList>

namespace orvanta {

class PdfWrap : public PdfElement
{
public:
    explicit PdfWrap(QList<PdfElementPtr> children, qreal spacing = 0, qreal runSpacing = 0);

    const QList<PdfElementPtr> &children() const { return _children; }

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

private:
    QList<PdfElementPtr> _children;
    qreal _spacing;
    qreal _runSpacing;
    QList<QPointF> _offsets;
};

} // namespace orvanta
