// The pieces of the prescription PDF one at a time: the legacy dosage string, the medicine
// table, the examination lines, the signature, the page layers, the custom header and footer
// with its logo, the QR code and the room left for the body.

#include "print_fixture.h"

#include "services/pdf/bundled_pdf_fonts.h"
#include "services/pdf/pdf_text_factory.h"
#include "services/pdf/qr_code_matrix.h"
#include "services/prescription/legacy_dosage_print.h"
#include "services/prescription/patient_info_block.h"
#include "services/prescription/prescription_medicine_table.h"
#include "services/prescription/prescription_page_layers.h"
#include "services/prescription/prescription_signature.h"
#include "services/prescription/print_build_context.h"
#include "services/prescription/rx_header_print.h"

#include <QBuffer>
#include <QImageWriter>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrintPartsTest : public ::testing::Test
{
protected:
    void SetUp() override { run(SafeBanglaFont::ensure()); }

    QString text(const PdfElementPtr &e) const { return elementsText({e}); }
    QString table(const QList<Medicine> &medicines, MedicineTableStyle style = {},
                  QList<MedicineColumnConfig> columns = MedicineColumnConfig::defaultColumns()) const
    {
        return elementsText(PrescriptionMedicineTable(factory, style).build(medicines, columns));
    }

    PdfTextFactory factory{BundledPdfFonts::notoSansRegular()};
    LegacyDosagePrint legacy{factory};
};

Medicine legacyLine(const char *type, const char *dosage, const char *duration = "")
{
    Medicine m;
    m.id = QStringLiteral("m1");
    m.type = QLatin1String(type);
    m.name = QStringLiteral("Drug");
    m.dosage = u8(dosage);
    m.duration = u8(duration);
    return m;
}

// The text without spaces and line breaks: what is printed and in which order, whatever
// spacing the reader guesses between separately drawn pieces.
QString squeezed(QString text) { return text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')); }

QString dataUrl(const char *type, const QByteArray &bytes)
{
    return QStringLiteral("data:image/") + QLatin1String(type) + QStringLiteral(";base64,")
        + QString::fromLatin1(bytes.toBase64());
}

QByteArray imageBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

} // namespace

