#include "services/print/local_print_client.h"
#include "support/print_service/stub_print_service.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTest>

using namespace orvanta;
using test::StubAnswer;

namespace {

class LocalPrintClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stub.start());
        network.setProxy(QNetworkProxy::NoProxy);
    }

    LocalPrintClient client(std::chrono::milliseconds timeout = std::chrono::seconds(30), qint64 maxBytes = 1 << 20)
    {
        return LocalPrintClient({network, [this] { return enabled; },
                                 QString::fromLatin1(test::StubPrintService::kServiceName), stub.port(),
                                 std::chrono::seconds(2), timeout, maxBytes});
    }

    static LocalPrintJob job()
    {
        LocalPrintJob j;
        j.pdf = QByteArray(200, 'P');
        j.printerName = QStringLiteral("Consult room");
        j.jobName = QStringLiteral("Prescription_A_17/12/2026");
        j.copies = 2;
        j.paperSize = QStringLiteral("A4");
        j.orientation = QStringLiteral("portrait");
        j.colorMode = QStringLiteral("grayscale");
        j.collate = false;
        return j;
    }

    test::StubPrintService stub;
    QNetworkAccessManager network;
    bool enabled = true;
};

TEST_F(LocalPrintClientTest, SwitchedOffNothingReachesTheService)
{
    enabled = false;
    LocalPrintClient c = client();
    EXPECT_FALSE(test::run(c.isServiceAvailable()));
    EXPECT_TRUE(test::run(c.listPrinters()).isEmpty());
    EXPECT_FALSE(test::run(c.printPdf(job())).success);
    EXPECT_TRUE(stub.requests().isEmpty());
}

TEST_F(LocalPrintClientTest, HealthPrintersAndOneCompletedJob)
{
    stub.offerTwoPrinters();
    LocalPrintClient c = client();
    ASSERT_TRUE(test::run(c.isServiceAvailable()));
    const QList<LocalPrinter> printers = test::run(c.listPrinters());
    ASSERT_EQ(printers.size(), 2);
    EXPECT_FALSE(printers.at(0).isDefault);
    EXPECT_TRUE(printers.at(1).isDefault);
    EXPECT_EQ(printers.at(1).displayName, "Consult room");

    const PrintJobResponse r = test::run(c.printPdf(job()));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.pagesPrinted, 2);
    ASSERT_EQ(stub.count("/api/print/jobs"), 1);
    const QByteArray body = stub.requests().last().body;
    const QByteArray base64 = QByteArray(200, 'P').toBase64();
    EXPECT_EQ(body,
              "{\"printerName\":\"Consult room\",\"pdfBase64\":\"" + base64
                  + "\",\"copies\":2,\"paperSize\":\"A4\",\"orientation\":\"portrait\",\"colorMode\":\"grayscale\","
                    "\"duplex\":false,\"pageRange\":null,\"collate\":false,"
                    "\"jobName\":\"Prescription_A_17/12/2026\"}");
    EXPECT_FALSE(body.contains('\n'));
    EXPECT_TRUE(QJsonDocument::fromJson(body).isObject());
}

TEST_F(LocalPrintClientTest, AHealthAnswerWithoutTheNameGetsNoPdf)
{
    for (const QJsonValue data : {QJsonValue(QJsonObject{{"service", "something-else"}}), QJsonValue(),
                                  QJsonValue(QStringLiteral("orvanta-local-print"))}) {
        stub.answer("/api/print/health", StubAnswer::ok(data));
        LocalPrintClient c = client();
        EXPECT_FALSE(test::run(c.isServiceAvailable()));
        EXPECT_FALSE(test::run(c.printPdf(job())).success);
    }
    stub.answer("/api/print/health",
                StubAnswer::raw(200, R"({"success":"true","data":{"service":"orvanta-local-print"}})"));
    LocalPrintClient c = client();
    EXPECT_FALSE(test::run(c.isServiceAvailable()));
    EXPECT_EQ(stub.count("/api/print/jobs"), 0);
}

