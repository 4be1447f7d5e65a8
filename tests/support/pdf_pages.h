#pragma once
// Small PDFs for printing tests: every page filled with its own grey, so a page can be told by
// a pixel; and the QtPdf renderer the printing code is given.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

#include <stdexcept>

namespace orvanta::test {

// Page p (1-based) is filled with grey 20 * p.
inline QColor pageGrey(int page) { return QColor(20 * page, 20 * page, 20 * page); }

inline QByteArray greyPagesPdf(int pages, const QPageSize &size = QPageSize(QPageSize::A4))
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(size);
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            writer.newPage();
        painter.fillRect(QRect(QPoint(0, 0), size.sizePoints()), pageGrey(p));
    }
    painter.end();
    return out;
}

inline QList<QImage> renderPages(const QByteArray &pdf, const QList<int> &pages, double dpi)
{
    // Not a PDF at all: refused before QtPdf, which leaks on a failed load.
    if (!pdf.startsWith("%PDF-"))
        throw std::runtime_error("not a PDF document");
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    if (doc.status() != QPdfDocument::Status::Ready)
        throw std::runtime_error("unreadable PDF");
    QList<QImage> out;
    for (const int page : pages) {
        // On white paper: QtPdf leaves what the page does not paint transparent.
        const QImage rendered = doc.render(page, (doc.pagePointSize(page) * dpi / 72.0).toSize());
        QImage paper(rendered.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, rendered);
        out.append(paper);
    }
    return out;
}

// Every page at 72 dots per inch (one pixel a point).
inline QList<QImage> renderAll(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    QList<int> pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages.append(i);
    return renderPages(pdf, pages, 72);
}

inline QSizeF pagePoints(const QByteArray &pdf, int page)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    return doc.pagePointSize(page);
}

} // namespace orvanta::test
