#include "support/test_support.h"
#include "utils/bangla_pdf_text.h"
#include "services/text/plan_bangla_lines.h"
#include "services/config/preferences.h"
#include "support/pdf_content_probe.h"
#include "support/test_api.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

const char *const kInstalledFile = "/usr/share/fonts/truetype/noto/NotoSansBengali-Regular.ttf";

QString referencePath()
{
    return test::sourcePath(QStringLiteral("tests/ui/text_input/data/bangla_pdf_text_reference.png"));
}

// The lines printed on the test page: conjuncts, pre-base vowel signs, reph, ya-phala, mixed runs.
QStringList pageLines()
{
    return {u("প্রতিদিন ৩ বার খাবার পরে"), u("Tab. Napa 500 mg — ১+০+১ (৭ দিন)"), u("ক্ষ্ম স্ত্র জ্ঞ র্ক ক্য কৌ শ্রী"),
            u("Paracetamol 500 mg"), u("রোগীর নাম: রহিম উদ্দিন")};
}

// One A6 page, every line through banglaAwarePdfText, or with `brokenShaping` each code unit
// drawn on its own, as a writer that does not shape Bangla would.
QByteArray writePage(bool brokenShaping)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter);
        writer.setResolution(300);
        QPainter painter(&writer);
        const qreal width = painter.viewport().width();
        qreal y = 0;
        const QFont latin(QStringLiteral("Noto Sans"));
        for (const QString &line : pageLines()) {
            const PdfTextElement e = banglaAwarePdfText(line, latin, {std::nullopt, 14, std::nullopt, Qt::AlignLeft});
            if (!brokenShaping) {
                y += e.paint(painter, QPointF(0, y), width) + 20;
                continue;
            }
            qreal x = 0, h = 0;
            for (const auto &span : e.spans()) {
                painter.setFont(span.font);
                const QFontMetricsF fm(span.font, &writer);
                for (QChar c : span.text) {
                    painter.drawText(QPointF(x, y + fm.ascent()), QString(c));
                    x += fm.horizontalAdvance(QString(c));
                }
                h = std::max(h, fm.height());
            }
            y += h + 20;
        }
    }
    return bytes;
}

QImage render(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    EXPECT_EQ(doc.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(doc.pageCount(), 1);
    const QSizeF points = doc.pagePointSize(0);
    const QImage image = doc.render(0, (points * (110.0 / 72.0)).toSize());
    // The page renders on a transparent ground; put it on paper before comparing.
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter p(&paper);
    p.drawImage(0, 0, image);
    p.end();
    return paper.convertToFormat(QImage::Format_Grayscale8);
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

class BanglaPdfTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SafeBanglaFont::resetForTesting();
        SafeBanglaFont::setSourcesForTesting(QStringLiteral("Noto Sans Bengali"), QString::fromLatin1(kInstalledFile));
    }
};

} // namespace

TEST_F(BanglaPdfTextTest, RenderedPageMatchesTheReference)
{
    test::run(SafeBanglaFont::ensure());
    ASSERT_TRUE(SafeBanglaFont::isShapingReady());
    const QImage page = render(writePage(false));
    ASSERT_FALSE(page.isNull());

    if (qEnvironmentVariableIsSet("ORVANTA_UPDATE_REFERENCE")) {
        QDir().mkpath(QFileInfo(referencePath()).path());
        page.save(referencePath());
    }
    QImage reference(referencePath());
    ASSERT_FALSE(reference.isNull()) << "missing " << referencePath().toStdString();
    reference = reference.convertToFormat(QImage::Format_Grayscale8);

    constexpr double kTolerance = 0.004;
    EXPECT_LT(differingShare(page, reference), kTolerance);

    // The check must catch unshaped Bangla: the same page drawn letter by letter fails it.
    const QImage broken = render(writePage(true));
    EXPECT_GT(differingShare(broken, reference), kTolerance * 3);
}