TEST_F(LocalPrintClientTest, JobsNotCompletedAreFailures)
{
    LocalPrintClient c = client();
    ASSERT_TRUE(test::run(c.isServiceAvailable()));

    stub.jobStatus("QUEUED");
    PrintJobResponse r = test::run(c.printPdf(job()));
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.mayStillPrint);
    EXPECT_FALSE(r.errorMessage.has_value());

    stub.answer("/api/print/jobs", StubAnswer::raw(500, "oops", "text/plain"));
    r = test::run(c.printPdf(job()));
    EXPECT_EQ(r.errorMessage, "HTTP 500: Internal Server Error");

    stub.answer("/api/print/jobs", StubAnswer::raw(200, R"({"success":false})"));
    EXPECT_EQ(test::run(c.printPdf(job())).errorMessage, "Unknown error");

    stub.answer("/api/print/jobs", StubAnswer::ok(QJsonObject{{"status", 7}}));
    r = test::run(c.printPdf(job()));
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.errorMessage->startsWith("Print service error: "));
}

TEST_F(LocalPrintClientTest, ATimedOutJobIsAbortedAndMayStillPrint)
{
    LocalPrintClient c = client(std::chrono::milliseconds(300));
    ASSERT_TRUE(test::run(c.isServiceAvailable()));
    stub.answer("/api/print/jobs", StubAnswer::held());
    const PrintJobResponse r = test::run(c.printPdf(job()));
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.mayStillPrint);
    EXPECT_TRUE(r.errorMessage->startsWith("Print service error: Operation timed out"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return stub.endedHeldRequests() == 1; }, 5000));
}

TEST_F(LocalPrintClientTest, OversizedOrMisshapenAnswersFailTheCall)
{
    LocalPrintClient small = client(std::chrono::seconds(30), 300);
    ASSERT_TRUE(test::run(small.isServiceAvailable()));
    QJsonArray many;
    for (int i = 0; i < 50; ++i)
        many.append(QJsonObject{{"name", QStringLiteral("Printer %1").arg(i)}});
    stub.answer("/api/print/printers", StubAnswer::ok(many));
    EXPECT_TRUE(test::run(small.listPrinters()).isEmpty());

    LocalPrintClient c = client();
    ASSERT_TRUE(test::run(c.isServiceAvailable()));
    for (const QJsonValue data :
         {QJsonValue(QJsonObject{{"name", "x"}}), QJsonValue(QJsonArray{3}),
          QJsonValue(QJsonArray{QJsonObject{{"name", 3}}}),
          QJsonValue(QJsonArray{QJsonObject{{"capabilities", QJsonObject{{"maxCopies", "9"}}}}})}) {
        stub.answer("/api/print/printers", StubAnswer::ok(data));
        EXPECT_TRUE(test::run(c.listPrinters()).isEmpty());
    }
}

TEST_F(LocalPrintClientTest, PrinterFieldsFollowTheirRules)
{
    stub.answer("/api/print/printers",
                StubAnswer::ok(QJsonArray{
                    QJsonObject{{"name", "A"}, {"default", true}}, QJsonObject{{"displayName", "Only shown"}},
                    QJsonObject{{"name", "C"}, {"online", true}, {"capabilities", QJsonObject()}}}));
    LocalPrintClient c = client();
    ASSERT_TRUE(test::run(c.isServiceAvailable()));
    const auto printers = test::run(c.listPrinters());
    ASSERT_EQ(printers.size(), 3);
    EXPECT_TRUE(printers[0].isDefault);
    EXPECT_FALSE(printers[0].isOnline);
    EXPECT_FALSE(printers[0].capabilities);
    EXPECT_EQ(printers[0].displayName, "A");
    EXPECT_EQ(printers[1].name, "");
    EXPECT_EQ(printers[1].displayName, "Only shown");
    ASSERT_TRUE(printers[2].capabilities);
    EXPECT_EQ(printers[2].capabilities->maxCopies, 999);
    EXPECT_TRUE(printers[2].isOnline);
}

TEST(LocalPrintClientNoServiceTest, NothingListeningIsNotAvailable)
{
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    quint16 port = 0;
    {
        test::StubPrintService closed;
        ASSERT_TRUE(closed.start());
        port = closed.port();
    }
    LocalPrintClient c({network, [] { return true; }, "orvanta-local-print", port});
    EXPECT_FALSE(test::run(c.isServiceAvailable()));
}

} // namespace
