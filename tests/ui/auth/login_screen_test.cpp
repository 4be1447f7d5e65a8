#include "auth_ui_fixture.h"

#include "screens/auth/login_screen.h"
#include "screens/auth/max_sessions_dialog.h"
#include "screens/auth/qr_login_dialog.h"
#include "screens/auth/web_login_dialog.h"
#include "services/settings/small_settings_services.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class LoginScreenTest : public AuthUiFixture
{
protected:
    LoginScreen *open()
    {
        auto *placeholder = new QWidget;
        stack()->addWidget(placeholder);
        login = static_cast<LoginScreen *>(AuthNavigation::showLogin(placeholder, *auth));
        stack()->resize(1280, 800);
        processEvents();
        return login;
    }
    template<typename T>
    T *find(const QString &name)
    {
        T *w = stack()->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void type(const QString &identifier, const QString &password)
    {
        auto *id = find<QLineEdit>(QStringLiteral("loginIdentifierField"));
        auto *pw = find<QLineEdit>(QStringLiteral("loginPasswordField"));
        id->clear();
        pw->clear();
        QTest::keyClicks(id, identifier);
        QTest::keyClicks(pw, password);
    }
    void pressLogin() { QTest::mouseClick(find<QPushButton>(QStringLiteral("loginButton")), Qt::LeftButton); }
    QWidget *dashboard() { return stack()->findChild<QWidget *>(QStringLiteral("testDashboard")); }
    QString messageBar()
    {
        auto *bar = host.findChild<QLabel *>(QStringLiteral("loginMessageBarTitle"));
        return bar ? bar->text() : QString();
    }

    QPointer<LoginScreen> login;
};

TEST_F(LoginScreenTest, EmptyFieldsAreRefusedBeforeAnythingIsSent)
{
    open();
    pressLogin();
    processEvents();
    EXPECT_EQ(find<QLabel>(QStringLiteral("loginIdentifierError"))->text(),
              QStringLiteral("Please enter your email, username, or phone"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("loginPasswordError"))->text(), QStringLiteral("Please enter your password"));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("loginIdentifierError"))->isVisible());
    EXPECT_EQ(backend.count("POST", QStringLiteral("/api/mobile/auth/login")), 0);

    // Return in the identifier moves on to the password and never submits.
    auto *id = find<QLineEdit>(QStringLiteral("loginIdentifierField"));
    id->setFocus();
    QTest::keyClicks(id, QStringLiteral("dr.rahman@example.com"));
    QTest::keyClick(id, Qt::Key_Return);
    processEvents();
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("loginPasswordField"))->hasFocus());
    EXPECT_EQ(backend.count("POST", QStringLiteral("/api/mobile/auth/login")), 0);
}

TEST_F(LoginScreenTest, WrongPasswordShowsTheBackendMessageAndStays)
{
    open();
    type(QStringLiteral("dr.rahman@example.com"), QStringLiteral("wrong"));
    pressLogin();
    auto *box = find<QFrame>(QStringLiteral("loginErrorBox"));
    ASSERT_TRUE(waitUntil([&] { return box->isVisible(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("loginErrorMessage"))->text(),
              QStringLiteral("The provided credentials are incorrect."));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("loginErrorTip"))->isVisible());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("loginButton"))->isEnabled());
    EXPECT_EQ(dashboard(), nullptr);
    EXPECT_TRUE(login);
    grab(login, QStringLiteral("login_screen_error"));
    EXPECT_FALSE(LogCapture::text().contains(QStringLiteral("wrong")));
}

TEST_F(LoginScreenTest, SignInWithTrimmedIdentifierOpensTheDashboard)
{
    open();
    grab(login, QStringLiteral("login_screen"));
    type(QStringLiteral("  dr.rahman@example.com "), QStringLiteral("correct horse"));
    pressLogin();
    // Busy while the request runs: buttons disabled, spinner instead of the label.
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("loginButton"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("loginWebButton"))->isEnabled());
    EXPECT_TRUE(find<QAction>(QStringLiteral("loginQrIconAction"))->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return dashboard() != nullptr; }));
    EXPECT_EQ(stack()->currentWidget(), dashboard());
    EXPECT_TRUE(waitUntil([&] { return !login; })); // replaced, not kept behind
    ASSERT_TRUE(auth->user());
    EXPECT_EQ(auth->user()->name, QStringLiteral("Dr. Rahman"));
    const auto logins = backend.requests();
    bool sentTrimmed = false;
    for (const FakeRequest &r : logins)
        if (r.path == QStringLiteral("/api/mobile/auth/login"))
            sentTrimmed = r.json().value(QStringLiteral("login")).toString() == QStringLiteral("dr.rahman@example.com");
    EXPECT_TRUE(sentTrimmed);
    EXPECT_FALSE(LogCapture::text().contains(QStringLiteral("correct horse")));
}

