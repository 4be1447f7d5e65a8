#include "widgets/prescription/print_preview_modal.h"
#include "widgets/prescription/print_options_panel.h"
#include "widgets/prescription/print_preview_launcher.h"

#include "print_fakes.h"
#include "support/print_service/stub_print_service.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QJsonObject>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace orvanta;
using test::waitUntil;

namespace {

class PrintPreviewModalTest : public ::testing::Test
{
protected:
    void SetUp() override { network.setProxy(QNetworkProxy::NoProxy); }
    void TearDown() override { delete modal; }

    PrintPreviewModal::Deps deps(LocalPrintClient *local = nullptr)
    {
        return PrintPreviewModal::Deps{
            [this](PrescriptionPrintContent content) -> QCoro::Task<QByteArray> {
                ++builds;
                designs.append(content.customDesignEnabled);
                if (failBuild)
                    throw std::runtime_error("Not enough room for the body");
                co_return test::greyPagesPdf(pages);
            },
            [](std::optional<QString> name,
               std::optional<QString> subtitle) -> QCoro::Task<std::pair<QString, QString>> {
                co_return std::pair{name.value_or(QStringLiteral("Doctor")), subtitle.value_or(QString())};
            },
            []() -> QCoro::Task<bool> { co_return false; },
            [this](bool on) -> QCoro::Task<void> {
                stored.append(on);
                co_return;
            },
            local,
            renderer,
            printing,
            [this](QWidget *, const QString &question) {
                questions.append(question);
                return answerYes;
            }};
    }

    PrintPreviewModal *open(LocalPrintClient *local = nullptr)
    {
        PrescriptionPrintContent content;
        content.patientName = QStringLiteral("A");
        content.date = QStringLiteral("17/12/2026");
        modal = new PrintPreviewModal(deps(local), content);
        modal->resize(1280, 800);
        modal->show();
        EXPECT_TRUE(waitUntil([this] { return modal->isSettled() && !modal->isGenerating(); }));
        return modal;
    }

    template<typename T> T *find(const char *name) const { return modal->findChild<T *>(QLatin1String(name)); }
    QPushButton *printButton() const { return find<QPushButton>("printButton"); }
    QString summary(const char *name) const { return find<QLabel>(name)->text(); }
    void click(const char *name) const { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

    void shoot(const QString &tag)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(modal->grab().save(folder + QStringLiteral("/print_preview_") + tag + QStringLiteral(".png")));
    }

    test::TempDir dir;
    test::QtPdfRenderer renderer;
    test::PdfFilePrinting printing{dir.path()};
    QNetworkAccessManager network;
    QPointer<PrintPreviewModal> modal;
    int pages = 5;
    int builds = 0;
    QList<std::optional<bool>> designs;
    QList<bool> stored;
    bool failBuild = false;
    bool answerYes = false;
    QStringList questions;
};

TEST_F(PrintPreviewModalTest, SummaryOfTwoPerSheetThreeCopies)
{
    open();
    EXPECT_EQ(modal->pageCount(), 5);
    click("pagesPerSheet_1");
    click("copiesPlus");
    click("copiesPlus");
    EXPECT_EQ(summary("summaryPages"), "5 of 5");
    EXPECT_EQ(summary("summarySheets"), "3");
    EXPECT_EQ(summary("summaryCopies"), "3");
    EXPECT_EQ(summary("summaryTotal"), "9 sheets");
    shoot("two_per_sheet");
}

TEST_F(PrintPreviewModalTest, NoPageChosenDisablesPrint)
{
    open();
    click("pageRange_1");
    click("pageFilter_2");
    EXPECT_EQ(summary("summaryPages"), "No pages to print");
    EXPECT_FALSE(printButton()->isEnabled());
    QTest::keyClick(modal, Qt::Key_Return);
    EXPECT_TRUE(printing.files.isEmpty());
}

TEST_F(PrintPreviewModalTest, AFailedBuildDisablesPrintUntilRetrySucceeds)
{
    failBuild = true;
    open();
    EXPECT_FALSE(printButton()->isEnabled());
    EXPECT_EQ(find<QLabel>("errorText")->text(), "Not enough room for the body");
    shoot("failed");
    failBuild = false;
    click("retryButton");
    ASSERT_TRUE(waitUntil([this] { return !modal->isGenerating(); }));
    EXPECT_TRUE(printButton()->isEnabled());

    // A regeneration that fails leaves the earlier document unprintable.
    failBuild = true;
    click("retryButton");
    ASSERT_TRUE(waitUntil([this] { return !modal->isGenerating(); }));
    EXPECT_FALSE(printButton()->isEnabled());
    QTest::keyClick(modal, Qt::Key_Return);
    EXPECT_TRUE(printing.files.isEmpty());
}

TEST_F(PrintPreviewModalTest, EnterPrintsThroughTheSystemDialogWithTheChosenPages)
{
    pages = 3;
    printing.systemPrinters = {{"Front desk", false}, {"Consult room", true}};
    open();
    click("pagesPerSheet_1");
    shoot("system");
    QTest::keyClick(modal, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return printing.files.size() == 1 && !modal->isPrinting(); }));
    EXPECT_EQ(printing.jobs.first().jobName, "Prescription_A_17/12/2026");
    EXPECT_EQ(printing.jobs.first().printerName, "Consult room");
    QPdfDocument printed;
    printed.load(printing.files.first());
    EXPECT_EQ(printed.pageCount(), 2);
    EXPECT_TRUE(modal->isVisible());
    QTest::keyClick(modal, Qt::Key_Escape);
    EXPECT_FALSE(modal->isVisible());
}

