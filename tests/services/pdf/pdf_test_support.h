#pragma once
// Helpers of the PDF tests: fixed-size and line-based elements, a paint device in points, and
// reading a written PDF back (QtPdf for pages, text and images; the raw file for fonts).

#include "services/pdf/pdf_element.h"
#include "services/pdf/pdf_page_writer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <zbar.h>

#include <memory>

// Test messages show texts as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace orvanta::test {

// A device whose units are points, for laying elements out without writing a document.
class PointDevice
{
public:
    PointDevice() : _buffer(&_bytes)
    {
        _buffer.open(QIODevice::WriteOnly);
        _writer = std::make_unique<QPdfWriter>(&_buffer);
        _writer->setResolution(72);
    }
    QPaintDevice *get() const { return _writer.get(); }

private:
    QByteArray _bytes;
    QBuffer _buffer;
    std::unique_ptr<QPdfWriter> _writer;
};

// A block of `count` lines of `lineHeight` that can span pages like a flowing text.
class FakeLines : public PdfElement
{
public:
    FakeLines(int count, qreal lineHeight, bool flow = true) : _count(count), _line(lineHeight), _flow(flow) {}

    struct Context : PdfSpanContext
    {
        int start = 0;
        int next = 0;
        std::unique_ptr<PdfSpanContext> clone() const override { return std::make_unique<Context>(*this); }
    };

    void layout(QPaintDevice *, const PdfConstraints &c) override
    {
        if (!_flow)
            _ctx.start = 0;
        int end = _count;
        if (_flow && c.boundedHeight()) {
            end = _ctx.start;
            while (end < _count && (end + 1 - _ctx.start) * _line <= c.maxHeight + 0.01)
                ++end;
        }
        _ctx.next = end;
        _size = QSizeF(50, (end - _ctx.start) * _line);
    }
    void paint(PdfPaintContext &, const QPointF &topLeft) const override
    {
        for (int i = _ctx.start; i < _ctx.next; ++i)
            painted.append({i, topLeft.y() + (i - _ctx.start) * _line});
    }
    bool canSpan() const override { return _flow; }
    bool hasMore() const override { return _ctx.next < _count; }
    std::unique_ptr<PdfSpanContext> saveContext() const override { return _ctx.clone(); }
    void applyContext(const PdfSpanContext &s) override { _ctx = static_cast<const Context &>(s); }
    void restoreContext(const PdfSpanContext &s) override
    {
        _ctx.start = static_cast<const Context &>(s).next;
        _ctx.next = _ctx.start;
    }
    void resetContext() override { _ctx = Context(); }

    int start() const { return _ctx.start; }
    int next() const { return _ctx.next; }
    // (line, y) of every line painted, in order.
    mutable QList<QPair<int, qreal>> painted;

private:
    int _count;
    qreal _line;
    bool _flow;
    Context _ctx;
};

inline std::shared_ptr<QPdfDocument> openPdf(const QByteArray &bytes)
{
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    // The document reads from the buffer for as long as it lives.
    auto doc = std::shared_ptr<QPdfDocument>(new QPdfDocument, [buffer](QPdfDocument *d) { delete d; });
    doc->load(buffer.get());
    return doc;
}

inline QString pageText(QPdfDocument &doc, int page) { return doc.getAllText(page).text(); }

// The page on white paper at `dpi`.
inline QImage renderPage(QPdfDocument &doc, int page, int dpi)
{
    const QSizeF points = doc.pagePointSize(page);
    const QImage image = doc.render(page, (points * (dpi / 72.0)).toSize());
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter p(&paper);
    p.drawImage(0, 0, image);
    p.end();
    return paper;
}

// A part of the page (`points`, from the top-left corner) at `dpi`, on white paper, in grey.
inline QImage renderRegion(QPdfDocument &doc, int page, const QRectF &points, int dpi, bool aliased = false)
{
    const qreal scale = dpi / 72.0;
    QPdfDocumentRenderOptions options;
    if (aliased) // as a printer puts it on paper: every dot black or white
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::PathAliased
                               | QPdfDocumentRenderOptions::RenderFlag::TextAliased);
    options.setScaledSize((doc.pagePointSize(page) * scale).toSize());
    const QRect clip = QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect();
    options.setScaledClipRect(clip);
    const QImage image = doc.render(page, clip.size(), options);
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter p(&paper);
    p.drawImage(0, 0, image);
    p.end();
    return paper.convertToFormat(QImage::Format_Grayscale8);
}

struct DecodedSymbol
{
    QString type; // "QR-Code", "CODE-128", ...
    QString data;
};

// Every bar code and QR code zbar finds in the image.
inline QList<DecodedSymbol> decodeSymbols(const QImage &image)
{
    using namespace zbar; // the C interface, declared in this namespace under C++
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray raw;
    raw.reserve(qsizetype(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        raw.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *z = zbar_image_create();
    zbar_image_set_format(z, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(z, unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(z, raw.constData(), unsigned(raw.size()), nullptr);
    zbar_scan_image(scanner, z);
    QList<DecodedSymbol> out;
    for (const zbar_symbol_t *s = zbar_image_first_symbol(z); s; s = zbar_symbol_next(s))
        out.append({QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s))),
                    QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)))});
    zbar_image_destroy(z);
    zbar_image_scanner_destroy(scanner);
    return out;
}

// The text of elements written one after another on one tall page, lines joined by "\n".
inline QString elementsText(const QList<PdfElementPtr> &elements, qreal width = 400)
{
    PdfDocumentSpec spec;
    spec.pageSize = QSizeF(width + 20, 3000);
    spec.margins = QMarginsF(10, 10, 10, 10);
    spec.content = elements;
    const QByteArray bytes = PdfPageWriter::write(spec);
    auto doc = openPdf(bytes);
    QString text;
    for (int i = 0; i < doc->pageCount(); ++i)
        text += doc->getAllText(i).text();
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
}

// The names of the fonts the file declares, and whether each descriptor embeds a font file.
inline QList<QPair<QString, bool>> fontDescriptors(const QByteArray &pdf)
{
    QList<QPair<QString, bool>> out;
    static const QRegularExpression descriptor(QStringLiteral("/Type /FontDescriptor\\s*/FontName /([^\\s/]+)([^>]*)"));
    for (auto it = descriptor.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(1), m.captured(2).contains(QLatin1String("/FontFile"))});
    }
    return out;
}

} // namespace orvanta::test