TEST_F(BanglaPdfTextTest, ElementsByScript)
{
    EXPECT_THROW(SafeBanglaFont::kalpurush(), BanglaFontStateError);
    try {
        banglaAwarePdfText(u("ক"), std::nullopt);
        FAIL() << "Bangla before ensure must fail";
    } catch (const BanglaFontStateError &e) {
        EXPECT_STREQ(e.what(),
                     "SafeBanglaFont not initialised or Kalpurush asset missing — call SafeBanglaFont.ensure() first.");
    }
    // Latin-only text needs no Bangla font.
    const PdfTextElement latinBefore = banglaAwarePdfText(u("Paracetamol 500 mg"), QFont(), {});
    EXPECT_EQ(latinBefore.kind(), PdfTextElement::Kind::text);

    test::run(SafeBanglaFont::ensure());
    const QImage probe(10, 10, QImage::Format_RGB32);
    const PdfTextElement empty = banglaAwarePdfText(QString(), std::nullopt);
    EXPECT_EQ(empty.kind(), PdfTextElement::Kind::box);
    EXPECT_EQ(empty.measure(100, const_cast<QImage *>(&probe)), QSizeF(0, 0));

    const PdfTextElement latin = banglaAwarePdfText(u("Paracetamol 500 mg"), QFont(QStringLiteral("Noto Sans")),
                                                    {QColor(Qt::red), 12, QFont::Bold, Qt::AlignRight});
    EXPECT_EQ(latin.kind(), PdfTextElement::Kind::text);
    EXPECT_EQ(latin.alignment(), std::optional<Qt::Alignment>(Qt::AlignRight));
    EXPECT_EQ(latin.spans().first().font.weight(), QFont::Bold);
    EXPECT_EQ(latin.spans().first().color, QColor(Qt::red));

    const PdfTextElement bangla
        = banglaAwarePdfText(u("প্রতিদিন"), std::nullopt, {std::nullopt, 10, std::nullopt, Qt::AlignRight});
    EXPECT_EQ(bangla.kind(), PdfTextElement::Kind::text);
    EXPECT_EQ(bangla.alignment(), std::optional<Qt::Alignment>(Qt::AlignRight));
    EXPECT_EQ(bangla.spans().first().font.family(), SafeBanglaFont::kalpurush().family());
    EXPECT_EQ(bangla.spans().first().font.weight(), QFont::Normal);

    // One paragraph of runs: a run ends wherever the script changes, each in its own font;
    // spaces, digits and punctuation stay with the run they follow.
    const PdfTextElement mixed = banglaAwarePdfText(u("Tab. নাপা ৫০০mg, জ্বর"), QFont());
    ASSERT_EQ(mixed.kind(), PdfTextElement::Kind::text);
    QStringList runs;
    for (const auto &span : mixed.spans())
        runs.append((span.bangla ? u("B:") : u("L:")) + span.text);
    EXPECT_EQ(runs, (QStringList{u("L:Tab. "), u("B:নাপা ৫০০"), u("L:mg, "), u("B:জ্বর")}));
    EXPECT_EQ(mixed.plainText(), u("Tab. নাপা ৫০০mg, জ্বর"));
    // A line break does not glue a Latin word to the Bangla one after it.
    EXPECT_EQ(splitForPrint(u("fever\nজ্বর")), (QList<BanglaScriptSegment>{{u("fever\n"), false}, {u("জ্বর"), true}}));
    // Neutral characters before any letter go with the first run; the taka sign is Bangla.
    EXPECT_EQ(splitForPrint(u("(৳৫০০)")), (QList<BanglaScriptSegment>{{u("(৳৫০০)"), true}}));
    EXPECT_EQ(splitForPrint(u("12, 3")), (QList<BanglaScriptSegment>{{u("12, 3"), false}}));

    const PdfTextElement b = SafeBanglaFont::banglaText(u("জ্বর"), QFont::Bold, 12);
    EXPECT_EQ(b.alignment(), std::optional<Qt::Alignment>(Qt::AlignLeft));
    EXPECT_EQ(b.spans().first().color, QColor(Qt::black));
}

TEST_F(BanglaPdfTextTest, OneLoadSharedAndNoRetry)
{
    // Without the installed family the bundled file is read off the event loop; two builders
    // asking at once share that one load.
    SafeBanglaFont::setSourcesForTesting(QStringLiteral("No Such Bangla Family"), QString::fromLatin1(kInstalledFile));
    auto first = SafeBanglaFont::ensure();
    auto second = SafeBanglaFont::ensure();
    test::run(std::move(first));
    test::run(std::move(second));
    EXPECT_EQ(SafeBanglaFont::loadCount(), 1);
    EXPECT_TRUE(SafeBanglaFont::isLoaded());
    EXPECT_FALSE(SafeBanglaFont::isShapingReady());

    // Both sources missing: finished without a font, and a later call does not try again.
    SafeBanglaFont::resetForTesting();
    SafeBanglaFont::setSourcesForTesting(QStringLiteral("No Such Bangla Family"), QStringLiteral("/nonexistent.ttf"));
    test::run(SafeBanglaFont::ensure());
    test::run(SafeBanglaFont::ensure());
    EXPECT_EQ(SafeBanglaFont::loadCount(), 1);
    EXPECT_FALSE(SafeBanglaFont::isLoaded());
    EXPECT_THROW(banglaAwarePdfText(u("Tab. নাপা"), QFont()), BanglaFontStateError);
}