TEST_F(PrintPreviewModalTest, KeysAndZoom)
{
    open();
    QTest::keyClick(modal, Qt::Key_Right);
    QTest::keyClick(modal, Qt::Key_Down);
    EXPECT_EQ(modal->currentPage(), 3);
    EXPECT_EQ(find<QLabel>("pageChip")->text(), "Page 3 of 5");
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(modal, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(modal->zoom(), 3.0);
    EXPECT_FALSE(find<QToolButton>("zoomIn")->isEnabled());
    QTest::keyClick(modal, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(find<QLabel>("zoomLabel")->text(), "100%");
}

TEST_F(PrintPreviewModalTest, CustomDesignRegeneratesAndKeepsThePageInRange)
{
    open();
    EXPECT_EQ(designs, (QList<std::optional<bool>>{false}));
    QTest::keyClick(modal, Qt::Key_Right);
    QTest::keyClick(modal, Qt::Key_Right);
    QTest::keyClick(modal, Qt::Key_Right);
    ASSERT_EQ(modal->currentPage(), 4);
    pages = 2;
    click("customDesign");
    ASSERT_TRUE(waitUntil([this] { return builds == 2 && !modal->isGenerating(); }));
    EXPECT_EQ(stored, QList<bool>{true});
    EXPECT_EQ(designs.last(), true);
    EXPECT_EQ(modal->pageCount(), 2);
    EXPECT_EQ(modal->currentPage(), 2);
    EXPECT_EQ(find<QLabel>("pageChip")->text(), "Page 2 of 2");
}

TEST_F(PrintPreviewModalTest, SaveAndPrintOpensTheModalAndEndsWhenItCloses)
{
    QWidget window;
    window.resize(1280, 800);
    window.show();
    PrintPreviewLauncher launcher({deps(), &window});
    bool ended = false;
    auto run = [&]() -> QCoro::Task<void> {
        co_await launcher.showPrintPreviewModal(PrescriptionPrintContent());
        ended = true;
    };
    auto task = run();
    QPointer<PrintPreviewModal> shown = window.findChild<PrintPreviewModal *>();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitUntil([&shown] { return shown->isSettled() && !shown->isGenerating(); }));
    QTest::keyClick(shown, Qt::Key_Escape);
    EXPECT_FALSE(shown && shown->isVisible());
    ASSERT_TRUE(waitUntil([&ended] { return ended; }));
    EXPECT_TRUE(waitUntil([&shown] { return shown.isNull(); }));
}

class LocalServicePreviewTest : public PrintPreviewModalTest
{
protected:
    void SetUp() override
    {
        PrintPreviewModalTest::SetUp();
        ASSERT_TRUE(stub.start());
        stub.offerTwoPrinters();
    }
    LocalPrintClient client(std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        return LocalPrintClient({network, [] { return true; }, test::StubPrintService::kServiceName, stub.port(),
                                 std::chrono::seconds(2), timeout});
    }
    test::StubPrintService stub;
};

TEST_F(LocalServicePreviewTest, ACompletedJobClosesWithoutADialog)
{
    LocalPrintClient local = client();
    open(&local);
    EXPECT_EQ(find<QComboBox>("printerCombo")->currentText(), "✓ Consult room");
    shoot("local_service");
    click("printButton");
    ASSERT_TRUE(waitUntil([this] { return !modal || !modal->isVisible(); }));
    EXPECT_EQ(stub.count("/api/print/jobs"), 1);
    EXPECT_TRUE(stub.requests().last().body.contains("\"printerName\":\"Consult room\""));
    EXPECT_TRUE(printing.files.isEmpty());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(LocalServicePreviewTest, AJobNotCompletedOpensNothingUnasked)
{
    const QList<std::pair<const char *, test::StubAnswer>> answers{
        {"queued", test::StubAnswer::ok(QJsonObject{{"jobId", "j"}, {"status", "QUEUED"}})},
        {"http 500", test::StubAnswer::raw(500, "down", "text/plain")},
    };
    for (const auto &[name, answer] : answers) {
        stub.answer("/api/print/jobs", answer);
        LocalPrintClient local = client();
        open(&local);
        questions.clear();
        click("printButton");
        ASSERT_TRUE(waitUntil([this] { return !modal->isPrinting() && !questions.isEmpty(); })) << name;
        EXPECT_TRUE(printing.files.isEmpty()) << name;
        EXPECT_TRUE(modal->isVisible()) << name;
        delete modal;
    }
    answerYes = true;
    LocalPrintClient local = client();
    open(&local);
    click("printButton");
    ASSERT_TRUE(waitUntil([this] { return printing.files.size() == 1 && !modal->isPrinting(); }));
}

TEST_F(LocalServicePreviewTest, WhilePrintingEscapeAndEnterAreRefused)
{
    stub.answer("/api/print/jobs", test::StubAnswer::held());
    LocalPrintClient local = client(std::chrono::milliseconds(600));
    open(&local);
    click("printButton");
    ASSERT_TRUE(waitUntil([this] { return stub.count("/api/print/jobs") == 1; }));
    EXPECT_TRUE(modal->isPrinting());
    shoot("printing");
    QTest::keyClick(modal, Qt::Key_Escape);
    QTest::keyClick(modal, Qt::Key_Return);
    EXPECT_TRUE(modal->isVisible());
    EXPECT_FALSE(find<QToolButton>("closeButton")->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return !modal->isPrinting(); }));
    EXPECT_EQ(stub.count("/api/print/jobs"), 1);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains("may still print"));
    EXPECT_TRUE(printing.files.isEmpty());
    EXPECT_TRUE(waitUntil([this] { return stub.endedHeldRequests() == 1; }));
}

} // namespace
