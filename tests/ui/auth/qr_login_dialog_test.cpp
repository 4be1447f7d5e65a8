#include "auth_ui_fixture.h"

#include "screens/auth/auth_widgets.h"
#include "screens/auth/qr_login_dialog.h"

#include <QPushButton>
#include <QTest>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class QrLoginDialogTest : public AuthUiFixture
{
protected:
    QrLoginDialog *openDialog()
    {
        dialog = new QrLoginDialog(qrTiming(), &host);
        auto task = AuthDialog::run(dialog);
        pendingResult = std::make_shared<std::optional<std::optional<QJsonObject>>>();
        collect(std::move(task), pendingResult);
        return dialog;
    }
    static QCoro::Task<void> collect(QCoro::Task<std::optional<QJsonObject>> task,
                                     std::shared_ptr<std::optional<std::optional<QJsonObject>>> out)
    {
        auto r = co_await task;
        *out = r;
    }
    QString text(const QString &name) { return dialog->findChild<QLabel *>(name)->text(); }
    void click(const QString &name) { QTest::mouseClick(dialog->findChild<QPushButton *>(name), Qt::LeftButton); }

    QPointer<QrLoginDialog> dialog;
    std::shared_ptr<std::optional<std::optional<QJsonObject>>> pendingResult;
};

TEST(QrLoginDialogFormat, MinutesWithoutLeadingZero)
{
    const QList<QPair<int, QString>> cases{{180, "3:00"}, {65, "1:05"}, {9, "0:09"}, {0, "0:00"}, {600, "10:00"}};
    for (const auto &[seconds, shown] : cases)
        EXPECT_EQ(QrLoginDialog::_formatTime(seconds), shown) << seconds;
}

TEST_F(QrLoginDialogTest, ShowsTheCodeAndClosesWithTokenAndUserWhenConfirmed)
{
    openDialog();
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::code; }));
    const QString qrToken = backend.state<FakeQrLoginState>().lastQrToken;
    auto *qr = dialog->findChild<authui::QrCodeView *>(QStringLiteral("qrLoginQrCode"));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->payload(), DesktopQrLoginService::generateQrData(qrToken));
    EXPECT_GT(qr->moduleCount(), 20);
    EXPECT_TRUE(text(QStringLiteral("qrLoginExpiryText")).startsWith(QStringLiteral("Expires in ")));
    grab(dialog, QStringLiteral("qr_login_dialog"));

    ASSERT_TRUE(confirmQrLogin(backend, qrToken));
    ASSERT_TRUE(waitUntil([&] { return pendingResult->has_value(); }));
    ASSERT_TRUE(pendingResult->value());
    const QJsonObject result = *pendingResult->value();
    EXPECT_TRUE(result.value(QStringLiteral("success")).toBool());
    EXPECT_EQ(result.value(QStringLiteral("token")).toString(), backend.validToken());
    EXPECT_EQ(result.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInt(), 42);
    EXPECT_FALSE(LogCapture::text().contains(qrToken));
}

TEST_F(QrLoginDialogTest, ExpiresWhenTheCountdownRunsOutAndGeneratesANewCode)
{
    backend.state<FakeQrLoginState>().expiresInSeconds = 2;
    openDialog();
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::code; }));
    EXPECT_LE(dialog->remainingSeconds(), 2);
    EXPECT_EQ(text(QStringLiteral("qrLoginExpiryText")),
              QStringLiteral("Expires in ") + QrLoginDialog::_formatTime(dialog->remainingSeconds()));
    // Under a minute the chip is red.
    EXPECT_TRUE(dialog->findChild<QFrame *>(QStringLiteral("qrLoginExpiryChip"))->styleSheet().contains(QStringLiteral("#d32f2f")));
    const QString first = backend.state<FakeQrLoginState>().lastQrToken;
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::expired; }));
    EXPECT_FALSE(dialog->isCountingDown());
    EXPECT_FALSE(dialog->isPolling());
    EXPECT_TRUE(dialog->findChild<QWidget *>(QStringLiteral("qrLoginExpiredView"))->isVisible());
    grab(dialog, QStringLiteral("qr_login_dialog_expired"));

    backend.state<FakeQrLoginState>().expiresInSeconds = 120;
    click(QStringLiteral("qrLoginGenerateNewButton"));
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::code; }));
    EXPECT_NE(backend.state<FakeQrLoginState>().lastQrToken, first);
    EXPECT_GE(dialog->remainingSeconds(), 115); // a fresh countdown from 120
    EXPECT_TRUE(dialog->findChild<QFrame *>(QStringLiteral("qrLoginExpiryChip"))->styleSheet().contains(QStringLiteral("#f57c00")));
    EXPECT_FALSE(pendingResult->has_value());
}

TEST_F(QrLoginDialogTest, ExpiredStatusFromTheBackendShowsTheExpiredView)
{
    openDialog();
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::code; }));
    ASSERT_TRUE(expireQrLogin(backend, backend.state<FakeQrLoginState>().lastQrToken));
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::expired; }));
    EXPECT_FALSE(dialog->isCountingDown());
}

TEST_F(QrLoginDialogTest, RefusedRequestShowsItsMessageAndTryAgainRecovers)
{
    backend.failNext("POST", QStringLiteral("/api/mobile/auth/qr/generate"),
                     FakeFailure::withStatus(503, R"({"success":false,"message":"QR sign-in is paused"})"));
    openDialog();
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::error; }));
    EXPECT_EQ(text(QStringLiteral("qrLoginErrorText")), QStringLiteral("QR sign-in is paused"));
    grab(dialog, QStringLiteral("qr_login_dialog_error"));
    click(QStringLiteral("qrLoginTryAgainButton"));
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::code; }));
    // One countdown, not two: over about four ticks the count falls by at most four (two
    // countdowns would take it down twice as fast).
    const int before = dialog->remainingSeconds();
    EXPECT_GE(before, 119);
    QTest::qWait(420);
    const int fallen = before - dialog->remainingSeconds();
    EXPECT_GE(fallen, 1);
    EXPECT_LE(fallen, 5);
}

TEST_F(QrLoginDialogTest, StatusErrorKeepsTheCountdownRunning)
{
    backend.failNext("GET", QStringLiteral("/api/mobile/auth/qr/status"),
                     FakeFailure::withStatus(500, R"({"success":false,"message":"Status check broke"})"));
    openDialog();
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::error; }));
    EXPECT_EQ(text(QStringLiteral("qrLoginErrorText")), QStringLiteral("Status check broke"));
    EXPECT_TRUE(dialog->isCountingDown());
}

TEST_F(QrLoginDialogTest, CloseButtonStopsEverythingAndGivesNoResult)
{
    openDialog();
    ASSERT_TRUE(waitUntil([&] { return dialog->isPolling(); }));
    click(QStringLiteral("qrLoginCloseButton"));
    ASSERT_TRUE(waitUntil([&] { return pendingResult->has_value(); }));
    EXPECT_FALSE(pendingResult->value());
    const int checks = backend.state<FakeQrLoginState>().statusChecks;
    QTest::qWait(200);
    EXPECT_EQ(backend.state<FakeQrLoginState>().statusChecks, checks);
}

} // namespace
