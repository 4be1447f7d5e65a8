#include "utils/pdf_text_layout.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <algorithm>

namespace orvanta {

PdfTextLayout::PdfTextLayout(const QList<Run> &runs, qreal maxWidth, std::optional<Qt::Alignment> alignment,
                             qreal lineSpacing, QPaintDevice *device)
    : _lineSpacing(lineSpacing)
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const Run &run : runs) {
        if (run.text.isEmpty())
            continue;
        QTextLayout::FormatRange range;
        range.start = int(text.size());
        range.length = int(run.text.size());
        range.format.setFont(run.font);
        formats.append(range);
        _runs.append({range.start, range.length, run.color, run.bangla});
        text += run.text;
    }
    // A line break in the text starts a new line (the layout breaks only at a line separator).
    text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    const QFont base = runs.isEmpty() ? QFont() : runs.first().font;
    _layout = std::make_unique<QTextLayout>(text, base, device);
    _layout->setFormats(formats);
    QTextOption option(alignment.value_or(Qt::AlignLeft));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _layout->setTextOption(option);
    _layout->setCacheEnabled(true);

    const qreal width = std::max<qreal>(maxWidth, 0);
    qreal y = 0;
    qreal widest = 0;
    _layout->beginLayout();
    for (;;) {
        QTextLine line = _layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (!_lines.isEmpty())
            y += _lineSpacing;
        line.setPosition(QPointF(0, y));
        _lines.append({y, line.height(), line.ascent()});
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    _layout->endLayout();
    _width = alignment ? width : std::min(widest, width);
}

PdfTextLayout::~PdfTextLayout() = default;

qreal PdfTextLayout::height(int first, int end) const
{
    first = std::max(first, 0);
    end = std::min(end, lineCount());
    if (first >= end)
        return 0;
    const Line &last = _lines.at(end - 1);
    return last.top + last.height - _lines.at(first).top;
}

void PdfTextLayout::paint(QPainter &painter, const QPointF &topLeft, int first, int end, PdfTextSink *sink,
                          qreal underlineWidth, const QColor &underlineColor) const
{
    first = std::max(first, 0);
    end = std::min(end, lineCount());
    if (first >= end)
        return;
    // Glyph positions are relative to the paragraph's top; shift so that `first` starts at topLeft.
    const QPointF origin = topLeft - QPointF(0, _lines.at(first).top);
    painter.save();
    for (int i = first; i < end; ++i) {
        const QTextLine line = _layout->lineAt(i);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        // Run by run, so that each run is one text object of its own font and colour.
        for (const RunRange &run : _runs) {
            const int from = std::max(run.start, lineStart);
            const int to = std::min(run.start + run.length, lineEnd);
            if (from >= to)
                continue;
            const QList<QGlyphRun> glyphs = line.glyphRuns(from, to - from);
            painter.setPen(run.color);
            int drawn = 0;
            for (const QGlyphRun &g : glyphs) {
                if (g.glyphIndexes().isEmpty())
                    continue;
                painter.drawGlyphRun(origin, g);
                ++drawn;
            }
            if (sink && drawn > 0)
                sink->textDrawn(
                    drawn, _layout->text().mid(from, to - from).replace(QChar(QChar::LineSeparator), QLatin1Char('\n')),
                    run.bangla);
        }
        if (underlineWidth > 0) {
            const qreal y = origin.y() + _lines.at(i).top + _lines.at(i).ascent + underlineWidth + 1;
            painter.setPen(QPen(underlineColor, underlineWidth));
            const QRectF text = line.naturalTextRect();
            painter.drawLine(QPointF(origin.x() + text.left(), y), QPointF(origin.x() + text.right(), y));
        }
    }
    painter.restore();
}

} // namespace orvanta
