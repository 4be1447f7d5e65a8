#include "print_fixture.h"

#include "services/prescription/print_build_context.h"
#include "support/pdf_content_probe.h"

#include <QDir>
#include <QFileInfo>

#include <iostream>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrescriptionPdfTest : public PrintFixture
{};

QStringList pageLines(QPdfDocument &doc, int page)
{
    QString text = pageText(doc, page);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

QStringList allLines(QPdfDocument &doc)
{
    QStringList out;
    for (int i = 0; i < doc.pageCount(); ++i)
        out += pageLines(doc, i);
    return out;
}

// Share of pixels whose grey level differs by more than 64.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1.0;
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *ra = a.constScanLine(y);
        const uchar *rb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            differ += std::abs(int(ra[x]) - int(rb[x])) > 64;
    }
    return double(differ) / (double(a.width()) * a.height());
}

// Where the n-th text object that marks `text` starts: its first glyph's x and baseline.
std::optional<QPointF> textOrigin(const QByteArray &pdf, const QString &text, int n = 0)
{
    for (const PdfTextObject &o : pdfTextObjects(pdf))
        if (o.actualText.contains(text) && !o.glyphs.isEmpty() && n-- == 0)
            return o.glyphs.first();
    return std::nullopt;
}

QString referencePath(const QString &name) { return sourcePath(QStringLiteral("tests/services/pdf/data/") + name); }

const QString kUuid = QStringLiteral("6f1c2a9e-4b7d-4e21-9a53-0c8d2f7b1e64");

RxHeaderSettings designWithFooter()
{
    return RxHeaderSettings::fromJson(QJsonObject{
        {"left", QJsonObject{{"name_bn", QString::fromUtf8("ডা. করিম")}}},
        {"right", QJsonObject{{"name_en", "Dr. Karim"}, {"hospital", "City Hospital"}}},
        {"footer", QJsonObject{{"text_en", "Chamber: 5 pm to 9 pm"}, {"show_barcode", true}, {"show_qr", true}}}});
}

} // namespace

