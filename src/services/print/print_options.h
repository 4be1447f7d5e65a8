#pragma once
// The print options the doctor sets in the print preview: paper, orientation, copies, colour,
// which pages, how many to a sheet, order, collation and extra margins.

#include <QMarginsF>
#include <QSizeF>
#include <QString>

namespace orvanta {

enum class PaperSize {
    a4,
    letter,
    thermal80mm
};
enum class PageOrientation {
    portrait,
    landscape
};
enum class ColorMode {
    color,
    grayscale,
    blackWhite
};
enum class PageRangeMode {
    all,
    current,
    custom
};
enum class PageFilter {
    all,
    odd,
    even
};
enum class PagesPerSheet {
    one,
    two,
    four
};
// Kept for the doctor's choice; printing does not read it.
enum class ScaleMode {
    fitToPage,
    actualSize,
    fillPage
};

struct PrintOptions
{
    PaperSize paperSize = PaperSize::a4;
    PageOrientation orientation = PageOrientation::portrait;
    int copies = 1;
    ColorMode colorMode = ColorMode::color;
    PageRangeMode rangeMode = PageRangeMode::all;
    QString rangeText;
    PageFilter filter = PageFilter::all;
    PagesPerSheet perSheet = PagesPerSheet::one;
    bool reverse = false;
    bool collate = true;
    // Millimetres, 0 ... 50 each.
    QMarginsF marginsMm;
    ScaleMode scale = ScaleMode::fitToPage;
};

// "A4", "LETTER", "THERMAL80MM": the names the local print service takes.
QString paperName(PaperSize paper);
// The page in points; A4 and Letter turned for landscape, the thermal roll never.
QSizeF paperPoints(PaperSize paper, PageOrientation orientation);
// The edge margins the system print dialog's format has (points): 20 mm, 1 in, none.
double paperEdgeMarginPoints(PaperSize paper);
int pagesPerSheetCount(PagesPerSheet perSheet);

} // namespace orvanta