TEST_F(PrintPartsTest, LegacyDoseValuesPrintThroughTheOneCodeTable)
{
    struct Case
    {
        const char *dosage;
        const char *printed; // the cell's text, as read back (spacing between pieces aside)
    };
    const Case cases[] = {
        {"1+0+1|টি", "১+০+১টি"},
        {"১+০+১|টি", "১+০+১টি"},
        {"2/3+0+1|টি", "০+০+১টি"},
        {"-7+0+0|টি", "আধাবেলা+০+০টি"},
        // The doctor's own dose text: the string does not carry it, so the cell stays empty.
        {"1+-8+1|টি", "১++১টি"},
        {"-12|টি", "-১২টি"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(squeezed(text(legacy.wholeDosage(legacyLine("Tab.", c.dosage), 9))), u8(c.printed)) << c.dosage;

    // Fractions stack their digits over a bar, taller than a line; -20 is four and a half.
    EXPECT_EQ(squeezed(text(legacy.scheduleValue(-2, 9))), u8("১২"));
    EXPECT_EQ(squeezed(text(legacy.scheduleValue(-20, 9))), u8("৪১২"));
    PointDevice device;
    const PdfElementPtr half = legacy.scheduleValue(-2, 9), one = legacy.scheduleValue(1, 9);
    half->layout(device.get(), {100, PdfConstraints::kUnbounded});
    one->layout(device.get(), {100, PdfConstraints::kUnbounded});
    EXPECT_GT(half->size().height(), 1.3 * one->size().height());
    EXPECT_EQ(LegacyDosagePrint::parseFractionToCode(QStringLiteral("3/4")), -3);
    for (const char *other : {"2/3", "1/2/3", "x/4", "1/4/"})
        EXPECT_EQ(LegacyDosagePrint::parseFractionToCode(QLatin1String(other)), 0) << other;

    // A route of 26 characters or more moves under the pattern; a shorter one stays on it.
    EXPECT_EQ(text(legacy.scheduleRow(QStringLiteral("1+0+1"), u8("টি"), 9, QStringLiteral("after meal"))),
              u8("১+০+১ (after meal) টি"));
    EXPECT_TRUE(text(legacy.scheduleRow(QStringLiteral("1"), u8("টি"), 9, QStringLiteral("with a full glass of water")))
                    .endsWith(u8("টি\n(with a full glass of water)")));
}

TEST_F(PrintPartsTest, LegacyRowsByForm)
{
    struct Case
    {
        const char *type;
        const char *dosage;
        int row;
        const char *printed;
    };
    const Case cases[] = {
        {"Inj.", "~|~|~|~|~|~|~|~|~|~|~|~|~|ধীরে শিরায়", 0, "ধীরেশিরায়,১আম্পুল"},
        {"Eye Drops", "~|~|~|~|~|~|~|~|~|~|~|~|চোখে", 0, ",২ফোঁটা,চোখে"},
        {"Insulin", "10|~|~", 0, "10UnitSC"},
        {"Tab.", "1+0+0|টি|৭ দিন||1+0+1|টি|চলবে", 1, "তারপর১+০+১টি"},
        {"Tab.", "1+0+0|টি|৭ দিন||1+0+1|টি|চলবে|~|~|~|~|~|~|0", 1, "১+০+১টি"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(squeezed(text(legacy.rowDosage(legacyLine(c.type, c.dosage), c.row, 9))), u8(c.printed))
            << c.type << " " << c.dosage;
    EXPECT_EQ(legacy.rowDosage(legacyLine("Tab.", "1|টি||2|টি"), 2, 9), nullptr);
}

TEST_F(PrintPartsTest, LegacyDurations)
{
    struct Case
    {
        const char *dosage;
        const char *duration;
        int row; // -1: the whole line
        const char *printed;
    };
    const Case cases[] = {
        {"1+0+1|টি|0 দিন", "", -1, "দিন"},
        {"1+0+1|টি|চলবে আপাতত", "", -1, "চলবে"},
        {"1+0+1|টি", "৭ দিন", -1, "৭ দিন"},
        {"1|পাফ|৭ দিন|MDI", "", -1, "৭ দিন"},
        {"1+0+1|টি|৭ দিন|প্রতি মাসে|৩|মাস|~|~|~|~|1", "", -1, "৭ দিন, প্রতি মাসে এভাবে ৩ মাস পর্যন্ত"},
        {"1+0+1|টি|৭ দিন|~|~|Continues", "", -1, "৭ দিন চলবে"},
        {"1+0+1|টি|৭ দিন|~|~|~|~|~|~|~|1", "", -1, "৭ দিন, এভাবে"},
        {"1|টি|৭ দিন||1|টি|চলবে আপাতত", "", 1, "চলবে"},
        {"1|টি|৭ দিন||1|টি|~", "১ মাস চলবে", 1, "চলবে"},
        // "Continues" ends a whole line's course; in a row it is a till unit like any other.
        {"1|টি|৭ দিন||1|টি|৩ দিন|~|২|Continues", "", 1, "৩ দিন ২ Continues পর্যন্ত"},
        {"1|টি|৭ দিন", "৫ দিন", 3, "৫ দিন"},
    };
    for (const Case &c : cases) {
        const QString got = c.row < 0 ? LegacyDosagePrint::fullDuration(u8(c.dosage), u8(c.duration))
                                      : LegacyDosagePrint::durationForIndex(u8(c.dosage), u8(c.duration), c.row);
        EXPECT_EQ(got, u8(c.printed)) << c.dosage;
    }
}

TEST_F(PrintPartsTest, MedicineTableLines)
{
    // The doctor's own dose text (-8) of a phase prints that text, never "-৮".
    Medicine own = tablet(QStringLiteral("a"), QStringLiteral("Napa 500 mg"), QJsonArray{1, -8, 1}, "7");
    own.schedules = {ScheduleFactory::fromJson(QJsonObject{{"type", "tablet"},
                                                           {"timing", QJsonArray{1, -8, 1}},
                                                           {"unit", u8("টি")},
                                                           {"custom_texts", QJsonObject{{"1", u8("আধা কাপ")}}}})};
    const QString ownText = table({own});
    EXPECT_TRUE(ownText.contains(u8("আধা কাপ"))) << ownText.toStdString();
    EXPECT_FALSE(ownText.contains(u8("৮")));

    // Notes carry no number; medicines count on across them.
    Medicine header = Medicine::note(QStringLiteral("n1"));
    header.name = QStringLiteral("Morning");
    header.noteStyle = QStringLiteral("header");
    Medicine plain = Medicine::note(QStringLiteral("n2"));
    plain.name = QStringLiteral("Evening");
    const QString numbered
        = table({legacyLine("Tab.", "1|টি"), header, legacyLine("Cap.", "1|টি"), plain, legacyLine("Syp.", "1|চামচ")});
    EXPECT_EQ(numbered.split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("1. Tab. Drug"), u8("১ টি"), QStringLiteral("Morning"),
                           QStringLiteral("2. Cap. Drug"), u8("১ টি"), QStringLiteral("Evening"),
                           QStringLiteral("3. Syp. Drug"), u8("১ চামচ")}));

    // Three phases: three rows, the advice on the first only, each row its own dose line.
    Medicine phases = tablet(QStringLiteral("p"), QStringLiteral("Pred 5 mg"), QJsonArray{2, 0, 0}, "5");
    phases.schedules.append(ScheduleFactory::fromJson(QJsonObject{{"type", "tablet"},
                                                                  {"timing", QJsonArray{1, 0, 0}},
                                                                  {"duration_value", "5"},
                                                                  {"duration_unit", u8("দিন")},
                                                                  {"show_tarapor", true},
                                                                  {"sequence", 1}}));
    phases.schedules.append(ScheduleFactory::fromJson(QJsonObject{{"type", "tablet"},
                                                                  {"timing", QJsonArray{-2, 0, 0}},
                                                                  {"duration_value", "5"},
                                                                  {"duration_unit", u8("দিন")},
                                                                  {"sequence", 2}}));
    phases.advice = u8("সকালে");
    MedicineTableStyle quiet;
    quiet.showLeaders = false;
    const QStringList rows = table({phases}, quiet).split(QLatin1Char('\n'));
    ASSERT_EQ(rows.size(), 4) << rows.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rows.at(1).contains(u8("সকালে")));
    EXPECT_FALSE(rows.at(2).contains(u8("সকালে")));
    EXPECT_TRUE(rows.at(2).startsWith(u8("তারপর ")));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(rows.at(k).contains(u8("5 দিন"))) << k;

    // Leaders stand between cells when on, never after the last; none with a single cell.
    Medicine withAdvice = legacyLine("Tab.", "1|টি", "৭ দিন");
    withAdvice.advice = u8("খাবারের পরে");
    EXPECT_TRUE(table({withAdvice}).contains(QStringLiteral("-----")));
    EXPECT_FALSE(table({withAdvice}, quiet).contains(QStringLiteral("-----")));
    EXPECT_FALSE(table({legacyLine("Tab.", "1|টি")}).contains(QStringLiteral("-----")));

    // Pre-medication links.
    Medicine target = legacyLine("Inj.", "1|টি");
    target.id = QStringLiteral("t");
    target.name = QStringLiteral("Ceftriaxone");
    Medicine premed = legacyLine("Tab.", "1|টি");
    premed.premedForId = QStringLiteral("t");
    premed.premedOffsetMinutes = 30;
    EXPECT_EQ(PrescriptionMedicineTable::premedSuffix(premed, {premed, target}),
              u8(" (Premed: 30 মিনিট before Ceftriaxone)"));
    premed.premedForId = QStringLiteral("gone");
    EXPECT_EQ(PrescriptionMedicineTable::premedSuffix(premed, {premed, target}), u8(" (Premed: 30 মিনিট before)"));
    premed.premedCustomText = QStringLiteral("1 h before surgery");
    EXPECT_EQ(PrescriptionMedicineTable::premedSuffix(premed, {premed, target}),
              QStringLiteral(" (1 h before surgery)"));

    // No visible column: dosage, then duration.
    QList<MedicineColumnConfig> hidden = MedicineColumnConfig::defaultColumns();
    for (MedicineColumnConfig &c : hidden) {
        QJsonObject json = c.toJson();
        json.insert(QStringLiteral("isVisible"), false);
        c = MedicineColumnConfig::fromJson(json);
    }
    QStringList ids;
    for (const auto &c : PrescriptionMedicineTable::printedColumns(hidden))
        ids.append(c.id());
    EXPECT_EQ(ids, (QStringList{QStringLiteral("dosage"), QStringLiteral("duration")}));
}

TEST_F(PrintPartsTest, ExaminationFindingsForPrint)
{
    FakeCustomExamItems items;
    const ExaminationPrintFormatter formatter(items);

    ExaminationFindings raw;
    raw.insert(QStringLiteral("temperature"), QStringLiteral("101"));
    raw.insert(QStringLiteral("pulse"), QStringLiteral("null"));
    raw.insert(QStringLiteral("bpSystolic"), QStringLiteral("120"));
    raw.insert(QStringLiteral("bpDiastolic"), QStringLiteral("80"));
    raw.insert(QStringLiteral("bpArm"), QStringLiteral("left"));
    raw.insert(QStringLiteral("weight"), QStringLiteral("70"));
    raw.insert(QStringLiteral("General Examination"), QStringLiteral("replaced?"));
    raw.insert(QStringLiteral("Heart"), QStringLiteral(" S1 S2 normal "));
    raw.insert(QStringLiteral("nested"), QStringLiteral("{\"a\":1}"));
    raw.insert(QStringLiteral("custom_exam"), QStringLiteral("Goitre\n\nClubbing"));
    const ExaminationFindings printed = formatter.forPrint(raw);
    EXPECT_EQ(printed.keys(),
              (QStringList{QStringLiteral("General Examination"), QStringLiteral("Custom Examination"),
                           QStringLiteral("Heart")}));
    EXPECT_EQ(printed.find(QStringLiteral("General Examination"))->toString(),
              QStringLiteral("Vital Signs:\nTemperature: 101°C\nBP: 120/80 mmHg (left arm)\nWeight: 70 kg"));
    EXPECT_EQ(printed.find(QStringLiteral("Custom Examination"))->toString(), QStringLiteral("Goitre\nClubbing"));
    EXPECT_EQ(printed.find(QStringLiteral("Heart"))->toString(), QStringLiteral("S1 S2 normal"));

    // Already printable: passed through, raw vital keys and all.
    ExaminationFindings shaped;
    shaped.insert(QStringLiteral("pulse"), QStringLiteral("88"));
    EXPECT_EQ(formatter.forPrint(shaped).keys(), QStringList{QStringLiteral("pulse")});
    EXPECT_TRUE(formatter.forPrint(ExaminationFindings()).isEmpty());

    // A saved examination text read back: headings, their lines, single findings, strays.
    const ExaminationFindings parsed = ExaminationPrintFormatter::parsePreviewText(
        QStringLiteral("Chest:\n  • Clear: both sides\nPulse: 88: regular\n  stray line\nChest:\n  - Wheeze"));
    EXPECT_EQ(parsed.keys(),
              (QStringList{QStringLiteral("Chest"), QStringLiteral("Pulse"), QStringLiteral("Custom Examination")}));
    EXPECT_EQ(parsed.find(QStringLiteral("Chest"))->toString(), QStringLiteral("Clear: both sides\nWheeze"));
    EXPECT_EQ(parsed.find(QStringLiteral("Pulse"))->toString(), QStringLiteral("88: regular"));
    EXPECT_EQ(parsed.find(QStringLiteral("Custom Examination"))->toString(), QStringLiteral("stray line"));
}

TEST(PatientBlock, SharesAndCells)
{
    const std::pair<double, int> shares[] = {{0.4, 1}, {250, 100}, {33.5, 34}, {25, 25}};
    for (const auto &[percent, share] : shares)
        EXPECT_EQ(PatientInfoBlock::share(percent), share) << percent;
    EXPECT_EQ(PatientInfoBlock::cellText(QStringLiteral("Email"), QString()), QStringLiteral("Email:"));
    EXPECT_EQ(PatientInfoBlock::cellText(QStringLiteral("Age"), QStringLiteral(" 45 Y ")), QStringLiteral("Age: 45 Y"));
}

TEST(PrintSignature, PositionsAndReserve)
{
    struct Case
    {
        const char *position;
        double rightX, rightY, leftX, leftY;
    };
    // Page 21 x 29.7, margins top 3, bottom 3, left 1.5, right 0.8.
    const Case cases[] = {
        {"top-left", 21 - 0.8 - 5.9, 3.3, 1.8, 3.3},
        {"top-right", 21 - 0.8 - 5.9, 3.3, 1.8, 3.3},
        {"bottom-left", 1.8, 29.7 - 3 - 3.8, 1.8, 29.7 - 3 - 3.8},
        {"custom", 11, 22, 2, 22},
        {"bottom-right", 21 - 0.8 - 5.9, 29.7 - 3 - 3.8, 1.8, 29.7 - 3 - 3.8},
        {"middle", 21 - 0.8 - 5.9, 29.7 - 3 - 3.8, 1.8, 29.7 - 3 - 3.8},
    };
    for (const Case &c : cases) {
        const auto coords
            = PrescriptionSignature::resolveSignaturePrintCoords(QLatin1String(c.position), 3, 1.5, 29.7, 21, 0.8, 3);
        EXPECT_NEAR(coords.value(QStringLiteral("rightX")), c.rightX, 1e-9) << c.position;
        EXPECT_NEAR(coords.value(QStringLiteral("rightY")), c.rightY, 1e-9) << c.position;
        EXPECT_NEAR(coords.value(QStringLiteral("leftX")), c.leftX, 1e-9) << c.position;
        EXPECT_NEAR(coords.value(QStringLiteral("leftY")), c.leftY, 1e-9) << c.position;
    }

    const qreal page = 29.7 * kPointsPerCm, bottom = 3 * kPointsPerCm;
    const qreal line = page - bottom;
    EXPECT_NEAR(PrescriptionSignature::signatureFooterReservePt(false, true, bottom, page, 0, line - 2 * kPointsPerCm),
                2 * kPointsPerCm + 6, 1e-9);
    EXPECT_EQ(PrescriptionSignature::signatureFooterReservePt(true, true, bottom, page, page * 0.4, line), 0);
    EXPECT_NEAR(PrescriptionSignature::signatureFooterReservePt(true, false, bottom, page, page * 0.51, 0), 0.35 * page,
                1e-9);
    EXPECT_EQ(PrescriptionSignature::signatureFooterReservePt(false, false, bottom, page, line - 50, line - 50), 0);
}

TEST(PrintPageLayers, DividerAndPatientBlockEstimates)
{
    EXPECT_EQ(PrescriptionPageLayers::dividerWidth(0.1), 0.25);
    EXPECT_EQ(PrescriptionPageLayers::dividerWidth(5), 3);
    const qreal base = 12 * 1.3 * 2 + 3;
    EXPECT_DOUBLE_EQ(PrescriptionPageLayers::estimatePatientInfoBlockHeightPt(PatientInfoSeparatorStyle::line, 12, 1),
                     base + 2 + 1 + 4);
    EXPECT_DOUBLE_EQ(PrescriptionPageLayers::estimatePatientInfoBlockHeightPt(PatientInfoSeparatorStyle::box, 12, 1),
                     base + 8 + 4 + 1);
    EXPECT_DOUBLE_EQ(PrescriptionPageLayers::estimatePatientInfoBlockHeightPt(PatientInfoSeparatorStyle::none, 12, 1),
                     base + 4);
    // Page 1 starts under the patient block, later pages at the top margin.
    EXPECT_DOUBLE_EQ(PrescriptionPageLayers::verticalDividerTopPt(1, PatientInfoSeparatorStyle::none, std::nullopt,
                                                                  false, 12, 1, 85),
                     85 + base + 4);
    EXPECT_DOUBLE_EQ(PrescriptionPageLayers::verticalDividerTopPt(2, PatientInfoSeparatorStyle::none, std::nullopt,
                                                                  false, 12, 1, 85),
                     85);
}

TEST(RxCustomDesign, HeaderAndFooterEstimates)
{
    const QString logo = dataUrl("png", imageBytes(QImage(8, 8, QImage::Format_RGB32), "png"));
    struct Case
    {
        const char *name;
        QJsonObject design;
        qreal estimate;
    };
    QJsonObject lines;
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many.append(QStringLiteral("line %1").arg(i));
    lines.insert(QStringLiteral("name_en"), many.join(QLatin1Char('\n')));
    const Case cases[] = {
        {"blank", QJsonObject{{"left", QJsonObject{{"name_bn", "  "}}}}, 4},
        {"logo shown", QJsonObject{{"logo", logo}, {"show_logo", true}}, 54},
        {"logo hidden", QJsonObject{{"logo", logo}, {"show_logo", false}}, 24},
        {"25 lines count as 20", QJsonObject{{"right", lines}}, 233},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RxHeaderPrint::estimateCustomHeaderHeightPt(RxHeaderSettings::fromJson(c.design)), c.estimate)
            << c.name;
    EXPECT_EQ(RxHeaderPrint::estimateCustomFooterHeightPt(3, 0, false, false, true, 8), 3 * 8 * 1.5 + 17 + 8);
    EXPECT_EQ(RxHeaderPrint::estimateCustomFooterHeightPt(0, 1, false, true, false, 8), 55 + 8);
    EXPECT_EQ(RxHeaderPrint::estimateCustomFooterHeightPt(0, 0, true, false, false, 8), 34 + 8);
}

TEST(RxCustomDesign, LogoOnlyAsSmallPngOrJpeg)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    EXPECT_TRUE(RxHeaderPrint::decodeLogo(dataUrl("png", imageBytes(picture, "png"))));
    // The bytes decide, not the URL's claim.
    EXPECT_TRUE(RxHeaderPrint::decodeLogo(dataUrl("png", imageBytes(picture, "jpeg"))));

    const QByteArray bmp = imageBytes(picture, "bmp");
    // A picture far larger than a header needs, well compressed: refused before it is unpacked.
    QImage huge(12000, 12000, QImage::Format_Mono);
    huge.fill(0);
    const QByteArray bomb = imageBytes(huge, "png");
    ASSERT_LT(bomb.size(), RxHeaderPrint::kMaxLogoBytes);
    QByteArray oversized = imageBytes(picture, "png");
    oversized.append(QByteArray(RxHeaderPrint::kMaxLogoBytes, '\0'));
    const struct
    {
        const char *name;
        std::optional<QString> logo;
    } refused[] = {
        {"no logo", std::nullopt},
        {"nothing after the comma", QStringLiteral("data:image/png;base64,")},
        {"not a data URL", QStringLiteral("https://example.invalid/logo.png")},
        {"no comma", QStringLiteral("data:image/png;base64")},
        {"not Base64", QStringLiteral("data:image/png;base64,@@@@")},
        {"BMP", dataUrl("bmp", bmp)},
        {"SVG", dataUrl("svg+xml", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>")},
        {"over 2 MB", dataUrl("png", oversized)},
        {"decompression bomb", dataUrl("png", bomb)},
    };
    for (const auto &r : refused)
        EXPECT_FALSE(RxHeaderPrint::decodeLogo(r.logo)) << r.name;

    // A logo that does not decode counts nowhere: no room is kept for it.
    EXPECT_EQ(RxHeaderPrint::estimateCustomHeaderHeightPt(
                  RxHeaderSettings::fromJson(QJsonObject{{"logo", dataUrl("bmp", bmp)}, {"show_logo", true}})),
              24);
}

TEST(PrescriptionQrCode, LevelByLengthAndDecodes)
{
    const QString hundred(100, QLatin1Char('a'));
    const QString hundredOne(101, QLatin1Char('a'));
    const auto m = QrCodeMatrix::encode(hundred);
    const auto l = QrCodeMatrix::encode(hundredOne);
    ASSERT_TRUE(m && l);
    EXPECT_EQ(m->level, QrCodeMatrix::Level::M);
    EXPECT_EQ(l->level, QrCodeMatrix::Level::L);
    EXPECT_FALSE(QrCodeMatrix::encode(QString(8000, QLatin1Char('a'))));

    // The module matrix itself scans back to the text, at both levels.
    for (const auto &[code, data] : {std::pair{*m, hundred}, std::pair{*l, hundredOne}}) {
        const int n = int(code.modules.size()), scale = 6, quiet = 4;
        QImage image((n + 2 * quiet) * scale, (n + 2 * quiet) * scale, QImage::Format_Grayscale8);
        image.fill(255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (code.modules.at(y).at(x))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            image.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, 0);
        const auto symbols = decodeSymbols(image);
        ASSERT_EQ(symbols.size(), 1);
        EXPECT_EQ(symbols.first().data, data);
    }
}

TEST(PrintBodyFloor, TwentyFourPointsAcceptedLessRefused)
{
    StoredPrintSettings stored;
    stored.printVisibility.insert(QStringLiteral("signature"), false);
    const auto resolveWithBody = [&](qreal body) {
        PrintLayoutValues v;
        v.marginTop = 1;
        v.marginBottom = 1;
        v.pageHeight = 2 + body / kPointsPerCm;
        stored.layout = PrintLayoutConfig(v);
        return PrintBuildContext::resolve(PrescriptionPrintContent(), stored, {QStringLiteral("Doctor"), QString()},
                                          false, std::nullopt);
    };
    EXPECT_NO_THROW(resolveWithBody(24));
    try {
        resolveWithBody(23.9);
        FAIL() << "a body of 23.9 points must be refused";
    } catch (const PrintLayoutError &e) {
        EXPECT_STREQ(e.what(),
                     "Prescription PDF layout failed: only 23.9pt body space left after margins/header/"
                     "footer (need ≥ 24.0pt). Reduce custom header lines, margins, or signature reserve, "
                     "or turn off Custom Design.");
    }
}
