#include "auth_ui_fixture.h"

#include "screens/auth/keychain_notice.h"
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
        login = static_cast<LoginScreen *>(navigation->showLogin(placeholder));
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
    // In the newest login screen (earlier ones may still be in the stack).
    template<typename T> T *inLogin(const QString &name) { return login->findChild<T *>(name); }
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
    // Hints in words; a row of bullets would look like a password already typed.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("loginIdentifierField"))->placeholderText(),
              QStringLiteral("Email, username or phone"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("loginPasswordField"))->placeholderText(),
              QStringLiteral("Enter your password"));
}

TEST_F(LoginScreenTest, ErrorLinesGoWithTheirFieldsChangeAndTheCardStaysPut)
{
    open();
    auto *card = find<QFrame>(QStringLiteral("loginCard"));
    const auto cardTop = [&] { return card->mapTo(login, QPoint(0, 0)).y(); };
    const int top = cardTop();
    pressLogin();
    processEvents();
    auto *idError = find<QLabel>(QStringLiteral("loginIdentifierError"));
    auto *pwError = find<QLabel>(QStringLiteral("loginPasswordError"));
    ASSERT_TRUE(idError->isVisible() && pwError->isVisible());
    EXPECT_EQ(cardTop(), top);

    QTest::keyClicks(find<QLineEdit>(QStringLiteral("loginIdentifierField")), QStringLiteral("dr.rahman@example.com"));
    EXPECT_FALSE(idError->isVisible());
    EXPECT_TRUE(pwError->isVisible());
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("loginPasswordField")), QStringLiteral("wrong"));
    EXPECT_FALSE(pwError->isVisible());

    // The backend's refusal grows the card downwards only.
    pressLogin();
    auto *box = find<QFrame>(QStringLiteral("loginErrorBox"));
    ASSERT_TRUE(waitUntil([&] { return box->isVisible(); }));
    processEvents();
    EXPECT_EQ(cardTop(), top);
}

TEST_F(LoginScreenTest, ReturnInEitherFieldSignsInOnce)
{
    int sent = 0;
    for (const QString &field : {QStringLiteral("loginIdentifierField"), QStringLiteral("loginPasswordField")}) {
        SCOPED_TRACE(field.toStdString());
        open();
        type(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"));
        auto *edit = find<QLineEdit>(field);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        // A second Return while the first sign-in runs sends nothing more.
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return dashboard() != nullptr; }));
        EXPECT_EQ(backend.count("POST", QStringLiteral("/api/mobile/auth/login")), ++sent);
        delete dashboard();
    }
}

TEST_F(LoginScreenTest, TheBackendsMessageIsShownAsPlainText)
{
    const QString markup = QStringLiteral("Account <b>locked</b>: <a href=\"https://example.invalid\">unlock</a>");
    backend.route(
        "POST", QStringLiteral("/api/mobile/auth/login"),
        [markup](const FakeRequest &) {
            return FakeReply::json(401,
                                   QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("code"), QStringLiteral("ACCOUNT_LOCKED")},
                                               {QStringLiteral("message"), markup}});
        },
        false);
    open();
    type(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"));
    pressLogin();
    auto *message = find<QLabel>(QStringLiteral("loginErrorMessage"));
    ASSERT_TRUE(waitUntil([&] { return message->isVisible(); }));
    EXPECT_EQ(message->text(), markup);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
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
    EXPECT_TRUE(find<QFrame>(QStringLiteral("loginErrorBox"))
                    ->styleSheet()
                    .contains(QStringLiteral("#FEF2F2"), Qt::CaseInsensitive));
    EXPECT_EQ(dashboard(), nullptr);
}

TEST_F(LoginScreenTest, WithoutAKeychainTheDoctorIsToldOnceWhatIsMissing)
{
    keychain->failing = true;
    open();
    auto *notice = inLogin<QFrame>(QStringLiteral("loginKeychainNotice"));
    ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }));
    const QString text = inLogin<QLabel>(QStringLiteral("loginKeychainNoticeText"))->text();
    for (const char *told : {"kept in a file beside them", "only until Orvanta RX closes", "without a connection",
                             "GNOME Keyring or KWallet"})
        EXPECT_TRUE(text.contains(QLatin1String(told))) << told;
    // The footer no longer promises what this computer does not keep.
    EXPECT_TRUE(
        inLogin<QLabel>(QStringLiteral("loginFooterRecords"))->text().contains(QStringLiteral("without a keychain")));

    QTest::mouseClick(inLogin<QPushButton>(QStringLiteral("loginKeychainNoticeDismiss")), Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible());
    // Told once: the next login screen keeps quiet, its footer stays honest.
    open();
    ASSERT_TRUE(
        waitUntil([&] { return inLogin<QLabel>(QStringLiteral("loginFooterRecords"))->text().contains("without"); }));
    EXPECT_FALSE(inLogin<QFrame>(QStringLiteral("loginKeychainNotice"))->isVisible());

    // A keychain that answers again: nothing to tell, and a later loss is told afresh.
    keychain->failing = false;
    open();
    ASSERT_TRUE(waitUntil([&] { return !Preferences::instance().containsKey(KeychainNotice::kDismissedKey); }));
    EXPECT_FALSE(inLogin<QFrame>(QStringLiteral("loginKeychainNotice"))->isVisible());
    EXPECT_EQ(inLogin<QLabel>(QStringLiteral("loginFooterRecords"))->text(),
              QStringLiteral("Your patients' records stay encrypted on this computer."));
}

