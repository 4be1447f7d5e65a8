#include "services/prescription/rx_header_print.h"

#include "services/pdf/pdf_barcode.h"
#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_column.h"
#include "services/pdf/pdf_image.h"
#include "services/pdf/pdf_row.h"
#include "services/pdf/pdf_shape.h"
#include "services/pdf/pdf_text_factory.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace orvanta {

namespace {

const QColor kRuleColor(0xBD, 0xBD, 0xBD);
constexpr const char *kProductLine = "Powered by Orvanta RX";

QStringList leftTexts(const RxHeaderSettings &h)
{
    return {h.left().banglaName(), h.left().banglaQualifications(), h.left().clinic(), h.left().mobile()};
}

QStringList rightTexts(const RxHeaderSettings &h)
{
    return {h.right().englishName(), h.right().englishQualifications(), h.right().hospital(), h.right().mobile()};
}

int lineCount(const QStringList &texts)
{
    int n = 0;
    for (const QString &t : texts)
        for (const QString &line : t.split(QLatin1Char('\n')))
            n += line.trimmed().isEmpty() ? 0 : 1;
    return n;
}

int fieldCount(const QStringList &texts)
{
    return int(std::count_if(texts.cbegin(), texts.cend(), [](const QString &t) { return !t.trimmed().isEmpty(); }));
}

// Each line of each text, full width; the name's lines 13 pt bold, the others 9 pt.
PdfElementPtr stackLines(const QStringList &texts, Qt::Alignment alignment, const PdfTextFactory &text)
{
    QList<PdfElementPtr> lines;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString t = texts.at(i).trimmed();
        if (t.isEmpty())
            continue;
        for (const QString &raw : t.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.isEmpty())
                continue;
            if (i == 0)
                lines.append(text.text(line, 13, {{}, false, QFont::Bold, alignment}));
            else
                lines.append(text.text(line, 9, {{}, false, std::nullopt, alignment}));
        }
    }
    return std::make_shared<PdfColumn>(lines, PdfColumn::Cross::start, true);
}

} // namespace

