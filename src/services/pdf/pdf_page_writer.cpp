#include "services/pdf/pdf_page_writer.h"

#include "services/pdf/pdf_actual_text.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <vector>

namespace orvanta {

namespace {

thread_local int g_lastPageCount = 0;

struct PlacedContent
{
    PdfElement *element = nullptr;
    qreal y = 0;
    PdfConstraints constraints;
    std::unique_ptr<PdfSpanContext> context; // spanning elements: what to apply before painting
};

struct Page
{
    int number = 0;
    PdfElementPtr header;
    PdfElementPtr footer;
    qreal headerHeight = 0;
    qreal footerHeight = 0;
    std::vector<PlacedContent> items;
};

class Paginator
{
public:
    Paginator(const PdfDocumentSpec &spec, QPaintDevice *device) : _spec(spec), _device(device)
    {
        _width = spec.pageSize.width() - spec.margins.left() - spec.margins.right();
    }

    std::vector<Page> run()
    {
        startPage();
        for (const PdfElementPtr &element : _spec.content) {
            element->resetContext();
            place(*element);
        }
        return std::move(_pages);
    }

private:
    void startPage()
    {
        if (int(_pages.size()) >= _spec.pageLimit)
            throw PdfTooManyPagesError(_spec.pageLimit);
        Page page;
        page.number = int(_pages.size()) + 1;
        const PdfConstraints furniture{_width, PdfConstraints::kUnbounded};
        if (_spec.header && (page.header = _spec.header(page.number))) {
            page.header->layout(_device, furniture);
            page.headerHeight = page.header->size().height();
        }
        if (_spec.footer && (page.footer = _spec.footer(page.number))) {
            page.footer->layout(_device, furniture);
            page.footerHeight = page.footer->size().height();
        }
        _available = _spec.pageSize.height() - _spec.margins.top() - _spec.margins.bottom() - page.headerHeight
            - page.footerHeight;
        _y = 0;
        _pages.push_back(std::move(page));
    }

    void record(PdfElement &element, const PdfConstraints &constraints)
    {
        _pages.back().items.push_back({&element, _y, constraints, element.saveContext()});
        _y += element.size().height();
    }

    void place(PdfElement &element)
    {
        const PdfConstraints unbounded{_width, PdfConstraints::kUnbounded};
        for (;;) {
            if (!element.canSpan()) {
                element.layout(_device, unbounded);
                // Alone on a page it is printed even when taller than the page.
                if (_y + element.size().height() <= _available + 0.01 || _y <= 0.01) {
                    record(element, unbounded);
                    return;
                }
                startPage();
                continue;
            }
            const auto before = element.saveContext();
            element.layout(_device, unbounded);
            if (_y + element.size().height() <= _available + 0.01) {
                record(element, unbounded);
                return;
            }
            element.applyContext(*before);
            const PdfConstraints bounded{_width, std::max<qreal>(0, _available - _y)};
            element.layout(_device, bounded);
            record(element, bounded);
            if (!element.hasMore())
                return;
            const auto saved = _pages.back().items.back().context->clone();
            startPage();
            element.restoreContext(*saved);
        }
    }

    const PdfDocumentSpec &_spec;
    QPaintDevice *_device;
    qreal _width = 0;
    qreal _available = 0;
    qreal _y = 0;
    std::vector<Page> _pages;
};

void paintLayer(PdfPaintContext &ctx, QPaintDevice *device, const QList<PdfPlaced> &placed, qreal pageWidth)
{
    for (const PdfPlaced &p : placed) {
        if (!p.element)
            continue;
        p.element->layout(device, {pageWidth, PdfConstraints::kUnbounded});
        p.element->paint(ctx, p.position);
    }
}

} // namespace

PdfTooManyPagesError::PdfTooManyPagesError(int limit)
    : std::runtime_error("This document would need more than " + std::to_string(limit) + " pages (too many pages).")
{}

int PdfPageWriter::lastPageCount() { return g_lastPageCount; }

QByteArray PdfPageWriter::write(const PdfDocumentSpec &spec)
{
    QByteArray bytes;
    PdfActualText marks;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // One device unit per point: every length of the layout is in points.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(spec.pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setTitle(spec.title);
        writer.setCreator(QStringLiteral("Orvanta RX"));

        std::vector<Page> pages = Paginator(spec, &writer).run();
        g_lastPageCount = int(pages.size());

        QPainter painter(&writer);
        const QMarginsF &m = spec.margins;
        for (Page &page : pages) {
            if (page.number > 1)
                writer.newPage();
            PdfTextSink *sink = spec.markBanglaText ? marks.startPage() : nullptr;
            PdfPaintContext ctx{painter, sink};
            const PdfPageInfo info{page.number, spec.pageSize, m, page.headerHeight, page.footerHeight};
            if (spec.background)
                paintLayer(ctx, &writer, spec.background(info), spec.pageSize.width());
            if (page.header)
                page.header->paint(ctx, QPointF(m.left(), m.top()));
            const qreal top = m.top() + page.headerHeight;
            for (PlacedContent &item : page.items) {
                if (item.context) {
                    item.element->applyContext(*item.context);
                    item.element->layout(&writer, item.constraints);
                }
                item.element->paint(ctx, QPointF(m.left(), top + item.y));
            }
            if (page.footer)
                page.footer->paint(ctx, QPointF(m.left(), spec.pageSize.height() - m.bottom() - page.footerHeight));
            if (spec.foreground)
                paintLayer(ctx, &writer, spec.foreground(info), spec.pageSize.width());
        }
    }
    return spec.markBanglaText ? marks.apply(bytes) : bytes;
}

} // namespace orvanta
