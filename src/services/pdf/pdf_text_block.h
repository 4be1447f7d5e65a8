#pragma once
// A text element of the layout engine. A flowing text (made with flowAcrossPages) can span
// pages: laid out with a bounded height it keeps the lines that fit and continues with the
// next line on the next page. Any other text is laid out whole.

#include "services/pdf/pdf_element.h"
#include "utils/pdf_text_element.h"

#include <QColor>

namespace orvanta {

class PdfTextBlock : public PdfElement
{
public:
    explicit PdfTextBlock(PdfTextElement text, bool flowAcrossPages = false);
    ~PdfTextBlock() override;

    // A rule under each line of the text (titles).
    void setUnderline(qreal width, const QColor &color);
    const PdfTextElement &text() const { return _text; }
    // The lines the last layout placed: [first, end).
    int firstLine() const { return _context.start; }
    int endLine() const { return _context.next; }
    int lineCount() const { return _layout ? _layout->lineCount() : 0; }

    void layout(QPaintDevice *device, const PdfConstraints &constraints) override;
    void paint(PdfPaintContext &context, const QPointF &topLeft) const override;

    bool canSpan() const override { return _flow; }
    bool hasMore() const override;
    std::unique_ptr<PdfSpanContext> saveContext() const override;
    void applyContext(const PdfSpanContext &saved) override;
    void restoreContext(const PdfSpanContext &saved) override;
    void resetContext() override;

    struct Context : PdfSpanContext
    {
        int start = 0;
        int next = 0;
        std::unique_ptr<PdfSpanContext> clone() const override { return std::make_unique<Context>(*this); }
    };

private:
    PdfTextElement _text;
    bool _flow;
    qreal _underlineWidth = 0;
    QColor _underlineColor;
    Context _context;
    std::unique_ptr<PdfTextLayout> _layout;
    qreal _layoutWidth = -1;
    QPaintDevice *_layoutDevice = nullptr;
};

} // namespace orvanta
