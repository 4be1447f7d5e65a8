#include "services/prescription/prescription_signature.h"

#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_column.h"
#include "services/pdf/pdf_shape.h"
#include "services/pdf/pdf_text_factory.h"
#include "services/prescription/print_build_context.h"

#include <algorithm>

namespace orvanta {

QMap<QString, double> PrescriptionSignature::resolveSignaturePrintCoords(const QString &position, double bottom,
                                                                         double left, double pageHeight,
                                                                         double pageWidth, double right, double top)
{
    // A block is 5.6 cm wide and 3.5 cm high; each keeps 0.3 cm from the margins.
    const double leftEdge = left + 0.3;
    const double rightEdge = pageWidth - right - 5.9;
    const double topEdge = top + 0.3;
    const double bottomEdge = pageHeight - bottom - 3.8;
    QMap<QString, double> c;
    if (position == QLatin1String("top-left") || position == QLatin1String("top-right")) {
        c = {{QStringLiteral("leftX"), leftEdge},
             {QStringLiteral("leftY"), topEdge},
             {QStringLiteral("rightX"), rightEdge},
             {QStringLiteral("rightY"), topEdge}};
    } else if (position == QLatin1String("bottom-left")) {
        c = {{QStringLiteral("leftX"), leftEdge},
             {QStringLiteral("leftY"), bottomEdge},
             {QStringLiteral("rightX"), leftEdge},
             {QStringLiteral("rightY"), bottomEdge}};
    } else if (position == QLatin1String("custom")) {
        c = {{QStringLiteral("leftX"), 2},
             {QStringLiteral("leftY"), 22},
             {QStringLiteral("rightX"), 11},
             {QStringLiteral("rightY"), 22}};
    } else {
        c = {{QStringLiteral("leftX"), leftEdge},
             {QStringLiteral("leftY"), bottomEdge},
             {QStringLiteral("rightX"), rightEdge},
             {QStringLiteral("rightY"), bottomEdge}};
    }
    return c;
}

qreal PrescriptionSignature::signatureFooterReservePt(bool renderLeft, bool renderRight, qreal bottomMarginPt,
                                                      qreal pageHeightPt, qreal leftYPt, qreal rightYPt)
{
    qreal reserve = 0;
    const auto ask = [&](bool renders, qreal y) {
        // Only a block in the lower half, above the bottom margin line, needs the foot kept free.
        if (renders && y > pageHeightPt / 2 && y < pageHeightPt - bottomMarginPt)
            reserve = std::max(reserve, pageHeightPt - bottomMarginPt - y + 6);
    };
    ask(renderLeft, leftYPt);
    ask(renderRight, rightYPt);
    return std::clamp<qreal>(reserve, 0, 0.35 * pageHeightPt);
}

bool PrescriptionSignature::shouldRender(const PrintBuildContext &x, bool isLeft)
{
    if (x.customDesign || !x.isVisible(QStringLiteral("signature")) || !x.signatureStyle.showInPrint)
        return false;
    const bool admitted = x.signaturePlacement == SignaturePlacement::both
        || (isLeft ? x.signaturePlacement == SignaturePlacement::left
                   : x.signaturePlacement == SignaturePlacement::right);
    return admitted && !x.signatureName.isEmpty();
}

void PrescriptionSignature::resolveSides(PrintBuildContext &x)
{
    const PrintLayoutValues &v = x.layout;
    QPointF left(v.signatureLeftX, v.signatureLeftY);
    QPointF right(v.signatureX, v.signatureY);
    if (v.signaturePosition != QLatin1String("custom")) {
        const auto c = resolveSignaturePrintCoords(v.signaturePosition, v.marginBottom, v.marginLeft, v.pageHeight,
                                                   v.pageWidth, v.marginRight, v.marginTop);
        left = QPointF(c.value(QStringLiteral("leftX")), c.value(QStringLiteral("leftY")));
        right = QPointF(c.value(QStringLiteral("rightX")), c.value(QStringLiteral("rightY")));
    }
    x.leftSignature = {shouldRender(x, true), left * kPointsPerCm};
    x.rightSignature = {shouldRender(x, false), right * kPointsPerCm};
}

PdfElementPtr PrescriptionSignature::buildSignatureOverlay(const PrintBuildContext &x, const PdfTextFactory &text,
                                                           bool isLeft, qreal baseFontSize)
{
    if (!(isLeft ? x.leftSignature : x.rightSignature).renders)
        return nullptr;
    const qreal f = baseFontSize * x.signatureStyle.fontSizeFactor;
    QList<PdfElementPtr> rows{
        PdfBox::gap(28),
        PdfShape::dashes(20, 5, 0.6, 3, QColor::fromRgbF(0.6196f, 0.6196f, 0.6196f)),
        PdfBox::gap(6),
        text.text(x.signatureName, f, {{}, false, QFont::Bold, {}}),
    };
    const QString subtitle = x.signatureSubtitle.trimmed();
    if (!subtitle.isEmpty()) {
        rows.append(PdfBox::gap(2));
        rows.append(text.text(subtitle, 0.85 * f));
    }
    return std::make_shared<PdfColumn>(rows, isLeft ? PdfColumn::Cross::start : PdfColumn::Cross::end);
}

} // namespace orvanta
