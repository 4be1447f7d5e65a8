// Printing a prescription with pages chosen, reversed or grouped re-lays it out from page
// images at 150 dots per inch: 2- and 10-page prescriptions, one and two pages to a sheet.
// Beside it, the print preview's thumbnails (every page at 50 dots per inch). The documents
// are text pages like a printed prescription (about fifty lines of mixed text and rules).

#include "services/print/print_job_planner.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

#include <stdexcept>

using namespace orvanta;

namespace {

QByteArray prescriptionLikePdf(int pages)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPointSizeF(9);
    painter.setFont(font);
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        painter.drawText(QPointF(40, 60), QStringLiteral("Dr. A. Rahman  MBBS, FCPS (Medicine)  Reg. 12345"));
        painter.drawLine(QPointF(40, 70), QPointF(555, 70));
        painter.drawLine(QPointF(220, 80), QPointF(220, 800));
        for (int line = 0; line < 50; ++line) {
            painter.drawText(QPointF(40, 95 + line * 14),
                             QStringLiteral("C/C: fever %1 days, cough").arg(line % 7 + 1));
            painter.drawText(QPointF(230, 95 + line * 14),
                             QStringLiteral("%1. Tab. Napa 500 mg   1+1+1   7 days   after meal").arg(line + 1));
        }
    }
    painter.end();
    return out;
}

QList<QImage> renderPages(const QByteArray &pdf, const QList<int> &pages, double dpi)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    if (doc.status() != QPdfDocument::Status::Ready)
        throw std::runtime_error("unreadable");
    QList<QImage> out;
    for (const int page : pages)
        out.append(doc.render(page, (doc.pagePointSize(page) * dpi / 72.0).toSize()));
    return out;
}

void BM_Relayout(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QByteArray pdf = prescriptionLikePdf(pages);
    PrintOptions options;
    options.rangeMode = PageRangeMode::custom; // every page, but chosen: re-laid out
    options.perSheet = state.range(1) == 2 ? PagesPerSheet::two : PagesPerSheet::one;
    PrintJobPlanner planner({&renderPages, 150});
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto job = planner.prepare(pdf, options, pages, 1);
        bytes = job->pdf.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["out_kB"] = double(bytes) / 1024;
}

void BM_Thumbnails(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QByteArray pdf = prescriptionLikePdf(pages);
    QList<int> all;
    for (int i = 0; i < pages; ++i)
        all.append(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPages(pdf, all, 50));
}

} // namespace

BENCHMARK(BM_Relayout)->ArgsProduct({{2, 10}, {1, 2}})->ArgNames({"pages", "perSheet"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnails)->Arg(2)->Arg(10)->ArgName("pages")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
