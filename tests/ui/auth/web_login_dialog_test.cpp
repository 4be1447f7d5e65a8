#include "auth_ui_fixture.h"

#include "screens/auth/web_login_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class WebLoginDialogTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        AuthUiFixture::SetUp();
        // Short intervals from the backend: the poll runs every backend "second" (100 ms here).
        backend.state<FakeDeviceAuthState>().interval = 1;
    }
    void TearDown() override
    {
        // Closing the dialog tells the backend without waiting; let that answer arrive so the
        // detached request ends here rather than outliving the test.
        QTest::qWait(100);
        AuthUiFixture::TearDown();
    }
    WebLoginDialog *openDialog()
    {
        dialog = new WebLoginDialog(webDeps(), &host);
        result = std::make_shared<std::optional<std::optional<QJsonObject>>>();
        collect(AuthDialog::run(dialog), result);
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
    bool waitingWithCode()
    {
        return waitUntil([&] { return dialog->view() == WebLoginDialog::View::waiting && text("webLoginUserCode") != "----"; });
    }

    QPointer<WebLoginDialog> dialog;
    std::shared_ptr<std::optional<std::optional<QJsonObject>>> result;
};

TEST(WebLoginDialogFormat, TwoDigitMinutesAndSeconds)
{
    const QList<QPair<int, QString>> cases{{300, "05:00"}, {59, "00:59"}, {600, "10:00"}, {0, "00:00"}};
    for (const auto &[seconds, shown] : cases)
        EXPECT_EQ(WebLoginDialog::_formatTime(seconds), shown) << seconds;
}

TEST_F(WebLoginDialogTest, ShowsTheCodeOpensTheBrowserAndClosesWithTheLoginResult)
{
    backend.state<FakeDeviceAuthState>().expiresIn = 600;
    openDialog();
    ASSERT_TRUE(waitingWithCode());
    const QString userCode = backend.state<FakeDeviceAuthState>().lastUserCode;
    EXPECT_EQ(text("webLoginUserCode"), userCode);
    EXPECT_TRUE(text("webLoginTimeText").startsWith(QStringLiteral("Time remaining: 10:00")) ||
                text("webLoginTimeText").startsWith(QStringLiteral("Time remaining: 09:5")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toString().contains(userCode));
    EXPECT_EQ(text("webLoginBrowserText"), QStringLiteral("A browser window has opened. Please sign in there."));
    EXPECT_FALSE(dialog->findChild<QWidget *>(QStringLiteral("webLoginAddressBox"))->isVisible());
    grab(dialog, QStringLiteral("web_login_dialog"));

    // The code box copies the code.
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("webLoginCodeBox")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), userCode);
    EXPECT_NE(host.findChild<QWidget *>(QStringLiteral("webLoginCopiedMessage")), nullptr);

    ASSERT_TRUE(approveDeviceRequest(backend, userCode));
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    ASSERT_TRUE(result->value());
    const QJsonObject login = *result->value();
    EXPECT_TRUE(login.value(QStringLiteral("success")).toBool());
    EXPECT_EQ(login.value(QStringLiteral("token")).toString(), backend.validToken());
    EXPECT_EQ(login.value(QStringLiteral("auth_method")).toString(), QStringLiteral("web"));
    EXPECT_EQ(login.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInt(), 42);
    EXPECT_FALSE(LogCapture::text().contains(backend.validToken()));
}

TEST_F(WebLoginDialogTest, RunsOutOfTimeThenTryAgainStartsANewCode)
{
    backend.state<FakeDeviceAuthState>().expiresIn = 3;
    openDialog();
    ASSERT_TRUE(waitingWithCode());
    const QString first = text("webLoginUserCode");
    // Under a minute the chip is orange.
    EXPECT_TRUE(dialog->findChild<QFrame *>(QStringLiteral("webLoginTimeChip"))->styleSheet().contains(QStringLiteral("#f57c00")));
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == WebLoginDialog::View::error; }));
    EXPECT_EQ(text("webLoginErrorText"), QStringLiteral("Session expired. Please try again."));
    EXPECT_FALSE(dialog->isCountingDown());
    grab(dialog, QStringLiteral("web_login_dialog_expired"));

    backend.state<FakeDeviceAuthState>().expiresIn = 300;
    click(QStringLiteral("webLoginTryAgainButton"));
    ASSERT_TRUE(waitingWithCode());
    EXPECT_NE(text("webLoginUserCode"), first);
    EXPECT_FALSE(result->has_value());
}

TEST_F(WebLoginDialogTest, DeniedRequestShowsTheServiceText)
{
    openDialog();
    ASSERT_TRUE(waitingWithCode());
    ASSERT_TRUE(denyDeviceRequest(backend, backend.state<FakeDeviceAuthState>().lastUserCode));
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == WebLoginDialog::View::error; }));
    EXPECT_EQ(text("webLoginErrorText"), QStringLiteral("Authorization was denied."));
}

TEST_F(WebLoginDialogTest, RefusedStartShowsTheBackendMessage)
{
    backend.failNext("POST", QStringLiteral("/api/device/authorize"),
                     FakeFailure::withStatus(400, R"({"success":false,"message":"Device sign-in is off"})"));
    openDialog();
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == WebLoginDialog::View::error; }));
    EXPECT_EQ(text("webLoginErrorText"), QStringLiteral("Device sign-in is off"));
    // No code yet: tapping the code box copies nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("webLoginCodeBox")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("unchanged"));
}

TEST_F(WebLoginDialogTest, BrowserThatWillNotOpenStillLeavesTheCodeUsable)
{
    browserOpens = false;
    openDialog();
    ASSERT_TRUE(waitingWithCode());
    // Says so, and offers the address to open by hand.
    auto *address = dialog->findChild<QLabel *>(QStringLiteral("webLoginAddress"));
    ASSERT_TRUE(waitUntil([&] { return address->isVisible(); }));
    EXPECT_TRUE(text("webLoginBrowserText").startsWith(QStringLiteral("No web browser could be opened")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(address->text(), opened.first().toString());
    auto *copy = dialog->findChild<QPushButton *>(QStringLiteral("webLoginCopyAddressButton"));
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Click to copy"));
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), opened.first().toString());
    EXPECT_TRUE(dialog->isCountingDown());
    ASSERT_TRUE(approveDeviceRequest(backend, backend.state<FakeDeviceAuthState>().lastUserCode));
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_TRUE(result->value());
}

TEST_F(WebLoginDialogTest, CancelGivesNoResultAndTellsTheBackend)
{
    openDialog();
    ASSERT_TRUE(waitingWithCode());
    click(QStringLiteral("webLoginCancelButton"));
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_FALSE(result->value());
    EXPECT_TRUE(waitUntil([&] { return backend.state<FakeDeviceAuthState>().cancels == 1; }));
}

} // namespace
