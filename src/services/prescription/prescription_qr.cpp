#include "services/prescription/prescription_qr.h"

#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_column.h"
#include "services/pdf/pdf_image.h"
#include "services/pdf/pdf_text_factory.h"
#include "services/pdf/qr_code_matrix.h"

#include <algorithm>

namespace orvanta {

namespace {

bool present(const std::optional<QString> &text) { return text && !text->isEmpty(); }

} // namespace

QString PrescriptionQr::lookupPayload(const QString &uuid)
{
    return QStringLiteral("{\"type\":\"rx_lookup\",\"uuid\":\"") + uuid
        + QStringLiteral("\",\"app\":\"orvanta\",\"v\":2}");
}

QString PrescriptionQr::payload(const std::optional<QString> &qrString, const std::optional<QString> &uuid)
{
    if (present(qrString))
        return *qrString;
    if (present(uuid))
        return lookupPayload(*uuid);
    return QLatin1String(kUnsaved);
}

QString PrescriptionQr::caption(const std::optional<QString> &qrString, const std::optional<QString> &uuid)
{
    if (present(qrString))
        return present(uuid) ? *uuid : QStringLiteral("Scan for Rx");
    if (present(uuid))
        return *uuid;
    return QStringLiteral("Save to get QR");
}

PdfElementPtr PrescriptionQr::buildBox(bool enabled, double sizeCm, const std::optional<QString> &qrString,
                                       const std::optional<QString> &uuid, const PdfTextFactory &text)
{
    if (!enabled)
        return PdfBox::spacer(0, 0);
    const auto code = QrCodeMatrix::encode(payload(qrString, uuid));
    if (!code)
        return PdfBox::spacer(0, 0);
    const qreal side = sizeCm * 28.35;
    const qreal captionSize = std::clamp(0.07 * side, 5.0, 8.0);
    const auto content = std::make_shared<PdfColumn>(
        QList<PdfElementPtr>{PdfImage::qr(code->modules, 0.85 * side), PdfBox::gap(3),
                             text.text(caption(qrString, uuid), captionSize, {{}, false, QFont::Bold, {}})},
        PdfColumn::Cross::center, true);
    PdfBoxStyle box;
    box.width = side;
    box.padding = QMarginsF(0.04 * side, 0.04 * side, 0.04 * side, 0.04 * side);
    box.fill = Qt::white;
    box.borderColor = QColor(0xEE, 0xEE, 0xEE);
    box.borderWidth = 0.3;
    box.radius = 3;
    return std::make_shared<PdfBox>(content, box);
}

PdfElementPtr PrescriptionQr::buildFooterImage(const std::optional<QString> &qrString,
                                               const std::optional<QString> &uuid)
{
    const auto code = QrCodeMatrix::encode(payload(qrString, uuid));
    if (!code)
        return nullptr;
    return PdfImage::qr(code->modules, 45);
}

} // namespace orvanta
