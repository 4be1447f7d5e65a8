#include "services/pdf/pdf_text_block.h"

#include <QPainter>

namespace orvanta {

PdfTextBlock::PdfTextBlock(PdfTextElement text, bool flowAcrossPages) : _text(std::move(text)), _flow(flowAcrossPages)
{}

PdfTextBlock::~PdfTextBlock() = default;

void PdfTextBlock::setUnderline(qreal width, const QColor &color)
{
    _underlineWidth = width;
    _underlineColor = color;
}

void PdfTextBlock::layout(QPaintDevice *device, const PdfConstraints &constraints)
{
    if (!_layout || _layoutWidth != constraints.maxWidth || _layoutDevice != device) {
        _layout = _text.layout(constraints.maxWidth, device);
        _layoutWidth = constraints.maxWidth;
        _layoutDevice = device;
    }
    if (!_layout) {
        _context.next = _context.start;
        _size = QSizeF(0, 0);
        return;
    }
    const int count = _layout->lineCount();
    if (!_flow)
        _context.start = 0;
    const int start = std::min(_context.start, count);
    int end = count;
    if (_flow && constraints.boundedHeight()) {
        end = start;
        // Whole lines only; a line that overshoots by less than a hundredth still fits.
        while (end < count && _layout->height(start, end + 1) <= constraints.maxHeight + 0.01)
            ++end;
    }
    _context.next = end;
    _size = QSizeF(_layout->width(), _layout->height(start, end));
}

void PdfTextBlock::paint(PdfPaintContext &context, const QPointF &topLeft) const
{
    if (_layout)
        _layout->paint(context.painter, topLeft, _context.start, _context.next, context.textSink, _underlineWidth,
                       _underlineColor);
}

bool PdfTextBlock::hasMore() const { return _layout && _context.next < _layout->lineCount(); }

std::unique_ptr<PdfSpanContext> PdfTextBlock::saveContext() const { return _context.clone(); }

void PdfTextBlock::applyContext(const PdfSpanContext &saved)
{
    const auto &c = static_cast<const Context &>(saved);
    _context.start = c.start;
    _context.next = c.next;
}

void PdfTextBlock::restoreContext(const PdfSpanContext &saved)
{
    const auto &c = static_cast<const Context &>(saved);
    _context.start = c.next;
    _context.next = c.next;
}

void PdfTextBlock::resetContext()
{
    _context.start = 0;
    _context.next = 0;
}

} // namespace orvanta
