#include "services/print/print_job_planner.h"

#include "services/print/local_print_client.h"

#include <QBuffer>
#include <QDebug>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace orvanta {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kGridGap = 8;

std::optional<int> readInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QList<int> everyPage(int pageCount)
{
    QList<int> out;
    for (int p = 1; p <= pageCount; ++p)
        out.append(p);
    return out;
}

// 1, 2, ..., pageCount. (Compared by hand: QList's == hands memcmp a null pointer when empty.)
bool isEveryPageInOrder(const QList<int> &pages, int pageCount)
{
    if (pages.size() != pageCount)
        return false;
    for (int i = 0; i < pageCount; ++i) {
        if (pages.at(i) != i + 1)
            return false;
    }
    return true;
}

// The image scaled to fit `box` with its proportions, centred across; at the top of the box
// or, for grid cells, centred in it.
QRectF fitted(const QSizeF &image, const QRectF &box, bool centreVertically)
{
    if (image.isEmpty() || box.isEmpty())
        return {};
    const QSizeF size = image.scaled(box.size(), Qt::KeepAspectRatio);
    const double x = box.left() + (box.width() - size.width()) / 2;
    const double y = centreVertically ? box.top() + (box.height() - size.height()) / 2 : box.top();
    return QRectF(QPointF(x, y), size);
}

} // namespace

PrintJobPlanner::PrintJobPlanner(Deps deps) : _deps(std::move(deps)) {}

QList<int> PrintJobPlanner::parsePageRange(const QString &text, int pageCount)
{
    if (text.trimmed().isEmpty())
        return everyPage(pageCount);
    std::set<int> pages;
    const auto take = [&pages, pageCount](int p) {
        if (p >= 1 && p <= pageCount)
            pages.insert(p);
    };
    for (const QString &rawPart : text.split(QLatin1Char(','))) {
        const QString part = rawPart.trimmed();
        if (part.contains(QLatin1Char('-'))) {
            const QStringList ends = part.split(QLatin1Char('-'));
            if (ends.size() != 2)
                continue;
            const auto first = readInt(ends.at(0));
            const auto last = readInt(ends.at(1));
            if (!first || !last)
                continue;
            for (int p = std::max(*first, 1); p <= std::min(*last, pageCount); ++p)
                take(p);
        } else if (const auto page = readInt(part)) {
            take(*page);
        }
    }
    if (pages.empty())
        return everyPage(pageCount);
    return QList<int>(pages.begin(), pages.end());
}

QList<int> PrintJobPlanner::pagesToPrint(const PrintOptions &options, int pageCount, int currentPage)
{
    QList<int> pages;
    switch (options.rangeMode) {
    case PageRangeMode::all:
        pages = everyPage(pageCount);
        break;
    case PageRangeMode::current:
        if (currentPage >= 1 && currentPage <= pageCount)
            pages = {currentPage};
        break;
    case PageRangeMode::custom:
        pages = parsePageRange(options.rangeText, pageCount);
        break;
    }
    if (options.filter != PageFilter::all) {
        const int keep = options.filter == PageFilter::odd ? 1 : 0;
        pages.removeIf([keep](int p) { return p % 2 != keep; });
    }
    if (options.reverse)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

bool PrintJobPlanner::needsRelayout(const PrintOptions &options, const QList<int> &pages, int pageCount)
{
    return options.perSheet != PagesPerSheet::one || options.rangeMode != PageRangeMode::all
        || options.filter != PageFilter::all || options.reverse || options.paperSize == PaperSize::thermal80mm
        || !options.marginsMm.isNull() || !isEveryPageInOrder(pages, pageCount);
}

int PrintJobPlanner::sheets(const PrintOptions &options, int pageCount)
{
    const int perSheet = pagesPerSheetCount(options.perSheet);
    return (pageCount + perSheet - 1) / perSheet;
}

PrintRoute PrintJobPlanner::route(bool hasDocument, int pagesChosen, bool localServiceInUse, bool localPrinterChosen)
{
    if (!hasDocument || pagesChosen == 0)
        return PrintRoute::nothing;
    return localServiceInUse && localPrinterChosen ? PrintRoute::localService : PrintRoute::systemDialog;
}

AfterLocalJob PrintJobPlanner::afterLocalJob(const PrintJobResponse &response)
{
    return response.success ? AfterLocalJob::done : AfterLocalJob::askBeforeSystemDialog;
}

std::optional<PreparedPrintJob> PrintJobPlanner::prepare(const QByteArray &pdf, const PrintOptions &options,
                                                         int pageCount, int currentPage) const
{
    PreparedPrintJob job;
    job.pages = pagesToPrint(options, pageCount, currentPage);
    if (pdf.isEmpty() || job.pages.isEmpty())
        return std::nullopt;
    job.relaidOut = needsRelayout(options, job.pages, pageCount);
    job.pdf = job.relaidOut ? relayout(pdf, job.pages, options) : pdf;
    job.paperName = paperName(options.paperSize);
    job.orientation
        = options.orientation == PageOrientation::landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    job.colorMode = options.colorMode == ColorMode::color ? QStringLiteral("color") : QStringLiteral("grayscale");
    return job;
}

QByteArray PrintJobPlanner::relayout(const QByteArray &pdf, const QList<int> &pages, const PrintOptions &options) const
{
    QList<int> zeroBased;
    for (const int p : pages)
        zeroBased.append(p - 1);
    const QList<QImage> images = _deps.renderPages(pdf, zeroBased, _deps.dpi);
    if (images.size() != pages.size())
        throw std::runtime_error("Error creating filtered PDF: pages could not be rendered");

    const QSizeF paper = paperPoints(options.paperSize, options.orientation);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Orvanta RX"));
    // Points as the painter's unit: page images are embedded at their own resolution anyway.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    const QMarginsF &mm = options.marginsMm;
    const QRectF content = QRectF(QPointF(0, 0), paper)
                               .adjusted(mm.left() * kPointsPerMm, mm.top() * kPointsPerMm, -mm.right() * kPointsPerMm,
                                         -mm.bottom() * kPointsPerMm);
    const int perSheet = pagesPerSheetCount(options.perSheet);
    const int rows = perSheet == 4 ? 2 : 1;
    const int columns = perSheet == 1 ? 1 : 2;
    const double cellW = (content.width() - kGridGap * (columns - 1)) / columns;
    const double cellH = (content.height() - kGridGap * (rows - 1)) / rows;

    QPainter painter(&writer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype first = 0; first < images.size(); first += perSheet) {
        if (first > 0)
            writer.newPage();
        for (int i = 0; i < perSheet && first + i < images.size(); ++i) {
            const QImage &image = images.at(first + i);
            const QRectF cell(content.left() + (i % columns) * (cellW + kGridGap),
                              content.top() + (i / columns) * (cellH + kGridGap), cellW, cellH);
            painter.drawImage(fitted(image.size(), cell, perSheet > 1), image);
        }
    }
    painter.end();
    return out;
}

} // namespace orvanta
