// The whole way a doctor goes: the login screen, a sign-in against the local backend, the
// main window with its rail, and sign-out back to the login screen.

#include "ui/auth/auth_ui_fixture.h"

#include "app/shell_providers.h"
#include "screens/auth/login_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "services/sync/online_mode_service.h"
#include "utils/asset_bundle.h"
#include "widgets/dashboard/global_app_bar.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class SignedInFlowTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        AuthUiFixture::SetUp();
        holders = std::make_unique<ShellProviders>(
            ShellProviders::Deps{prefs, doctor, onlineMode, SyncOperations::unavailable(), updateService});
        // The real shell, as the application object builds it after a sign-in.
        dashboardFactory = [this]() -> QWidget * {
            DashboardScreen::Deps deps;
            deps.providers = holders->pointers();
            deps.auth = auth.get();
            deps.showLogin = [this](QWidget *current) { navigation->showLogin(current); };
            deps.assets = test::sourcePath(QStringLiteral("assets"));
            deps.startBackgroundWork = false;
            return new DashboardScreen(std::move(deps));
        };
    }
    void TearDown() override
    {
        AuthUiFixture::TearDown();
        holders.reset();
    }

    DashboardScreen *shell() { return stack()->findChild<DashboardScreen *>(); }
    LoginScreen *loginScreen() { return stack()->findChild<LoginScreen *>(); }

    void signIn(const QString &identifier, const QString &password)
    {
        auto *id = loginScreen()->findChild<QLineEdit *>(QStringLiteral("loginIdentifierField"));
        auto *pw = loginScreen()->findChild<QLineEdit *>(QStringLiteral("loginPasswordField"));
        ASSERT_TRUE(id && pw);
        id->clear();
        pw->clear();
        QTest::keyClicks(id, identifier);
        QTest::keyClicks(pw, password);
        QTest::mouseClick(loginScreen()->findChild<QPushButton *>(QStringLiteral("loginButton")), Qt::LeftButton);
    }

    // From the login screen to the shell by a password sign-in.
    void signInToTheShell()
    {
        auto *placeholder = new QWidget;
        stack()->addWidget(placeholder);
        navigation->showLogin(placeholder);
        ASSERT_TRUE(waitUntil([&] { return loginScreen() != nullptr; }));
        signIn(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"));
        ASSERT_TRUE(waitUntil([&] { return shell() != nullptr && stack()->currentWidget() == shell(); }));
    }

    OnlineModeService onlineMode{prefs};
    std::unique_ptr<ShellProviders> holders;
};

TEST_F(SignedInFlowTest, SignInShowsTheMainWindowAndSignOutReturnsToTheLoginScreen)
{
    auto *placeholder = new QWidget;
    stack()->addWidget(placeholder);
    navigation->showLogin(placeholder);
    ASSERT_TRUE(waitUntil([&] { return loginScreen() != nullptr; }));

    signIn(QStringLiteral("dr.rahman@example.com"), QStringLiteral("correct horse"));
    ASSERT_TRUE(waitUntil([&] { return shell() != nullptr && stack()->currentWidget() == shell(); }));
    EXPECT_TRUE(waitUntil([&] { return loginScreen() == nullptr; }));
    // Timed from the sign-in, not from the process start: the wait at the login screen is the doctor's.
    EXPECT_TRUE(waitUntil([&] {
        return LogCapture::text().contains(
            QRegularExpression(QStringLiteral("main window ready \\d+ ms after sign-in")));
    }));

    // The rail shows the doctor's entries, top to bottom in the menu's order.
    const QList<DashboardMenuItem> items = DashboardScreen::menuItems(DashboardUser::fromUserModel(*auth->user()));
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first().title, QStringLiteral("Prescription"));
    int lastY = -1;
    for (const DashboardMenuItem &item : items) {
        QWidget *button = shell()->findChild<QWidget *>(QStringLiteral("tooltip_") + item.title);
        ASSERT_TRUE(button) << item.title.toStdString();
        const int y = button->mapTo(shell(), QPoint(0, 0)).y();
        EXPECT_GT(y, lastY) << item.title.toStdString();
        lastY = y;
    }

    // Sign-out from the user menu: nothing waits for upload, so it goes ahead, clears the
    // doctor's data and puts the login screen where the main window was.
    QTest::mouseClick(shell()->appBar()->userButton(), Qt::LeftButton);
    QMenu *menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMenu *>(w); m && m->objectName() == QLatin1String("userAppBarMenu") && m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    auto *logout = menu->findChild<QPushButton *>(QStringLiteral("userMenuLogout"));
    ASSERT_TRUE(logout);
    logout->click();
    ASSERT_TRUE(waitUntil([&] { return loginScreen() != nullptr && stack()->currentWidget() == loginScreen(); }));
    EXPECT_TRUE(waitUntil([&] { return shell() == nullptr; }));
    EXPECT_EQ(clears, 1);
    EXPECT_FALSE(auth->isSignedIn());
}

TEST_F(SignedInFlowTest, ARefusedTokenDropsTheDoctorBackToTheLoginScreen)
{
    ASSERT_NO_FATAL_FAILURE(signInToTheShell());
    // As the application object wires it.
    QPointer<DashboardScreen> main = shell();
    QObject::connect(auth.get(), &AuthProvider::sessionExpired, main, [main, this]() { navigation->showLogin(main); });

    // The backend stops accepting the token; the next call of any kind notices.
    backend.setValidToken(QStringLiteral("someone-else"));
    const ApiResponse r = run(api.get(backend.origin() + QStringLiteral("/api/mobile/auth/me")));
    EXPECT_EQ(r.statusCode, 401);
    ASSERT_TRUE(waitUntil([&] { return loginScreen() != nullptr && stack()->currentWidget() == loginScreen(); }));
    EXPECT_FALSE(auth->isSignedIn());
}

} // namespace

// The keychain did not answer at sign-in: the shell says, for as long as he is signed in, that his
// local data is closed, so an empty register is not taken for lost patients.
class KeyTroubleFlowTest : public SignedInFlowTest
{
protected:
    void adjustHooks(AuthProvider::Hooks &h) override
    {
        h.prepareMasterKey = []() -> QCoro::Task<AuthProvider::KeyNotice> {
            co_return AuthProvider::KeyNotice::storesLocked;
        };
    }
};

TEST_F(KeyTroubleFlowTest, TheShellKeepsSayingThatTheLocalDataIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(signInToTheShell());
    auto *notice = shell()->findChild<QLabel *>(QStringLiteral("dashboardKeyNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), AuthProvider::keyNoticeText(AuthProvider::KeyNotice::storesLocked));
    shell()->refreshUser(); // a later change of the holder keeps it
    EXPECT_TRUE(notice->isVisible());
}
