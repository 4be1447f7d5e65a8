#pragma once
// A piece of text for a PDF page drawn with QPainter (on a QPdfWriter): one run in one font,
// or a wrapping row of runs in their own fonts. Qt shapes every run with HarfBuzz, so Bangla
// conjuncts and pre-base vowel signs come out right as long as the run's font has the glyphs.
//
// Sizes are in the painter device's units; font sizes are points.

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
    enum class Kind { box, text, wrap };

    struct Span
    {
        QString text;
        QFont font;
        QColor color = Qt::black;
        bool bangla = false;
    };

    // An empty box: measures 0 x 0 and draws nothing.
    static PdfTextElement box() { return PdfTextElement(Kind::box, {}, std::nullopt); }
    // One run, wrapped at the available width, aligned when an alignment is given.
    static PdfTextElement text(Span span, std::optional<Qt::Alignment> alignment = std::nullopt)
    {
        return PdfTextElement(Kind::text, {std::move(span)}, alignment);
    }
    // Runs placed side by side, `spacing` apart, moving to a new line (`runSpacing` below)
    // when the next run does not fit.
    static PdfTextElement wrap(QList<Span> spans, qreal spacing = 2, qreal runSpacing = 2)
    {
        PdfTextElement e(Kind::wrap, std::move(spans), std::nullopt);
        e._spacing = spacing;
        e._runSpacing = runSpacing;
        return e;
    }

    Kind kind() const { return _kind; }
    const QList<Span> &spans() const { return _spans; }
    std::optional<Qt::Alignment> alignment() const { return _alignment; }
    qreal spacing() const { return _spacing; }

    // The size the element takes within `maxWidth` on `device`.
    QSizeF measure(qreal maxWidth, QPaintDevice *device) const;
    // Draws at `topLeft` within `maxWidth`; returns the height used.
    qreal paint(QPainter &painter, const QPointF &topLeft, qreal maxWidth) const;

private:
    PdfTextElement(Kind kind, QList<Span> spans, std::optional<Qt::Alignment> alignment)
        : _kind(kind), _spans(std::move(spans)), _alignment(alignment)
    {
    }
    QSizeF layout(qreal maxWidth, QPaintDevice *device, QPainter *painter, const QPointF &origin) const;

    Kind _kind;
    QList<Span> _spans;
    std::optional<Qt::Alignment> _alignment;
    qreal _spacing = 2;
    qreal _runSpacing = 2;
};

} // namespace orvanta
