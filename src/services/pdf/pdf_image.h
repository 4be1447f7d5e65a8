#pragma once
// An image in a box of fixed size, scaled to fit inside it and centred: a raster image, an SVG
// drawing (kept as vectors), or a QR code drawn as square modules.

#include "services/pdf/pdf_element.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <memory>

class QSvgRenderer;

namespace orvanta {

class PdfImage : public PdfElement
{
public:
    static PdfElementPtr raster(QImage image, QSizeF box);
    // Null when the bytes are not a valid SVG drawing.
    static PdfElementPtr svg(const QByteArray &svg, QSizeF box);
    // A square QR matrix (true = dark module), `side` points wide, black on white.
    static PdfElementPtr qr(QList<QList<bool>> modules, qreal side);

    ~PdfImage() override;

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

private:
    explicit PdfImage(QSizeF box);
    QRectF fitted(const QPointF &topLeft, QSizeF natural) const;

    QSizeF _box;
    QImage _image;
    std::shared_ptr<QSvgRenderer> _svg;
    QList<QList<bool>> _modules;
};

} // namespace orvanta
