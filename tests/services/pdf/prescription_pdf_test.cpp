#include "print_fixture.h"

#include "support/pdf_content_probe.h"

using namespace orvanta;
using namespace orvanta::test;

namespace {

class PrescriptionPdfTest : public PrintFixture
{};

} // namespace

TEST_F(PrescriptionPdfTest, TypicalPrescription)
{
    const QByteArray pdf = print(typicalPrescription());
    if (qEnvironmentVariableIsSet("ORVANTA_DUMP_PDF")) {
        QFile f(QString::fromLocal8Bit(qgetenv("ORVANTA_DUMP_PDF")));
        f.open(QIODevice::WriteOnly);
        f.write(pdf);
        for (int i = 0; i < openPdf(pdf)->pageCount(); ++i) {
            auto d = openPdf(pdf);
            renderPage(*d, i, 100).save(QStringLiteral("/tmp/rxpdf_page%1.png").arg(i + 1));
            fprintf(stderr, "PAGE %d\n%s\n", i + 1, qPrintable(pageText(*d, i)));
        }
    }
    auto doc = openPdf(pdf);
    ASSERT_EQ(doc->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(doc->pageCount(), 2);
    for (const auto &[name, embedded] : fontDescriptors(pdf))
        EXPECT_TRUE(embedded) << name.toStdString();
    const QString text = pageText(*doc, 0) + pageText(*doc, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Chief Complaints"))) << text.toStdString();
}
