#include "services/pdf/pdf_barcode.h"

#include "services/pdf/code128.h"

#include <QPainter>

#include <cmath>
#include <numeric>

namespace orvanta {

PdfBarcode::PdfBarcode(QString text, QSizeF barsSize, QFont textFont)
    : _text(std::move(text)), _bars(barsSize), _font(std::move(textFont))
{
    _widths = Code128::encode(_text).value_or(QList<int>());
}

PdfBarcode::~PdfBarcode() = default;

qreal PdfBarcode::moduleWidth(int modules, qreal width)
{
    if (modules <= 0)
        return 0;
    const qreal exact = width / modules;
    const qreal dots = std::floor(exact / kDot + 1e-9);
    return dots >= 1 ? dots * kDot : exact;
}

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
    const qreal module = moduleWidth(modules, _bars.width());
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    qreal x = topLeft.x() + (_bars.width() - modules * module) / 2;
    if (module >= kDot) // on the dot grid of the page
        x = std::round(x / kDot) * kDot;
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