TEST_F(LoginScreenTest, CustomPictureIsUsedWhileItsFileExists)
{
    const QString picked = dir.file(QStringLiteral("picked.png"));
    QImage(8, 8, QImage::Format_RGB32).save(picked);
    ASSERT_TRUE(run(loginImages.saveCustomImage(picked)));
    const auto stored = run(loginImages.getCustomImagePath());
    ASSERT_TRUE(stored);
    open();
    ASSERT_TRUE(waitUntil([&] { return login->customPicturePath().has_value(); }));
    EXPECT_EQ(*login->customPicturePath(), *stored);

    // The file vanished: the next login screen keeps the default picture.
    ASSERT_TRUE(QFile::remove(*stored));
    QPointer<LoginScreen> second = static_cast<LoginScreen *>(navigation->showLogin(login));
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
    EXPECT_TRUE(find<QFrame>(QStringLiteral("loginErrorBox"))
                    ->styleSheet()
                    .contains(QStringLiteral("#FFF7ED"), Qt::CaseInsensitive));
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
    auto token = run(api.getToken());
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

TEST_F(LoginScreenTest, ALoginScreenClosedWhileTheTokenIsSavedStillSignsTheDoctorIn)
{
    open();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("loginQrButton")), Qt::LeftButton);
    auto *dialog = visible<QrLoginDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->view() == QrLoginDialog::View::code; }));
    keychain->delayMs = 300; // the token is being written while the screen goes
    ASSERT_TRUE(confirmQrLogin(backend, backend.state<FakeQrLoginState>().lastQrToken));
    ASSERT_TRUE(waitUntil([&] { return LogCapture::text().contains(QStringLiteral("saving the sign-in token")); }));
    delete login.data();
    ASSERT_TRUE(waitUntil([&] { return auth->user() != nullptr; }));
    processEvents();
    EXPECT_EQ(dashboard(), nullptr); // nobody left to navigate
    // The sign-in's remaining steps (credential cache, set-up) finish before this test's services go.
    keychain->delayMs = 0;
    ASSERT_TRUE(waitUntil([&] { return setups > 0; }));
    processEvents();
}

TEST_F(LoginScreenTest, SignInDialogsStayCentredOverTheWindowWhenTheirViewChanges)
{
    backend.state<FakeDeviceAuthState>().interval = 1;
    // Slow answers: each dialog is on screen in its first view before it changes to the next.
    backend.failNext("POST", QStringLiteral("/api/device/authorize"), FakeFailure::delayed(300));
    backend.failNext("POST", QStringLiteral("/api/mobile/auth/qr/generate"), FakeFailure::delayed(300));
    open();
    host.move(40, 30);
    const auto webReady
        = [](AuthDialog *d) { return static_cast<WebLoginDialog *>(d)->view() == WebLoginDialog::View::waiting; };
    const auto qrReady
        = [](AuthDialog *d) { return static_cast<QrLoginDialog *>(d)->view() == QrLoginDialog::View::code; };
    const QList<QPair<QString, std::function<bool(AuthDialog *)>>> cases{{QStringLiteral("loginWebButton"), webReady},
                                                                         {QStringLiteral("loginQrButton"), qrReady}};
    for (const auto &[button, ready] : cases) {
        SCOPED_TRACE(button.toStdString());
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
        AuthDialog *dialog = visible<AuthDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(waitUntil([&] { return ready(dialog); }));
        processEvents();
        const QPoint offset = dialog->frameGeometry().center() - host.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
        dialog->reject();
        processEvents();
        QTest::qWait(100); // the cancel of the browser sign-in reaches the backend
    }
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
    EXPECT_FALSE(run(api.getToken()));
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
