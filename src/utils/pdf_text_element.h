#pragma once
// A piece of text for a PDF page drawn with QPainter (on a QPdfWriter): one or more runs, each
// in its own font and colour, set as one paragraph. All runs of a line share its baseline and
// the shaper (HarfBuzz, through Qt) gives every advance, so Bangla conjuncts, pre-base vowel
// signs and the spacing between Latin and Bangla words come out as the fonts intend.
//
// Sizes are in the painter device's units; font sizes are points.

#include "utils/pdf_text_layout.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;
class QPaintDevice;

namespace orvanta {

class PdfTextElement
{
public:
    enum class Kind {
        box,
        text
    };

    using Span = PdfTextLayout::Run;

    // An empty box: measures 0 x 0 and draws nothing.
    static PdfTextElement box() { return PdfTextElement(Kind::box, {}, std::nullopt); }
    // One run, wrapped at the available width, aligned when an alignment is given.
    static PdfTextElement text(Span span, std::optional<Qt::Alignment> alignment = std::nullopt)
    {
        return PdfTextElement(Kind::text, {std::move(span)}, alignment);
    }
    // Runs of different fonts set as one paragraph on shared baselines.
    static PdfTextElement runs(QList<Span> spans, std::optional<Qt::Alignment> alignment = std::nullopt)
    {
        return PdfTextElement(Kind::text, std::move(spans), alignment);
    }

    Kind kind() const { return _kind; }
    const QList<Span> &spans() const { return _spans; }
    std::optional<Qt::Alignment> alignment() const { return _alignment; }
    // Extra space between lines (0 unless set).
    qreal lineSpacing() const { return _lineSpacing; }
    PdfTextElement &setLineSpacing(qreal spacing)
    {
        _lineSpacing = spacing;
        return *this;
    }
    // The runs' texts joined.
    QString plainText() const;
    bool isEmpty() const { return _kind == Kind::box || plainText().isEmpty(); }

    // The paragraph laid out within `maxWidth` on `device`; null for an empty element.
    std::unique_ptr<PdfTextLayout> layout(qreal maxWidth, QPaintDevice *device) const;
    // The size the element takes within `maxWidth` on `device`.
    QSizeF measure(qreal maxWidth, QPaintDevice *device) const;
    // Draws at `topLeft` within `maxWidth`; returns the height used.
    qreal paint(QPainter &painter, const QPointF &topLeft, qreal maxWidth, PdfTextSink *sink = nullptr) const;

private:
    PdfTextElement(Kind kind, QList<Span> spans, std::optional<Qt::Alignment> alignment)
        : _kind(kind), _spans(std::move(spans)), _alignment(alignment)
    {}

    Kind _kind;
    QList<Span> _spans;
    std::optional<Qt::Alignment> _alignment;
    qreal _lineSpacing = 0;
};

} // namespace orvanta
