#pragma once
// What every page of the prescription carries besides its content: the outer border along the
// margins, the divider between the two columns, the QR box and the signature blocks (drawn
// before the content), and, under a custom design, a divider between its header and footer
// (drawn after the content). Positions are points from the page's top-left corner.

#include "models/prescription/patient_info_separator_style.h"
#include "models/prescription/rx_header_settings.h"
#include "services/pdf/pdf_page_writer.h"

#include <optional>

namespace orvanta {

struct PrintBuildContext;

class PrescriptionPageLayers
{
public:
    struct Elements
    {
        PdfElementPtr qr; // the QR box, or null
        PdfElementPtr leftSignature; // null when that side does not print
        PdfElementPtr rightSignature;
    };

    static bool hasBackground(const PrintBuildContext &context, const Elements &elements);
    static bool hasForeground(const PrintBuildContext &context);
    static QList<PdfPlaced> background(const PrintBuildContext &context, const Elements &elements,
                                       const PdfPageInfo &page);
    static QList<PdfPlaced> foreground(const PrintBuildContext &context, const PdfPageInfo &page);

    // Where the background divider starts on a page.
    static qreal verticalDividerTopPt(int pageNumber, PatientInfoSeparatorStyle style,
                                      const std::optional<RxHeaderSettings> &header, bool customDesign,
                                      qreal headerFontSize, qreal lineThickness, qreal topMarginPt);
    static qreal estimatePatientInfoBlockHeightPt(PatientInfoSeparatorStyle style, qreal headerFontSize,
                                                  qreal lineThickness);
    // The divider's width: the line thickness kept within 0.25..3 points.
    static qreal dividerWidth(qreal lineThickness);
};

} // namespace orvanta
