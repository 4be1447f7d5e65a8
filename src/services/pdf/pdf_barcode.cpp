#include "services/pdf/pdf_barcode.h"

#include "services/pdf/code128.h"

#include <QPainter>

#include <numeric>

namespace orvanta {

PdfBarcode::PdfBarcode(QString text, QSizeF barsSize, QFont textFont)
    : _text(std::move(text)), _bars(barsSize), _font(std::move(textFont))
{
    _widths = Code128::encode(_text).value_or(QList<int>());
}

PdfBarcode::~PdfBarcode() = default;

void PdfBarcode::layout(QPaintDevice *device, const PdfConstraints &)
{
    if (!isValid()) {
        _size = QSizeF(0, 0);
        return;
    }
    _caption = std::make_unique<PdfTextLayout>(QList<PdfTextLayout::Run>{{_text, _font, Qt::black, false}},
                                               _bars.width(), Qt::AlignHCenter, 0, device);
    _size = QSizeF(_bars.width(), _bars.height() + _caption->height());
}

void PdfBarcode::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    if (!isValid())
        return;
    QPainter &p = context.painter;
    const int modules = std::accumulate(_widths.cbegin(), _widths.cend(), 0);
    const qreal module = _bars.width() / modules;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    qreal x = topLeft.x();
    for (qsizetype i = 0; i < _widths.size(); ++i) {
        const qreal w = _widths.at(i) * module;
        if (i % 2 == 0)
            p.drawRect(QRectF(x, topLeft.y(), w, _bars.height()));
        x += w;
    }
    p.restore();
    _caption->paint(p, topLeft + QPointF(0, _bars.height()), 0, _caption->lineCount(), context.textSink);
}

} // namespace orvanta
