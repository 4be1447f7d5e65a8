#include "services/prescription/prescription_page_layers.h"

#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_shape.h"
#include "services/prescription/print_build_context.h"
#include "services/prescription/rx_header_print.h"

#include <algorithm>

namespace orvanta {

namespace {

PdfPlaced divider(const PrintBuildContext &x, qreal top, qreal height)
{
    const qreal left = x.margins.left() + x.leftColumnWidth;
    return {QPointF(left, top),
            PdfShape::bar(PrescriptionPageLayers::dividerWidth(x.lineThickness), height, x.lineColor)};
}

} // namespace

qreal PrescriptionPageLayers::dividerWidth(qreal lineThickness) { return std::clamp<qreal>(lineThickness, 0.25, 3.0); }

qreal PrescriptionPageLayers::estimatePatientInfoBlockHeightPt(PatientInfoSeparatorStyle style, qreal headerFontSize,
                                                               qreal lineThickness)
{
    const qreal base = headerFontSize * 1.3 * 2 + 3;
    switch (style) {
    case PatientInfoSeparatorStyle::line:
        return base + 2 + lineThickness + 4;
    case PatientInfoSeparatorStyle::box:
        return base + 8 + 4 + lineThickness;
    case PatientInfoSeparatorStyle::boxNameOnly:
    case PatientInfoSeparatorStyle::none:
        break;
    }
    return base + 4;
}

qreal PrescriptionPageLayers::verticalDividerTopPt(int pageNumber, PatientInfoSeparatorStyle style,
                                                   const std::optional<RxHeaderSettings> &header, bool customDesign,
                                                   qreal headerFontSize, qreal lineThickness, qreal topMarginPt)
{
    qreal top = topMarginPt;
    if (customDesign && header)
        top += RxHeaderPrint::estimateRxCustomHeaderHeightPt(*header);
    if (pageNumber == 1)
        top += estimatePatientInfoBlockHeightPt(style, headerFontSize, lineThickness);
    return top;
}

bool PrescriptionPageLayers::hasBackground(const PrintBuildContext &x, const Elements &e)
{
    return (!x.customDesign && e.qr) || x.leftSignature.renders || x.rightSignature.renders
        || (x.verticalLine && !x.customDesign) || x.outerBorder;
}

bool PrescriptionPageLayers::hasForeground(const PrintBuildContext &x) { return x.verticalLine && x.customDesign; }

QList<PdfPlaced> PrescriptionPageLayers::background(const PrintBuildContext &x, const Elements &e,
                                                    const PdfPageInfo &page)
{
    QList<PdfPlaced> out;
    const QSizeF size = page.pageSize;
    if (x.outerBorder) {
        PdfBoxStyle border;
        border.width = size.width() - x.margins.left() - x.margins.right();
        border.height = size.height() - x.margins.top() - x.margins.bottom();
        border.borderColor = x.lineColor;
        border.borderWidth = x.lineThickness; // as set, not clamped like the divider
        out.append({QPointF(x.margins.left(), x.margins.top()), std::make_shared<PdfBox>(nullptr, border)});
    }
    if (x.verticalLine && !x.customDesign) {
        const qreal top = verticalDividerTopPt(page.pageNumber, x.separator, x.header, x.customDesign, x.headerFontSize,
                                               x.lineThickness, x.margins.top());
        const qreal height = size.height() - x.margins.bottom() - top;
        if (height > 0)
            out.append(divider(x, top, height));
    }
    if (!x.customDesign && e.qr)
        out.append({x.qrPosition, e.qr});
    if (x.leftSignature.renders && e.leftSignature)
        out.append({x.leftSignature.position, e.leftSignature});
    if (x.rightSignature.renders && e.rightSignature)
        out.append({x.rightSignature.position, e.rightSignature});
    return out;
}

QList<PdfPlaced> PrescriptionPageLayers::foreground(const PrintBuildContext &x, const PdfPageInfo &page)
{
    const qreal top = x.margins.top() + page.headerHeight;
    const qreal height = page.pageSize.height() - x.margins.bottom() - page.footerHeight - top;
    if (height <= 0)
        return {};
    return {divider(x, top, height)};
}

} // namespace orvanta