TEST_F(PrescriptionPdfTest, TypicalPrescriptionReadsBackExactly)
{
    const QByteArray pdf = print(typicalPrescription());
    auto doc = openPdf(pdf);
    ASSERT_EQ(doc->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(doc->pageCount(), 2);

    const auto fonts = fontDescriptors(pdf);
    EXPECT_GE(fonts.size(), 3); // Latin regular and bold, Bangla
    for (const auto &[name, embedded] : fonts)
        EXPECT_TRUE(embedded) << name.toStdString();

    // Latin and Bangla lines extract as written: the Bangla runs carry their text, so
    // conjuncts and pre-base vowel signs come back in reading order, and the taka sign stays.
    const QStringList lines = allLines(*doc);
    for (const char *expected :
         {"Chief Complaints", "Fever for 3 days", "মাথা ব্যথা", "Upper respiratory tract infection",
          "Chest X-ray PA view", "Pulse: 88 bpm", "1. Tab. Napa 500 mg", "12. Cap. Losectil 20 mg",
          "1. প্রচুর পানি পান করবেন", "2. পরীক্ষার খরচ ৳৫০০", "3. Take rest for 5 days", "Dr. Karim", "BMDC A-12345"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
    const QString dose = QString::fromUtf8("১+০+১ টি, খাবারের সাথে");
    EXPECT_EQ(
        lines.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(dose) + QLatin1Char(' '))).size(),
        9);
    EXPECT_TRUE(pageLines(*doc, 1).contains(QStringLiteral("3. Take rest for 5 days")));

    // The dose line on paper, against its reference picture.
    const auto origin = textOrigin(pdf, dose);
    ASSERT_TRUE(origin);
    const QRectF area(origin->x() - 2, origin->y() - 11, 105, 15);
    const QImage line = renderRegion(*doc, 0, area, 200);
    if (qEnvironmentVariableIsSet("ORVANTA_UPDATE_REFERENCE")) {
        QDir().mkpath(QFileInfo(referencePath(QStringLiteral("dose_line.png"))).path());
        line.save(referencePath(QStringLiteral("dose_line.png")));
    }
    QImage reference(referencePath(QStringLiteral("dose_line.png")));
    ASSERT_FALSE(reference.isNull());
    reference = reference.convertToFormat(QImage::Format_Grayscale8);
    EXPECT_LT(differingShare(line, reference), 0.004);
    // The comparison tells lines apart: the legacy line «১+০+১ টি» (values set one by one,
    // regular weight, no food relation) at the same place of its row does not pass.
    const auto legacy = textOrigin(pdf, QString::fromUtf8("১"));
    ASSERT_TRUE(legacy);
    const QImage other = renderRegion(*doc, 0, area.translated(*legacy - *origin), 200);
    EXPECT_GT(differingShare(other, reference), 0.02);
}

TEST_F(PrescriptionPdfTest, QrCodeDecodesToThePrescription)
{
    struct Case
    {
        const char *name;
        std::optional<QString> qrString;
        std::optional<QString> uuid;
        QString expected;
    };
    const Case cases[] = {
        {"saved", std::nullopt, kUuid,
         QStringLiteral("{\"type\":\"rx_lookup\",\"uuid\":\"") + kUuid
             + QStringLiteral("\",\"app\":\"orvanta\",\"v\":2}")},
        {"stored QR text", QStringLiteral("https://rx.example/p/0042?k=9f"), kUuid,
         QStringLiteral("https://rx.example/p/0042?k=9f")},
        {"not saved", std::nullopt, std::nullopt, QStringLiteral("PREVIEW-NOT-SAVED")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrescriptionPrintContent content = typicalPrescription();
        content.qrString = c.qrString;
        content.prescriptionUuid = c.uuid;
        auto doc = openPdf(print(content));
        // The QR box stands at 18 cm, 27 cm; 2 cm wide.
        const QRectF box(18 * kPointsPerCm - 10, 27 * kPointsPerCm - 10, 2 * kPointsPerCm + 20, 2 * kPointsPerCm + 30);
        const QList<DecodedSymbol> symbols = decodeSymbols(renderRegion(*doc, 0, box, 300));
        ASSERT_EQ(symbols.size(), 1);
        EXPECT_EQ(symbols.first().type, QStringLiteral("QR-Code"));
        EXPECT_EQ(symbols.first().data, c.expected);
    }
}

TEST_F(PrescriptionPdfTest, CustomFooterCarriesTheIdentityAsCode128)
{
    PrescriptionPrintContent content = typicalPrescription();
    content.prescriptionUuid = kUuid;
    content.customDesignEnabled = true;
    content.liveHeader = designWithFooter();
    const QByteArray pdf = print(content);
    auto doc = openPdf(pdf);
    const QSizeF page = doc->pagePointSize(0);
    // The footer: the lowest 90 points above the 0.6 cm margin.
    const QRectF footer(0, page.height() - 110, page.width(), 110);
    // Rendered without smoothing, as a printer puts dots on paper.
    const auto barcodes = [&](int dpi) {
        QList<DecodedSymbol> found;
        for (const DecodedSymbol &s : decodeSymbols(renderRegion(*doc, 0, footer, dpi, true)))
            if (s.type == QLatin1String("CODE-128"))
                found.append(s);
        return found;
    };
    const QList<DecodedSymbol> at600 = barcodes(600);
    ASSERT_EQ(at600.size(), 1);
    EXPECT_EQ(at600.first().data, kUuid);
    EXPECT_TRUE(pageText(*doc, 0).contains(QStringLiteral("Prescription ID")));
    // Under a custom design the page's QR box and the signature are not drawn.
    EXPECT_FALSE(pageText(*doc, 0).contains(QStringLiteral("BMDC A-12345")));
    EXPECT_EQ(decodeSymbols(renderRegion(*doc, 0, QRectF(QPointF(), page), 100)).size(), 0);

    // A design without content is no custom design: page QR box and signature are back.
    content.liveHeader = RxHeaderSettings::fromJson(QJsonObject{{"footer", QJsonObject{{"show_barcode", true}}}});
    const QString plain = pageText(*openPdf(print(content)), 0);
    EXPECT_TRUE(plain.contains(QStringLiteral("BMDC A-12345")));
    EXPECT_FALSE(plain.contains(QStringLiteral("Prescription ID")));

    // The footer QR holds the lookup too.
    const auto all = decodeSymbols(renderRegion(*doc, 0, footer, 300));
    EXPECT_TRUE(std::any_of(all.cbegin(), all.cend(), [](const DecodedSymbol &s) {
        return s.type == QLatin1String("QR-Code") && s.data.contains(kUuid);
    }));

    QStringList decoding;
    for (int dpi : {150, 200, 300, 360, 400}) {
        const auto found = barcodes(dpi);
        if (found.size() == 1 && found.first().data == kUuid)
            decoding.append(QString::number(dpi));
    }
    std::cout << "[ figures  ] Code 128 footer decodes at " << decoding.join(QLatin1Char(' ')).toStdString()
              << " dpi\n";
}

TEST_F(PrescriptionPdfTest, SixtyMedicineLinesEachOnceInOrder)
{
    PrescriptionPrintContent content = typicalPrescription();
    content.medicines.clear();
    for (int i = 0; i < 60; ++i)
        content.medicines.append(tablet(QString::number(i),
                                        QStringLiteral("Drug%1 10 mg").arg(i + 1, 2, 10, QLatin1Char('0')),
                                        QJsonArray{1, 0, 1}, "7"));
    QStringList words;
    for (int i = 0; i < 700; ++i)
        words.append(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')));
    content.advice = {QStringLiteral("Short advice"), words.join(QLatin1Char(' '))};
    auto doc = openPdf(print(content));
    ASSERT_GE(doc->pageCount(), 3);

    // Each header line exactly once, in order, each followed by its own schedule row (on the next
    // page when the header ends one): no line is cut or printed twice.
    const QString dose = QString::fromUtf8("১+০+১ টি, খাবারের সাথে");
    QStringList medicineLines;
    for (const QString &line : allLines(*doc))
        if (line.contains(QStringLiteral("Tab. Drug")) || line.startsWith(dose))
            medicineLines.append(line.startsWith(dose) ? dose : line);
    QStringList expected;
    for (int i = 1; i <= 60; ++i)
        expected << QStringLiteral("%1. Tab. Drug%2 10 mg").arg(i).arg(i, 2, 10, QLatin1Char('0')) << dose;
    EXPECT_EQ(medicineLines, expected);

    // The long advice fills its page to the end and goes on at the top of the next, every word
    // once, in order.
    int firstPage = -1, lastPage = -1;
    QStringList seen;
    for (int p = 0; p < doc->pageCount(); ++p) {
        const QString text = pageText(*doc, p);
        for (const auto &m : QRegularExpression(QStringLiteral("w\\d{3}")).globalMatch(text)) {
            seen.append(m.captured());
            if (firstPage < 0)
                firstPage = p;
            lastPage = p;
        }
    }
    EXPECT_EQ(seen, words);
    EXPECT_EQ(lastPage, firstPage + 1);
}

TEST_F(PrescriptionPdfTest, InterleavedBuildsEachRenderAsAlone)
{
    backend.state<FakeRxHeaderState>().header = designWithFooter().toJson();
    // The live preview: unsaved layout (arrow bullets, no leaders), custom design on, its header
    // still to be fetched. The print: the stored layout (dash bullets, leaders).
    PrintLayoutValues live = settings.settings.layout.values();
    live.clinicalBulletStyle = ClinicalBulletStyle::arrow;
    live.showMedicineFieldLeader = false;
    PrescriptionPrintContent preview = typicalPrescription();
    preview.liveConfig = PrintLayoutConfig(live);
    preview.customDesignEnabled = true;
    PrescriptionPrintContent stored = typicalPrescription();
    stored.customDesignEnabled = false;

    const QByteArray previewAlone = print(preview);
    const QByteArray storedAlone = print(stored);

    // Again, at once: the preview waits for a slow header fetch while the print runs through.
    Preferences::instance().remove(QLatin1String(RxHeaderService::kCacheKey));
    backend.failNext("GET", QStringLiteral("/api/rx/settings/header"), FakeFailure::delayed(300));
    QStringList finished;
    QByteArray previewBytes, storedBytes;
    const auto one = [](PrescriptionPrintService *s, PrescriptionPrintContent c, QByteArray *out, QStringList *order,
                        QString name) -> QCoro::Task<void> {
        *out = co_await s->generatePdfBytes(std::move(c));
        order->append(name);
    };
    QCoro::Task<void> a = one(service.get(), preview, &previewBytes, &finished, QStringLiteral("preview"));
    QCoro::Task<void> b = one(service.get(), stored, &storedBytes, &finished, QStringLiteral("print"));
    run([](QCoro::Task<void> a, QCoro::Task<void> b) -> QCoro::Task<void> {
        co_await a;
        co_await b;
    }(std::move(a), std::move(b)));
    EXPECT_EQ(finished, (QStringList{QStringLiteral("print"), QStringLiteral("preview")}));

    const auto pages = [](const QByteArray &pdf) {
        QList<QImage> out;
        auto doc = openPdf(pdf);
        for (int i = 0; i < doc->pageCount(); ++i)
            out.append(renderPage(*doc, i, 72));
        return out;
    };
    EXPECT_EQ(pages(previewBytes), pages(previewAlone));
    EXPECT_EQ(pages(storedBytes), pages(storedAlone));

    // And the two really differ where their layouts do.
    auto p = openPdf(previewBytes);
    auto s = openPdf(storedBytes);
    const QString previewText = pageText(*p, 0);
    const QString storedText = pageText(*s, 0);
    EXPECT_TRUE(previewText.contains(QStringLiteral("› Fever for 3 days"))) << previewText.toStdString();
    EXPECT_FALSE(previewText.contains(QStringLiteral("-----")));
    EXPECT_TRUE(storedText.contains(QStringLiteral("-----")));
    EXPECT_FALSE(storedText.contains(QStringLiteral("›")));
    EXPECT_TRUE(previewText.contains(QStringLiteral("City Hospital")));
    EXPECT_FALSE(storedText.contains(QStringLiteral("City Hospital")));
}
