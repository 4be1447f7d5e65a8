#include "services/print/print_options.h"

namespace orvanta {

namespace {
constexpr double kPointsPerMm = 72.0 / 25.4;
}

QString paperName(PaperSize paper)
{
    switch (paper) {
    case PaperSize::a4:
        return QStringLiteral("A4");
    case PaperSize::letter:
        return QStringLiteral("LETTER");
    case PaperSize::thermal80mm:
        return QStringLiteral("THERMAL80MM");
    }
    Q_UNREACHABLE();
}

QSizeF paperPoints(PaperSize paper, PageOrientation orientation)
{
    QSizeF size;
    switch (paper) {
    case PaperSize::a4:
        size = QSizeF(210 * kPointsPerMm, 297 * kPointsPerMm);
        break;
    case PaperSize::letter:
        size = QSizeF(612, 792);
        break;
    case PaperSize::thermal80mm:
        return QSizeF(80 * kPointsPerMm, 297 * kPointsPerMm);
    }
    return orientation == PageOrientation::landscape ? size.transposed() : size;
}

double paperEdgeMarginPoints(PaperSize paper)
{
    switch (paper) {
    case PaperSize::a4:
        return 20 * kPointsPerMm;
    case PaperSize::letter:
        return 72;
    case PaperSize::thermal80mm:
        return 0;
    }
    Q_UNREACHABLE();
}

int pagesPerSheetCount(PagesPerSheet perSheet)
{
    switch (perSheet) {
    case PagesPerSheet::one:
        return 1;
    case PagesPerSheet::two:
        return 2;
    case PagesPerSheet::four:
        return 4;
    }
    Q_UNREACHABLE();
}

} // namespace orvanta
