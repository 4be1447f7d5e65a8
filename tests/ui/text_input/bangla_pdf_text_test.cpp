#include "support/test_support.h"
#include "utils/bangla_pdf_text.h"
#include "services/text/plan_bangla_lines.h"
#include "services/config/preferences.h"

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
                x += e.spacing();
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
        EXPECT_STREQ(e.what(), "SafeBanglaFont not initialised or Kalpurush asset missing — call SafeBanglaFont.ensure() first.");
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

    const PdfTextElement bangla = banglaAwarePdfText(u("প্রতিদিন"), std::nullopt, {std::nullopt, 10, std::nullopt, Qt::AlignRight});
    EXPECT_EQ(bangla.kind(), PdfTextElement::Kind::text);
    EXPECT_EQ(bangla.alignment(), std::nullopt);
    EXPECT_EQ(bangla.spans().first().font.family(), SafeBanglaFont::kalpurush().family());
    EXPECT_EQ(bangla.spans().first().font.weight(), QFont::Normal);

    const PdfTextElement mixed = banglaAwarePdfText(u("Tab. নাপা"), QFont());
    ASSERT_EQ(mixed.kind(), PdfTextElement::Kind::wrap);
    ASSERT_EQ(mixed.spans().size(), 2);
    EXPECT_EQ(mixed.spans()[0].text, u("Tab. "));
    EXPECT_FALSE(mixed.spans()[0].bangla);
    EXPECT_TRUE(mixed.spans()[1].bangla);
    EXPECT_EQ(mixed.spacing(), 2);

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
    EXPECT_EQ(splitByBanglaScript(u("নাপা 500")),
              (QList<BanglaScriptSegment>{{u("নাপা"), true}, {u(" 500"), false}}));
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
    Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
    int notified = 0;
    QObject context;
    QObject::connect(&PlanBanglaLines::listenable(), &PlanBanglaLinesValue::changed, &context, [&] { ++notified; });
    EXPECT_FALSE(test::run(PlanBanglaLines::load()));
    EXPECT_EQ(notified, 0);
    test::run(PlanBanglaLines::save(true));
    EXPECT_TRUE(PlanBanglaLines::showBn());
    EXPECT_EQ(Preferences::instance().getBool(QStringLiteral("plan_catalogue_show_bn")), std::optional<bool>(true));
    EXPECT_TRUE(test::run(PlanBanglaLines::load()));
    EXPECT_EQ(notified, 1);
    test::run(PlanBanglaLines::save(false));
    EXPECT_EQ(notified, 2);
}
