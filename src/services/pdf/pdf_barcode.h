#pragma once
// A Code 128 barcode of a fixed size, black bars across the width, with its text in a small
// line right under the bars. A text Code 128 cannot hold draws nothing (and takes no room).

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
