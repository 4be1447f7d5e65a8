#pragma once
// The custom design on paper: the two-column header (Bangla left, English right, optional logo
// and rule), the footer with its text columns and the barcode and QR in their slots, and the
// height estimates with which the builder keeps room for both.
//
// The logo comes from the backend as a data URL. It is decoded only as PNG or JPEG, only up to
// 2 MB, with an allocation limit on the decoder; anything else is no logo, left out of the
// header and of both estimates.

#include "models/prescription/rx_header_settings.h"
#include "services/pdf/pdf_element.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace orvanta {

class PdfTextFactory;

class RxHeaderPrint
{
public:
    static constexpr qsizetype kMaxLogoBytes = 2 * 1024 * 1024;

    // The bytes of a "data:image/...;base64," URL; none for anything else or no bytes.
    static std::optional<QByteArray> rxHeaderLogoBytes(const std::optional<QString> &logo);
    // The logo as an image, when it is a PNG or JPEG within the limits.
    static std::optional<QImage> decodeLogo(const std::optional<QString> &logo);
    // The logo to print: shown and decodable.
    static std::optional<QImage> printableLogo(const RxHeaderSettings &header);

    static qreal estimateCustomHeaderHeightPt(const RxHeaderSettings &header);
    // The finer estimate that places the top of the column divider.
    static qreal estimateRxCustomHeaderHeightPt(const RxHeaderSettings &header);
    static qreal estimateCustomFooterHeightPt(int banglaLines, int englishLines, bool barcode, bool qr, bool poweredBy,
                                              qreal fontSize);

    static PdfElementPtr buildHeader(const std::optional<RxHeaderSettings> &header, const PdfTextFactory &text);
    static PdfElementPtr buildFooter(const RxFooterSettings &footer, const std::optional<QString> &identity,
                                     PdfElementPtr qrImage, qreal fontSize, const PdfTextFactory &text);
};

} // namespace orvanta