TEST_F(LoginScreenTest, UnreachableBackendShowsTheFirewallTip)
{
    backend.failNext("POST", QStringLiteral("/api/mobile/auth/login"), FakeFailure::dropped(), -1);
    open();
    type(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"));
    pressLogin();
    auto *tip = find<QLabel>(QStringLiteral("loginErrorTip"));
    ASSERT_TRUE(waitUntil([&] { return tip->isVisible(); }, 15000));
    EXPECT_EQ(tip->text(), QStringLiteral("Tip: try Web Login below, or allow Orvanta in Windows Firewall."));
    EXPECT_TRUE(find<QFrame>(QStringLiteral("loginErrorBox"))->styleSheet().contains(QStringLiteral("#FEF2F2")));
    EXPECT_EQ(dashboard(), nullptr);
}

TEST_F(LoginScreenTest, CustomPictureIsUsedWhileItsFileExists)
{
    const QString picked = dir.file(QStringLiteral("picked.png"));
    QImage(8, 8, QImage::Format_RGB32).save(picked);
    ASSERT_TRUE(run(LoginImageService::saveCustomImage(picked)));
    const auto stored = run(LoginImageService::getCustomImagePath());
    ASSERT_TRUE(stored);
    open();
    ASSERT_TRUE(waitUntil([&] { return login->customPicturePath().has_value(); }));
    EXPECT_EQ(*login->customPicturePath(), *stored);

    // The file vanished: the next login screen keeps the default picture.
    ASSERT_TRUE(QFile::remove(*stored));
    QPointer<LoginScreen> second = static_cast<LoginScreen *>(AuthNavigation::showLogin(login, *auth));
    processEvents();
    QTest::qWait(50);
    EXPECT_FALSE(second->customPicturePath());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("loginPicture"))->pixmap().isNull());
}

TEST_F(LoginScreenTest, PasswordEyeFlipsHiding)
{
    open();
    auto *pw = find<QLineEdit>(QStringLiteral("loginPasswordField"));
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    find<QAction>(QStringLiteral("loginPasswordToggle"))->trigger();
    EXPECT_EQ(pw->echoMode(), QLineEdit::Normal);
    find<QAction>(QStringLiteral("loginPasswordToggle"))->trigger();
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
}

TEST_F(LoginScreenTest, MaxSessionsWithoutListShowsRedBarAndNoDialog)
{
    backend.route("POST", QStringLiteral("/api/mobile/auth/login"), [](const FakeRequest &) {
        return FakeReply::json(429, QJsonObject{{QStringLiteral("success"), false},
                                                {QStringLiteral("code"), QStringLiteral("MAX_SESSIONS_REACHED")},
                                                {QStringLiteral("message"), QStringLiteral("Too many devices.")},
                                                {QStringLiteral("active_sessions"), 3},
                                                {QStringLiteral("max_sessions"), 3}});
    }, false);
    open();
    type(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"));
    pressLogin();
    ASSERT_TRUE(waitUntil([&] { return !messageBar().isEmpty(); }));
    EXPECT_EQ(messageBar(), QStringLiteral("Maximum sessions reached (3/3)"));
    EXPECT_EQ(host.findChild<QLabel *>(QStringLiteral("loginMessageBarDetail"))->text(),
              QStringLiteral("Backend error: Sessions list not provided. Please contact support."));
    EXPECT_EQ(host.findChild<MaxSessionsDialog *>(), nullptr);
    // The error box is orange and counts the sessions.
    EXPECT_TRUE(find<QFrame>(QStringLiteral("loginErrorBox"))->styleSheet().contains(QStringLiteral("#FFF7ED")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("loginErrorSessions"))->text(), QStringLiteral("Active Sessions: 3/3"));
}

TEST_F(LoginScreenTest, MaxSessionsDialogEndsASessionAndSignsIn)
{
    backend.state<FakeAuthState>().maxSessions = 1; // the one other device fills the account
    open();
    type(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"));
    pressLogin();
    auto *dialog = visible<MaxSessionsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->holdsPassword());
    auto *check = dialog->findChild<QCheckBox *>(QStringLiteral("maxSessionCheck_7"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("maxSessionTitle_7"))->text(), QStringLiteral("Clinic PC"));
    check->click();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("maxSessionsDeleteButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dashboard() != nullptr; }));
    ASSERT_TRUE(auth->user());
    EXPECT_EQ(backend.state<FakeSessionsState>().find(7), nullptr);
    EXPECT_FALSE(LogCapture::text().contains(QStringLiteral("correct horse")));
}

TEST_F(LoginScreenTest, QrIconOpensQrSignInAndAConfirmedCodeOpensTheDashboard)
{
    open();
    find<QAction>(QStringLiteral("loginQrIconAction"))->trigger();
    auto *dialog = visible<QrLoginDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::code; }));
    ASSERT_TRUE(confirmQrLogin(backend, backend.state<FakeQrLoginState>().lastQrToken));
    ASSERT_TRUE(waitUntil([&] { return dashboard() != nullptr; }));
    ASSERT_TRUE(auth->user());
    EXPECT_EQ(auth->user()->id, 42);
    auto token = run(AuthV2Service().getToken());
    ASSERT_TRUE(token);
    EXPECT_EQ(*token, backend.validToken());
    EXPECT_FALSE(LogCapture::text().contains(backend.validToken()));
}