TEST(BanglaScript, SplitAndDetect)
{
    EXPECT_TRUE(splitByBanglaScript(QString()).isEmpty());
    EXPECT_EQ(splitByBanglaScript(u("নাপা 500")), (QList<BanglaScriptSegment>{{u("নাপা"), true}, {u(" 500"), false}}));
    EXPECT_EQ(splitByBanglaScript(u("abc")), (QList<BanglaScriptSegment>{{u("abc"), false}}));
    // A surrogate pair is one code point and stays whole inside its run.
    EXPECT_EQ(splitByBanglaScript(u("ক😀খ")),
              (QList<BanglaScriptSegment>{{u("ক"), true}, {u("😀"), false}, {u("খ"), true}}));
    EXPECT_FALSE(containsBangla(u("\u0964")));
    EXPECT_TRUE(PlanBanglaLines::containsBangla(u("\u0964")));
    EXPECT_FALSE(containsBangla(QString()));
}

TEST(PlanBanglaLines, VisibleAndPrintedEntries)
{
    const QString both = u("Rest well  \nবিশ্রাম নিন");
    EXPECT_EQ(PlanBanglaLines::visibleEntry(both, false), u("Rest well"));
    EXPECT_EQ(PlanBanglaLines::visibleEntry(both, true), both);
    const QStringList entries = {u("Walk daily\nপ্রতিদিন হাঁটুন"), u("শুধু বাংলা"), u("   ")};
    EXPECT_EQ(PlanBanglaLines::forPrint(entries, false), QStringList{u("Walk daily")});
    EXPECT_EQ(PlanBanglaLines::forPrint(entries, true), entries);

    test::TempDir dir;
    Preferences &prefs = test::preferencesIn(dir);
    PlanBanglaLines lines(prefs);
    int notified = 0;
    QObject::connect(&lines, &PlanBanglaLines::changed, &lines, [&] { ++notified; });
    EXPECT_FALSE(test::run(lines.load()));
    EXPECT_EQ(notified, 0);
    test::run(lines.save(true));
    EXPECT_TRUE(lines.showBn());
    EXPECT_EQ(prefs.getBool(QStringLiteral("plan_catalogue_show_bn")), std::optional<bool>(true));
    EXPECT_TRUE(test::run(lines.load()));
    EXPECT_EQ(notified, 1);
    PlanBanglaLines restarted(prefs);
    EXPECT_TRUE(test::run(restarted.load()));
    test::run(lines.save(false));
    EXPECT_EQ(notified, 2);
}

TEST(BanglaScript, SafeBanglaFixKeepsOnlyJoinersTheShaperNeeds)
{
    struct Case
    {
        const char *in, *out;
    };
    const Case cases[] = {
        {"\u200B\u200E\uFEFF", ""},
        {"না\u200Bপা", "নাপা"},
        {"র\u200C্যাব", "র\u200C্যাব"}, // between Bangla letters: kept
        {"র\u200D্যাব", "র\u200D্যাব"},
        {"a\u200Cb", "ab"}, // between Latin letters: removed
        {"\u200Cক", "ক"}, // at the start: removed
        {"\u202Aজ্বর\u202C \u2060x", "জ্বর x"},
        {"৳৫০০", "৳৫০০"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(safeBanglaFix(u(c.in)), u(c.out)) << c.in;
}

TEST_F(BanglaPdfTextTest, MixedLineSharesBaselineAndTakesShaperAdvances)
{
    test::run(SafeBanglaFont::ensure());
    const QFont latin(QStringLiteral("Noto Sans"));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        QPainter painter(&writer);
        const PdfTextStyle style{std::nullopt, 14, std::nullopt, std::nullopt};
        banglaAwarePdfText(u("জ্বর: fever, (১+০+১)"), latin, style).paint(painter, QPointF(10, 10), 400);
        banglaAwarePdfText(u("নি প"), latin, style).paint(painter, QPointF(10, 60), 400);
    }
    const QList<test::PdfTextObject> objects = test::pdfTextObjects(bytes);
    ASSERT_GE(objects.size(), 4);

    // Line 1: Bangla, Latin and Bangla runs, all glyphs on one baseline.
    QList<qreal> baselines;
    for (const auto &o : objects)
        for (const QPointF &g : o.glyphs)
            if (g.y() < 50)
                baselines.append(g.y());
    ASSERT_GT(baselines.size(), 10);
    for (qreal b : baselines)
        EXPECT_NEAR(b, baselines.first(), 0.01);

    // Line 2: «নি প» is one run; the gap before প is the shaper's advance of «নি », no more.
    const test::PdfTextObject &second = objects.last();
    ASSERT_GE(second.glyphs.size(), 3);
    QFont bangla = SafeBanglaFont::kalpurush();
    bangla.setPointSizeF(14);
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(2835); // 72 dpi: one pixel per point
    probe.setDotsPerMeterY(2835);
    const qreal shaped = QFontMetricsF(bangla, &probe).horizontalAdvance(u("নি "));
    const qreal printed = second.glyphs.last().x() - second.glyphs.first().x();
    EXPECT_NEAR(printed, shaped, 0.25);
    EXPECT_LT(printed, 18); // the old element put 22.9 points here
}
