// Pictures of the sign-in screens and dialogs in both themes, for a look by eye:
// "<build>/tests/screenshots/auth_*.png". The checks pin what the eye found wrong before: a
// dark theme that left the form, the card and the dialogs white.

#include "auth_ui_fixture.h"

#include "screens/auth/auth_look.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/max_sessions_dialog.h"
#include "screens/auth/qr_login_dialog.h"
#include "screens/auth/sign_out_dialog.h"
#include "screens/auth/web_login_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class AuthScreenshotTest : public AuthUiFixture
{
protected:
    void SetUp() override
    {
        AuthUiFixture::SetUp();
        app = qobject_cast<QApplication *>(QCoreApplication::instance());
        palette = app->palette();
        styleSheet = app->styleSheet();
        font = app->font();
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        AuthUiFixture::TearDown();
        app->setStyleSheet(styleSheet);
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }
    // As the program does it: the whole application takes the theme.
    void useTheme(Brightness b)
    {
        applyAppTheme(*app, buildAppTheme(b));
        applyAppTheme(&host, buildAppTheme(b));
        tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
    }
    void save(QWidget *w, const QString &name)
    {
        EXPECT_TRUE(w->grab().save(folder + "/auth_" + name + "_" + tag + ".png"));
    }
    static QRgb at(QWidget *w, QPoint p) { return w->grab().toImage().pixelColor(p).rgb(); }
    template<typename T> T *opened(AuthDialog *dialog, std::shared_ptr<std::optional<std::optional<QJsonObject>>> *keep)
    {
        *keep = std::make_shared<std::optional<std::optional<QJsonObject>>>();
        collect(AuthDialog::run(dialog), *keep);
        return static_cast<T *>(dialog);
    }
    static QCoro::Task<void> collect(QCoro::Task<std::optional<QJsonObject>> task,
                                     std::shared_ptr<std::optional<std::optional<QJsonObject>>> out)
    {
        auto r = co_await task;
        *out = r;
    }

    QApplication *app = nullptr;
    QPalette palette;
    QString styleSheet;
    QFont font;
    QString folder;
    QString tag;
};

TEST_F(AuthScreenshotTest, SignInScreensAndDialogsInLightAndDarkTheme)
{
    backend.state<FakeDeviceAuthState>().interval = 1;
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(b == Brightness::dark ? "dark" : "light");
        useTheme(b);
        const authui::AuthLook &look = b == Brightness::dark ? authui::AuthLook::dark() : authui::AuthLook::light();

        // The login screen, resting and with the backend's refusal.
        auto *placeholder = new QWidget;
        stack()->addWidget(placeholder);
        QPointer<LoginScreen> login = static_cast<LoginScreen *>(navigation->showLogin(placeholder));
        stack()->resize(1280, 800);
        processEvents();
        save(login, QStringLiteral("login"));
        EXPECT_EQ(at(login, QPoint(login->width() - 12, 12)), look.page.rgb());
        auto *card = login->findChild<QFrame *>(QStringLiteral("loginCard"));
        EXPECT_EQ(at(card, QPoint(card->width() / 2, 12)), look.card.rgb());
        auto *id = login->findChild<QLineEdit *>(QStringLiteral("loginIdentifierField"));
        EXPECT_EQ(at(id, QPoint(id->width() / 2, 4)), look.field.rgb());
        QTest::keyClicks(id, QStringLiteral("dr.rahman@example.com"));
        QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("loginPasswordField")), QStringLiteral("wrong"));
        QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("loginButton")), Qt::LeftButton);
        auto *box = login->findChild<QFrame *>(QStringLiteral("loginErrorBox"));
        ASSERT_TRUE(waitUntil([&] { return box->isVisible(); }));
        processEvents();
        save(login, QStringLiteral("login_error"));
        EXPECT_EQ(at(box, QPoint(box->width() / 2, 3)), look.errorBg.rgb());

        // QR sign-in with its code.
        std::shared_ptr<std::optional<std::optional<QJsonObject>>> result;
        auto *qr = opened<QrLoginDialog>(new QrLoginDialog(qrTiming(), login), &result);
        ASSERT_TRUE(waitUntil([&] { return qr->view() == QrLoginDialog::View::code; }));
        processEvents();
        save(qr, QStringLiteral("qr_dialog"));
        EXPECT_EQ(at(qr, QPoint(6, qr->height() / 2)), look.card.rgb());
        qr->reject();
        processEvents();

        // Browser sign-in: waiting, and without a browser on the machine.
        for (bool opens : {true, false}) {
            browserOpens = opens;
            auto *web = opened<WebLoginDialog>(new WebLoginDialog(webDeps(), login), &result);
            ASSERT_TRUE(waitUntil([&] {
                return web->view() == WebLoginDialog::View::waiting
                    && web->findChild<QLabel *>(QStringLiteral("webLoginUserCode"))->text() != QStringLiteral("----")
                    && web->findChild<QWidget *>(QStringLiteral("webLoginAddressBox"))->isVisible() == !opens;
            }));
            processEvents();
            save(web, opens ? QStringLiteral("web_dialog") : QStringLiteral("web_dialog_no_browser"));
            EXPECT_EQ(at(web, QPoint(6, web->height() / 2)), look.card.rgb());
            web->reject();
            QTest::qWait(100); // the cancel reaches the backend
        }

        // Too many sessions, one ticked; the sign-out question.
        const QJsonArray sessions{QJsonObject{{"id", 7}, {"device", "Clinic PC (Chrome)"}, {"last_used", "5m ago"}},
                                  QJsonObject{{"id", 8}, {"device", "iPhone"}, {"last_used", "2d ago"}}};
        auto *max = opened<MaxSessionsDialog>(
            new MaxSessionsDialog(sessionService, sessions, "dr.rahman@example.com", "pw", login), &result);
        ASSERT_TRUE(waitUntil([&] { return max->isVisible(); }));
        max->findChild<QCheckBox *>(QStringLiteral("maxSessionCheck_7"))->click();
        processEvents();
        save(max, QStringLiteral("max_sessions_dialog"));
        EXPECT_EQ(at(max, QPoint(6, max->height() / 2)), look.card.rgb());
        max->reject();

        PendingUploads waiting;
        waiting.prescriptions = 2;
        waiting.patients = 1;
        auto *signOut = new SignOutDialog(waiting, {}, {}, login);
        signOut->open();
        processEvents();
        save(signOut, QStringLiteral("sign_out_dialog"));
        EXPECT_EQ(at(signOut, QPoint(6, signOut->height() / 2)), look.card.rgb());
        signOut->reject();
        delete signOut;

        // The one-time word about a missing keychain, on a fresh login screen.
        run(auth->logout());
        keychain->failing = true;
        QPointer<LoginScreen> bare = static_cast<LoginScreen *>(navigation->showLogin(login));
        auto *notice = bare->findChild<QWidget *>(QStringLiteral("loginKeychainNotice"));
        ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }));
        processEvents();
        save(bare, QStringLiteral("login_no_keychain"));
        keychain->failing = false;
        delete bare.data();
        processEvents();
    }
}

} // namespace
