#include "services/pdf/pdf_image.h"

#include <QPainter>
#include <QSvgRenderer>

namespace orvanta {

PdfImage::PdfImage(QSizeF box) : _box(box) {}

PdfImage::~PdfImage() = default;

PdfElementPtr PdfImage::raster(QImage image, QSizeF box)
{
    std::shared_ptr<PdfImage> e(new PdfImage(box));
    e->_image = std::move(image);
    return e;
}

PdfElementPtr PdfImage::svg(const QByteArray &svg, QSizeF box)
{
    auto renderer = std::make_shared<QSvgRenderer>(svg);
    if (!renderer->isValid())
        return nullptr;
    std::shared_ptr<PdfImage> e(new PdfImage(box));
    e->_svg = std::move(renderer);
    return e;
}

PdfElementPtr PdfImage::qr(QList<QList<bool>> modules, qreal side)
{
    std::shared_ptr<PdfImage> e(new PdfImage(QSizeF(side, side)));
    e->_modules = std::move(modules);
    return e;
}

void PdfImage::layout(QPaintDevice *, const PdfConstraints &) { _size = _box; }

QRectF PdfImage::fitted(const QPointF &topLeft, QSizeF natural) const
{
    if (natural.isEmpty())
        return QRectF(topLeft, _box);
    const QSizeF scaled = natural.scaled(_box, Qt::KeepAspectRatio);
    return QRectF(topLeft + QPointF((_box.width() - scaled.width()) / 2, (_box.height() - scaled.height()) / 2),
                  scaled);
}

void PdfImage::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    QPainter &p = context.painter;
    if (!_image.isNull()) {
        p.drawImage(fitted(topLeft, _image.size()), _image);
        return;
    }
    if (_svg) {
        _svg->render(&p, fitted(topLeft, _svg->defaultSize()));
        return;
    }
    const qsizetype n = _modules.size();
    if (n == 0)
        return;
    const QRectF area(topLeft, _box);
    const qreal module = std::min(_box.width(), _box.height()) / n;
    p.save();
    p.fillRect(area, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPointF origin = area.center() - QPointF(module * n / 2, module * n / 2);
    for (qsizetype y = 0; y < n; ++y) {
        // Runs of dark modules as one rectangle each: no hairline gaps between neighbours.
        qsizetype x = 0;
        while (x < n) {
            if (!_modules.at(y).value(x)) {
                ++x;
                continue;
            }
            qsizetype end = x;
            while (end < n && _modules.at(y).value(end))
                ++end;
            p.drawRect(QRectF(origin + QPointF(x * module, y * module), QSizeF((end - x) * module, module)));
            x = end;
        }
    }
    p.restore();
}

} // namespace orvanta
