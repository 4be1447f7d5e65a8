#include "services/pdf/pdf_leader.h"

#include <QPainter>

namespace orvanta {

PdfLeader::PdfLeader(QFont font, qreal inset) : _font(std::move(font)), _inset(inset) {}

PdfLeader::~PdfLeader() = default;

void PdfLeader::layout(QPaintDevice *device, const PdfConstraints &constraints)
{
    // One line, never wrapped: laid out far wider than any page and clipped when painted.
    if (!_dashes)
        _dashes = std::make_unique<PdfTextLayout>(
            QList<PdfTextLayout::Run>{{QString(kDashes, QLatin1Char('-')), _font, QColor(117, 117, 117), false}}, 1e5,
            std::nullopt, 0, device);
    _size = QSizeF(std::max<qreal>(0, constraints.maxWidth), _dashes->height() + 2 * _inset);
}

void PdfLeader::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    const qreal width = _size.width() - 2 * kSidePadding;
    if (width <= 0 || !_dashes)
        return;
    QPainter &p = context.painter;
    p.save();
    const QPointF origin = topLeft + QPointF(kSidePadding, _inset);
    p.setClipRect(QRectF(origin, QSizeF(width, _dashes->height())), Qt::IntersectClip);
    _dashes->paint(p, origin, 0, _dashes->lineCount(), context.textSink);
    p.restore();
}

} // namespace orvanta
