#pragma once
// A Code 128 barcode in a box of fixed size, black bars centred in the width, with its text in
// a small line right under the bars. A text Code 128 cannot hold draws nothing (and takes no
// room).
//
// Every module is a whole number of 600 dpi printer dots and the bars start on that dot grid:
// a 36-character identity in 120 points has modules of 2.26 dots, which a printer rounds to 2
// or 3 dots at random and scanners then misread; whole dots keep every bar its true width.

#include "services/pdf/pdf_element.h"

#include <QFont>
#include <QList>
#include <QString>

#include <memory>

namespace orvanta {

class PdfBarcode : public PdfElement
{
public:
    // `barsSize` is the size of the bars; the text (in `textFont`) adds its height below.
    PdfBarcode(QString text, QSizeF barsSize, QFont textFont);
    ~PdfBarcode() override;

    bool isValid() const { return !_widths.isEmpty(); }
    // The width of one module in points: the widest whole number of 600 dpi dots that fits the
    // symbol in `width`, or the exact share when not even one dot per module fits.
    static qreal moduleWidth(int modules, qreal width);
    static constexpr qreal kDot = 72.0 / 600;

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

private:
    QString _text;
    QSizeF _bars;
    QFont _font;
    QList<int> _widths;
    std::unique_ptr<PdfTextLayout> _caption;
};

} // namespace orvanta
