#include "utils/pdf_text_element.h"

#include <QPainter>
#include <QTextLayout>

#include <memory>

namespace orvanta {

namespace {

// Lays `span` out in lines no wider than `width`; `natural` reports the widest line.
std::unique_ptr<QTextLayout> layoutSpan(const PdfTextElement::Span &span, qreal width, QPaintDevice *device,
                                        Qt::Alignment alignment, qreal *natural, qreal *height)
{
    auto layout = std::make_unique<QTextLayout>(span.text, span.font, device);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    qreal y = 0;
    qreal widest = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout->endLayout();
    *natural = widest;
    *height = y;
    return layout;
}

} // namespace

QSizeF PdfTextElement::layout(qreal maxWidth, QPaintDevice *device, QPainter *painter, const QPointF &origin) const
{
    if (_kind == Kind::box || _spans.isEmpty())
        return {0, 0};

    if (_kind == Kind::text) {
        const Span &span = _spans.first();
        qreal natural = 0, height = 0;
        const Qt::Alignment align = _alignment.value_or(Qt::AlignLeft);
        auto l = layoutSpan(span, maxWidth, device, align, &natural, &height);
        if (painter) {
            painter->save();
            painter->setPen(span.color);
            l->draw(painter, origin);
            painter->restore();
        }
        return {_alignment ? maxWidth : natural, height};
    }

    // A wrapping row: each run keeps to itself and moves down when it no longer fits.
    qreal x = 0, y = 0, lineHeight = 0, widest = 0;
    for (const Span &span : _spans) {
        qreal natural = 0, height = 0;
        auto probe = layoutSpan(span, maxWidth, device, Qt::AlignLeft, &natural, &height);
        if (x > 0 && x + natural > maxWidth) {
            x = 0;
            y += lineHeight + _runSpacing;
            lineHeight = 0;
        }
        if (painter) {
            painter->save();
            painter->setPen(span.color);
            probe->draw(painter, origin + QPointF(x, y));
            painter->restore();
        }
        x += natural + _spacing;
        widest = std::max(widest, x - _spacing);
        lineHeight = std::max(lineHeight, height);
    }
    return {widest, y + lineHeight};
}

QSizeF PdfTextElement::measure(qreal maxWidth, QPaintDevice *device) const
{
    return layout(maxWidth, device, nullptr, {});
}

qreal PdfTextElement::paint(QPainter &painter, const QPointF &topLeft, qreal maxWidth) const
{
    return layout(maxWidth, painter.device(), &painter, topLeft).height();
}

} // namespace orvanta