TEST_F(LoginScreenTest, ApprovedBrowserSignInOpensTheDashboard)
{
    backend.state<FakeDeviceAuthState>().interval = 1;
    open();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("loginWebButton")), Qt::LeftButton);
    auto *dialog = visible<WebLoginDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !backend.state<FakeDeviceAuthState>().lastUserCode.isEmpty(); }));
    ASSERT_TRUE(approveDeviceRequest(backend, backend.state<FakeDeviceAuthState>().lastUserCode));
    ASSERT_TRUE(waitUntil([&] { return dashboard() != nullptr; }));
    ASSERT_TRUE(auth->user());
    EXPECT_EQ(auth->user()->name, QStringLiteral("Dr. Rahman"));
    EXPECT_FALSE(LogCapture::text().contains(backend.validToken()));
}

TEST_F(LoginScreenTest, QrResultWithoutTokenStaysOnLogin)
{
    backend.route("GET", QStringLiteral("/api/mobile/auth/qr/status"), [](const FakeRequest &) {
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                {QStringLiteral("status"), QStringLiteral("confirmed")},
                                                {QStringLiteral("data"),
                                                 QJsonObject{{QStringLiteral("token"), QString()},
                                                             {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), 42}}}}}});
    }, false);
    open();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("loginQrButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !messageBar().isEmpty(); }));
    EXPECT_EQ(messageBar(), QStringLiteral("Login failed: No token received"));
    EXPECT_TRUE(login);
    EXPECT_EQ(dashboard(), nullptr);
    EXPECT_FALSE(auth->user());
}

TEST_F(LoginScreenTest, QrResultWithAnUnreadableUserIsRefusedAndItsTokenForgotten)
{
    backend.route("GET", QStringLiteral("/api/mobile/auth/qr/status"), [](const FakeRequest &) {
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                {QStringLiteral("status"), QStringLiteral("confirmed")},
                                                {QStringLiteral("data"), QJsonObject{{QStringLiteral("token"), QStringLiteral("tok-9")},
                                                                                     {QStringLiteral("user"), QStringLiteral("?")}}}});
    }, false);
    open();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("loginQrButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !messageBar().isEmpty(); }));
    EXPECT_TRUE(messageBar().startsWith(QStringLiteral("Login failed: ")));
    EXPECT_TRUE(login);
    EXPECT_EQ(dashboard(), nullptr);
    EXPECT_FALSE(auth->user());
    EXPECT_FALSE(run(AuthV2Service().getToken()));
}

TEST_F(LoginScreenTest, ClosedQrDialogChangesNothing)
{
    open();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("loginQrButton")), Qt::LeftButton);
    auto *dialog = visible<QrLoginDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("qrLoginCloseButton")), Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(login);
    EXPECT_EQ(dashboard(), nullptr);
    EXPECT_TRUE(messageBar().isEmpty());
}

} // namespace
