#pragma once
// The prescription's QR code: what it encodes (the stored QR text, else a lookup of the saved
// prescription's identity, else "PREVIEW-NOT-SAVED"), the captioned box printed on the page and
// the small image of the custom footer. A code that cannot be made leaves its place empty.

#include "services/pdf/pdf_element.h"

#include <QString>

#include <optional>

namespace orvanta {

class PdfTextFactory;

class PrescriptionQr
{
public:
    static constexpr const char *kUnsaved = "PREVIEW-NOT-SAVED";

    // The data the QR holds.
    static QString payload(const std::optional<QString> &qrString, const std::optional<QString> &uuid);
    // The caption under the page's QR box.
    static QString caption(const std::optional<QString> &qrString, const std::optional<QString> &uuid);
    // {"type":"rx_lookup","uuid":"<uuid>","app":"orvanta","v":2}
    static QString lookupPayload(const QString &uuid);

    // The box of side `sizeCm` (QR, caption); an empty element when disabled or not encodable.
    static PdfElementPtr buildBox(bool enabled, double sizeCm, const std::optional<QString> &qrString,
                                  const std::optional<QString> &uuid, const PdfTextFactory &text);
    // The 45 x 45 point QR of the custom footer; null when it cannot be made.
    static PdfElementPtr buildFooterImage(const std::optional<QString> &qrString, const std::optional<QString> &uuid);
};

} // namespace orvanta
