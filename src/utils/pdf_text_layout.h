#pragma once
// One paragraph of text runs laid out in lines at one width, on a given paint device (the PDF
// writer, so that measuring and painting use the same metrics). All runs share each line's
// baseline, and glyph advances come from the shaper, so a line mixing fonts (Latin and Bangla)
// reads as one line. Lines can be painted in ranges: a text that continues on the next page
// is cut at a line end.
//
// Lengths are in the device's units (points on a 72 dpi PDF writer).

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTextOption>

#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;
class QTextLayout;

namespace orvanta {

// Told about every piece of text as it is painted, in paint order: `glyphRuns` is the number of
// glyph runs (one text object each in a PDF) drawn for `text`, a run of one font.
class PdfTextSink
{
public:
    virtual ~PdfTextSink() = default;
    virtual void textDrawn(int glyphRuns, const QString &text, bool bangla) = 0;
};

class PdfTextLayout
{
public:
    struct Run
    {
        QString text;
        QFont font;
        QColor color = Qt::black;
        bool bangla = false;
    };

    // Lays out the runs, joined, in lines no wider than `maxWidth` (wrapping at word ends,
    // else anywhere). `lineSpacing` is extra space between lines. With an alignment the
    // paragraph is `maxWidth` wide and lines align in it; without one it is as wide as its
    // widest line.
    PdfTextLayout(const QList<Run> &runs, qreal maxWidth, std::optional<Qt::Alignment> alignment, qreal lineSpacing,
                  QPaintDevice *device);
    ~PdfTextLayout();
    PdfTextLayout(const PdfTextLayout &) = delete;
    PdfTextLayout &operator=(const PdfTextLayout &) = delete;

    int lineCount() const { return int(_lines.size()); }
    qreal width() const { return _width; }
    // Height of lines [first, end): their heights and the spacing between them.
    qreal height(int first, int end) const;
    qreal height() const { return height(0, lineCount()); }
    qreal lineHeight(int line) const { return _lines.at(line).height; }
    // The baseline of a line, from the top of the paragraph.
    qreal baseline(int line) const { return _lines.at(line).top + _lines.at(line).ascent; }

    // Paints lines [first, end) with the top of `first` at `topLeft.y()`. An underline of the
    // given pen width and colour runs under each line's text when `underlineWidth` is above 0.
    void paint(QPainter &painter, const QPointF &topLeft, int first, int end, PdfTextSink *sink = nullptr,
               qreal underlineWidth = 0, const QColor &underlineColor = Qt::black) const;

private:
    struct Line
    {
        qreal top;
        qreal height;
        qreal ascent;
    };
    struct RunRange
    {
        int start;
        int length;
        QColor color;
        bool bangla;
    };

    std::unique_ptr<QTextLayout> _layout;
    QList<RunRange> _runs;
    QList<Line> _lines;
    qreal _width = 0;
    qreal _lineSpacing = 0;
};

} // namespace orvanta