std::optional<QByteArray> RxHeaderPrint::rxHeaderLogoBytes(const std::optional<QString> &logo)
{
    if (!logo || !logo->startsWith(QLatin1String("data:image/")) || !logo->contains(QLatin1Char(',')))
        return std::nullopt;
    const QString encoded = logo->section(QLatin1Char(','), 1).trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QImage> RxHeaderPrint::decodeLogo(const std::optional<QString> &logo)
{
    // Base64 takes 4 characters for 3 bytes: a longer URL cannot hold a logo within the limit,
    // and is refused before anything is decoded.
    constexpr qsizetype kMaxUrl = (kMaxLogoBytes + 2) / 3 * 4 + 256;
    if (logo && logo->size() > kMaxUrl)
        return std::nullopt;
    const auto bytes = rxHeaderLogoBytes(logo);
    if (!bytes || bytes->size() > kMaxLogoBytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is read from the bytes, never from the URL's claim.
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(64); // megabytes: a small header image, not a decompression bomb
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> RxHeaderPrint::printableLogo(const RxHeaderSettings &header)
{
    return header.logoVisible() ? decodeLogo(header.logo()) : std::nullopt;
}

qreal RxHeaderPrint::estimateCustomHeaderHeightPt(const RxHeaderSettings &header)
{
    if (!header.hasContent())
        return 4;
    const int n = std::clamp(std::max(lineCount(leftTexts(header)), lineCount(rightTexts(header))), 1, 20);
    qreal height = (n - 1) * 11 + 16 + 8;
    if (printableLogo(header))
        height = std::max<qreal>(height, 54);
    return height;
}

qreal RxHeaderPrint::estimateRxCustomHeaderHeightPt(const RxHeaderSettings &header)
{
    const int n = std::max(fieldCount(leftTexts(header)), fieldCount(rightTexts(header)));
    const bool logo = printableLogo(header).has_value();
    if (n == 0 && !logo)
        return 0;
    const qreal h = (n > 0 ? 16.25 : 0) + (n > 1 ? (n - 1) * 12.25 : 0);
    return (logo ? std::max<qreal>(h, 46) : h) + 7;
}

qreal RxHeaderPrint::estimateCustomFooterHeightPt(int banglaLines, int englishLines, bool barcode, bool qr,
                                                  bool poweredBy, qreal fontSize)
{
    const qreal tallest = std::max({banglaLines * fontSize * 1.5 + (poweredBy ? 17 : 0), englishLines * fontSize * 1.5,
                                    barcode ? 34.0 : 0.0, qr ? 55.0 : 0.0});
    return 8 + tallest;
}

PdfElementPtr RxHeaderPrint::buildHeader(const std::optional<RxHeaderSettings> &header, const PdfTextFactory &text)
{
    if (!header || !header->hasContent())
        return PdfBox::spacer(0, 4);
    QList<PdfRow::Item> row;
    if (const auto logo = printableLogo(*header)) {
        row.append({PdfImage::raster(*logo, QSizeF(46, 46))});
        row.append({PdfBox::spacer(10, 0)});
    }
    row.append({stackLines(leftTexts(*header), Qt::AlignLeft, text), 1});
    row.append({PdfBox::spacer(12, 0)});
    row.append({stackLines(rightTexts(*header), Qt::AlignRight, text), 1});
    QList<PdfElementPtr> parts{std::make_shared<PdfRow>(row), PdfBox::gap(6)};
    if (header->headerLineVisible())
        parts.append(PdfShape::rule(0.5, kRuleColor));
    return std::make_shared<PdfColumn>(parts, PdfColumn::Cross::start, true);
}

PdfElementPtr RxHeaderPrint::buildFooter(const RxFooterSettings &footer, const std::optional<QString> &identity,
                                         PdfElementPtr qrImage, qreal fontSize, const PdfTextFactory &text)
{
    PdfElementPtr barcode;
    const QString id = identity.value_or(QString()).trimmed();
    if (footer.showBarcode() && !id.isEmpty()) {
        barcode = std::make_shared<PdfColumn>(
            QList<PdfElementPtr>{
                text.text(QStringLiteral("Prescription ID"), 6, {QColor(0x61, 0x61, 0x61), false, {}, {}}),
                PdfBox::gap(1), std::make_shared<PdfBarcode>(id, QSizeF(120, 24), text.latinFont(6))},
            PdfColumn::Cross::center);
    }
    PdfElementPtr qr;
    if (footer.showQr() && qrImage) {
        qr = std::make_shared<PdfColumn>(
            QList<PdfElementPtr>{text.text(QStringLiteral("Scan For Digital Copy"), 6,
                                           {QColor(0xD3, 0x2F, 0x2F), false, QFont::Bold, {}}),
                                 PdfBox::gap(2), qrImage},
            PdfColumn::Cross::center);
    }
    const auto slot = [&](RxFooterSlot s) -> PdfElementPtr {
        QList<PdfRow::Item> items;
        if (barcode && footer.barcodePosition() == s)
            items.append({barcode});
        if (qr && footer.qrPosition() == s) {
            if (!items.isEmpty())
                items.append({PdfBox::spacer(8, 0)});
            items.append({qr});
        }
        return items.isEmpty() ? nullptr : std::make_shared<PdfRow>(items, PdfRow::Cross::end);
    };
    const auto column = [&](const QStringList &lines, Qt::Alignment alignment, bool product) -> PdfElementPtr {
        QList<PdfElementPtr> rows;
        for (const QString &line : lines)
            rows.append(text.text(line, fontSize, {{}, false, std::nullopt, alignment}));
        if (product)
            rows.append(text.text(QLatin1String(kProductLine), 7, {QColor(0x61, 0x61, 0x61), false, {}, alignment}));
        return rows.isEmpty() ? nullptr : std::make_shared<PdfColumn>(rows, PdfColumn::Cross::start, true);
    };

    QList<PdfRow::Item> left;
    if (PdfElementPtr items = slot(RxFooterSlot::left)) {
        left.append({items});
        left.append({PdfBox::spacer(8, 0)});
    }
    if (PdfElementPtr texts = column(footer.bnLines(), Qt::AlignLeft, footer.showPoweredBy()))
        left.append({texts, 1});
    QList<PdfRow::Item> right;
    if (PdfElementPtr texts = column(footer.enLines(), Qt::AlignRight, false))
        right.append({texts, 1});
    if (PdfElementPtr items = slot(RxFooterSlot::right)) {
        if (right.isEmpty())
            right.append({PdfBox::spacer(0, 0), 1}); // pushes the items to the right edge
        right.append({PdfBox::spacer(8, 0)});
        right.append({items});
    }
    const PdfElementPtr centre = slot(RxFooterSlot::center);
    const auto part = [](QList<PdfRow::Item> items, PdfRow::Main main) {
        return std::make_shared<PdfRow>(std::move(items), PdfRow::Cross::end, main);
    };
    const auto row = std::make_shared<PdfRow>(
        QList<PdfRow::Item>{
            {part(left, PdfRow::Main::start), 1},
            {part(centre ? QList<PdfRow::Item>{{centre}} : QList<PdfRow::Item>{}, PdfRow::Main::center), 1},
            {part(right, PdfRow::Main::end), 1}},
        PdfRow::Cross::end);
    return std::make_shared<PdfColumn>(QList<PdfElementPtr>{PdfShape::rule(0.5, kRuleColor), PdfBox::gap(6), row},
                                       PdfColumn::Cross::start, true);
}

} // namespace orvanta
