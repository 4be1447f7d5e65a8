#pragma once
// The doctor's printed signature block: where each side (left, right) stands, whether it
// prints, how much of the page foot it keeps free, and the block itself (room for the
// handwritten signature, a dashed line, the name in bold and the subtitle).

#include "services/pdf/pdf_element.h"

#include <QMap>
#include <QString>

namespace orvanta {

class PdfTextFactory;
struct PrintBuildContext;

class PrescriptionSignature
{
public:
    // The preset position's coordinates of both blocks, in centimetres: "rightX", "rightY",
    // "leftX", "leftY". Any unknown position is "bottom-right".
    static QMap<QString, double> resolveSignaturePrintCoords(const QString &position, double bottom, double left,
                                                             double pageHeight, double pageWidth, double right,
                                                             double top);
    // The points to keep free at the page foot for blocks that sit low on the page.
    static qreal signatureFooterReservePt(bool renderLeft, bool renderRight, qreal bottomMarginPt, qreal pageHeightPt,
                                          qreal leftYPt, qreal rightYPt);
    // Whether a side prints, given the context's design, visibility, style, placement and name.
    static bool shouldRender(const PrintBuildContext &context, bool isLeft);
    // Sets both sides of the context (position and whether each prints).
    static void resolveSides(PrintBuildContext &context);
    // The block of a side; null when the side does not print.
    static PdfElementPtr buildSignatureOverlay(const PrintBuildContext &context, const PdfTextFactory &text,
                                               bool isLeft, qreal baseFontSize);
};

} // namespace orvanta
