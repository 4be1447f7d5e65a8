#include "utils/pdf_text_element.h"

#include <QPainter>

namespace orvanta {

QString PdfTextElement::plainText() const
{
    QString out;
    for (const Span &s : _spans)
        out += s.text;
    return out;
}

std::unique_ptr<PdfTextLayout> PdfTextElement::layout(qreal maxWidth, QPaintDevice *device) const
{
    if (isEmpty())
        return nullptr;
    return std::make_unique<PdfTextLayout>(_spans, maxWidth, _alignment, _lineSpacing, device);
}

QSizeF PdfTextElement::measure(qreal maxWidth, QPaintDevice *device) const
{
    const auto l = layout(maxWidth, device);
    return l ? QSizeF(l->width(), l->height()) : QSizeF(0, 0);
}

qreal PdfTextElement::paint(QPainter &painter, const QPointF &topLeft, qreal maxWidth, PdfTextSink *sink) const
{
    const auto l = layout(maxWidth, painter.device());
    if (!l)
        return 0;
    l->paint(painter, topLeft, 0, l->lineCount(), sink);
    return l->height();
}

} // namespace orvanta
