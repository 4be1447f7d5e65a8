#include "services/print/private_pdf_files.h"
#include "widgets/prescription/prescription_share_dialog.h"
#include "widgets/prescription/rx_pdf_preview_dialog.h"

#include "print_fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <sys/stat.h>

using namespace orvanta;
using test::waitUntil;

namespace {

int mode(const QString &path)
{
    struct stat st
    {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

void shoot(QWidget *w, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

class PrivateFilesTest : public ::testing::Test
{
protected:
    test::TempDir dir;
    PrivatePdfFiles files{{dir.file(QStringLiteral("cache/rx_pdf"))}};
    test::QtPdfRenderer renderer;
    test::PdfFilePrinting printing{dir.path()};
    test::RecordingOpenFile openFile;
    test::RecordingSharing sharing;
    test::RecordingOpenUrl openUrl;
};

TEST_F(PrivateFilesTest, PreviewCopyIsPrivateReusedAndGoneAfterClose)
{
    qint64 now = 1000;
    auto *dialog = new RxPdfPreviewDialog({renderer, printing, openFile, sharing, files, [&now] { return now++; }},
                                          test::greyPagesPdf(2), QStringLiteral("Prescription_A.pdf"));
    dialog->show();
    shoot(dialog, QStringLiteral("rx_pdf_preview"));
    dialog->openExternally();
    const QString path = dialog->tempPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), "1000_Prescription_A.pdf");
    EXPECT_EQ(mode(files.folder()), 0700);
    EXPECT_EQ(mode(path), 0600);
    dialog->openExternally();
    EXPECT_EQ(openFile.opened, (QStringList{path, path}));

    QFile::remove(path);
    openFile.result = false;
    dialog->openExternally();
    EXPECT_NE(dialog->tempPath(), path);
    EXPECT_EQ(sharing.shared, QStringList{dialog->tempPath()});

    const QString last = dialog->tempPath();
    dialog->reject();
    EXPECT_FALSE(QFile::exists(last));
    delete dialog;
    EXPECT_EQ(RxPdfPreviewDialog::jobNameFor("Prescription_A.pdf.pdf"), "Prescription_A");
}

TEST_F(PrivateFilesTest, ThePreviewEndsWhenItCloses)
{
    QWidget window;
    window.show();
    bool ended = false;
    auto run = [&]() -> QCoro::Task<void> {
        co_await showRxPdfPreviewDialog({renderer, printing, openFile, sharing, files, {}}, test::greyPagesPdf(1),
                                        QStringLiteral("Prescription_A.pdf"), &window);
        ended = true;
    };
    auto task = run();
    QPointer<RxPdfPreviewDialog> shown = window.findChild<RxPdfPreviewDialog *>();
    ASSERT_TRUE(shown);
    shown->reject();
    ASSERT_TRUE(waitUntil([&ended] { return ended; }));
    EXPECT_TRUE(waitUntil([&shown] { return shown.isNull(); }));
}

TEST_F(PrivateFilesTest, LeftoversGoAtStart)
{
    files.write(QStringLiteral("a.pdf"), "x");
    files.write(QStringLiteral("b.pdf"), "y");
    EXPECT_EQ(files.removeLeftovers(), 2);
    EXPECT_TRUE(QDir(files.folder()).entryList(QDir::Files).isEmpty());
}

TEST(ShareDialogRulesTest, PhoneAsTheFieldStarts)
{
    const QList<std::pair<const char *, const char *>> cases{
        {"017-1234-5678", "+8801712345678"},    {"8801712345678", "+8801712345678"}, {"1712345678", "+8801712345678"},
        {"+880 1712 345678", "+8801712345678"}, {"5551234", "+885551234"},           {"n/a", ""},
    };
    for (const auto &[stored, want] : cases)
        EXPECT_EQ(PrescriptionShareDialog::initialPhone(stored), want) << stored;
}

TEST(ShareDialogRulesTest, TypedNumbers)
{
    EXPECT_EQ(PrescriptionShareDialog::sendDigits("+880 1712 345678"), "8801712345678");
    for (const char *ok : {"1234567890", "123456789012345", "+1234567890"})
        EXPECT_TRUE(PrescriptionShareDialog::sendDigits(ok)) << ok;
    for (const char *bad : {"123456789", "1234567890123456", "017-1234-5678", "880+1712345678"})
        EXPECT_FALSE(PrescriptionShareDialog::sendDigits(bad)) << bad;
}

TEST(ShareDialogRulesTest, LinkAndFileName)
{
    const QString message = PrescriptionShareDialog::message("রহিম", "করিম");
    EXPECT_EQ(message.count('\n'), 9);
    EXPECT_TRUE(message.endsWith("ডা. করিম"));
    const QUrl link = PrescriptionShareDialog::sendLink(QUrl("https://messages.test"), "8801712345678", message);
    EXPECT_EQ(link.path(), "/send");
    const QString encoded = link.toString(QUrl::FullyEncoded);
    EXPECT_TRUE(encoded.startsWith("https://messages.test/send?phone=8801712345678&text=%E0%A6%AA"));
    EXPECT_FALSE(encoded.contains(' '));
    EXPECT_EQ(QUrlQuery(link).queryItemValue("text", QUrl::FullyDecoded), message);
    EXPECT_EQ(PrescriptionShareDialog::fileName("Test Patient (2)"), "Prescription_Test_Patient__2_.pdf");
    EXPECT_EQ(PrescriptionShareDialog::fileName("রহিম ২"), "Prescription_রহিম_২.pdf");
}

class ShareDialogTest : public PrivateFilesTest
{
protected:
    PrescriptionShareDialog *open(const QString &phone)
    {
        dialog = new PrescriptionShareDialog({[]() -> QCoro::Task<QByteArray> { co_return test::greyPagesPdf(1); },
                                              files, sharing, openUrl, QStringLiteral("WhatsApp"),
                                              QUrl(QStringLiteral("https://messages.test"))},
                                             QStringLiteral("Test Patient"), phone, QStringLiteral("Karim"));
        dialog->show();
        QTest::mouseClick(dialog->findChild<QWidget *>("messagingCard"), Qt::LeftButton);
        return dialog;
    }
    void TearDown() override { delete dialog; }
    void sendNow() { QTest::mouseClick(dialog->findChild<QPushButton *>("sendButton"), Qt::LeftButton); }

    QPointer<PrescriptionShareDialog> dialog;
};

TEST_F(ShareDialogTest, AWrongPhoneKeepsTheDialogOpen)
{
    open(QString());
    sendNow();
    EXPECT_EQ(dialog->errorText(), "অনুগ্রহ করে ফোন নম্বর দিন");
    dialog->findChild<QLineEdit *>("phoneField")->setText("017-1234-5678");
    sendNow();
    EXPECT_EQ(dialog->errorText(), "সঠিক ফোন নম্বর দিন");
    EXPECT_TRUE(dialog->isVisible());
    shoot(dialog, QStringLiteral("share_wrong_phone"));
    EXPECT_TRUE(sharing.shared.isEmpty());
}

TEST_F(ShareDialogTest, WithoutAShareSheetTheSendPageOpensAndTheFileGoesOnClose)
{
    open(QStringLiteral("1712345678"));
    EXPECT_EQ(dialog->findChild<QLineEdit *>("phoneField")->text(), "+8801712345678");
    shoot(dialog, QStringLiteral("share_dialog"));
    sendNow();
    ASSERT_TRUE(waitUntil([this] { return !dialog->isSending(); }));
    ASSERT_EQ(openUrl.opened.size(), 1);
    EXPECT_EQ(QUrlQuery(openUrl.opened.first()).queryItemValue("phone"), "8801712345678");
    const QString path = dialog->pdfPath();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(files.folder()).absolutePath());
    EXPECT_EQ(mode(path), 0600);
    auto *instructions = dialog->findChild<QDialog *>("attachmentInstructions");
    ASSERT_TRUE(instructions);
    shoot(instructions, QStringLiteral("share_instructions"));
    QTest::mouseClick(instructions->findChild<QPushButton *>("closeInstructions"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ShareDialogTest, ShareSheetResults)
{
    sharing.result = ShareResult::dismissed;
    open(QStringLiteral("01712345678"));
    sendNow();
    ASSERT_TRUE(waitUntil([this] { return !dialog->isSending(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->findChild<QPushButton *>("sendButton")->isEnabled());

    sharing.result = ShareResult::success;
    QString told;
    QObject::connect(dialog, &PrescriptionShareDialog::shared, dialog, [&told](const QString &t) { told = t; });
    sendNow();
    ASSERT_TRUE(waitUntil([this] { return !dialog->isVisible(); }));
    EXPECT_EQ(told, "Test Patient-কে প্রেসক্রিপশন পাঠানো হয়েছে");
    EXPECT_EQ(sharing.subject, "প্রেসক্রিপশন - Test Patient");
    EXPECT_TRUE(QDir(files.folder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(openUrl.opened.isEmpty());
}

} // namespace
