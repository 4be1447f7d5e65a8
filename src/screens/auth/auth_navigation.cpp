#include "screens/auth/auth_navigation.h"

#include "screens/auth/first_paint_watch.h"
#include "screens/auth/sign_out_dialog.h"
#include "services/auth/auth_provider.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QStackedWidget>

namespace orvanta {

AuthNavigation::AuthNavigation(Deps deps) : _deps(std::move(deps)) {}

QWidget *AuthNavigation::createDashboard()
{
    if (_deps.dashboard)
        if (QWidget *dashboard = _deps.dashboard())
            return dashboard;
    auto *placeholder = new QLabel(QStringLiteral("Signed in"));
    placeholder->setObjectName(QStringLiteral("dashboardPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    return placeholder;
}

QWidget *AuthNavigation::showSplash(QStackedWidget *content)
{
    auto *splash = new SplashScreen(_deps.splash, content);
    // The navigation outlives the screens it shows.
    QObject::connect(splash, &SplashScreen::finished, splash, [this, splash](bool signedIn) {
        if (!signedIn) {
            showLogin(splash);
            return;
        }
        showDashboard(splash);
        if (_deps.sessionRestored)
            _deps.sessionRestored();
    });
    content->addWidget(splash);
    content->setCurrentWidget(splash);
    return splash;
}

QWidget *AuthNavigation::showLogin(QWidget *current)
{
    auto *login = new LoginScreen(_deps.login);
    QObject::connect(login, &LoginScreen::signedIn, login, [this, login] { showDashboard(login); });
    replaceScreen(current, login);
    return login;
}

QWidget *AuthNavigation::showDashboard(QWidget *current)
{
    // From the end of the sign-in (or the restore) to the drawn main window; the time spent
    // at the login screen before it is not the program's.
    QElapsedTimer sinceSignIn;
    sinceSignIn.start();
    QWidget *dashboard = createDashboard();
    replaceScreen(current, dashboard);
    authui::onFirstPaint(dashboard, [sinceSignIn] {
        qInfo().noquote() << QStringLiteral("AuthNavigation.showDashboard: main window ready %1 ms after sign-in")
                                 .arg(sinceSignIn.elapsed());
    });
    return dashboard;
}

void AuthNavigation::replaceScreen(QWidget *current, QWidget *next)
{
    Q_ASSERT(current && next);
    QWidget *parent = current->parentWidget();
    if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
        stack->addWidget(next);
        stack->setCurrentWidget(next);
        stack->removeWidget(current);
    } else if (parent && parent->layout() && parent->layout()->indexOf(current) >= 0) {
        delete parent->layout()->replaceWidget(current, next);
        next->show();
    } else {
        // A top-level screen: the next one takes its place as a window.
        next->setParent(parent, current->windowFlags());
        next->setGeometry(current->geometry());
        next->show();
    }
    current->hide();
    // Later, not now: the caller is usually running inside `current`.
    current->deleteLater();
}

QCoro::Task<bool> AuthNavigation::signOut(AuthProvider &authRef, QWidget *context,
                                          std::function<QCoro::Task<void>()> syncNow)
{
    // The provider lives as long as the application; the screen may not.
    AuthProvider *auth = &authRef;
    QPointer<QWidget> screen(context);
    auto count = auth->pendingUploads();
    const PendingUploads pending = co_await count;

    UnsyncedWork unsynced = UnsyncedWork::Keep;
    if (pending.any() && screen) {
        auto *dialog = new SignOutDialog(pending, std::move(syncNow), [auth] { return auth->pendingUploads(); }, screen);
        QPointer<SignOutDialog> guard(dialog);
        auto wait = AuthDialog::openAndWait(dialog);
        const bool alive = co_await wait;
        SignOutDialog::Choice choice = SignOutDialog::Choice::cancel;
        if (alive) {
            choice = guard->choice();
            guard->deleteLater();
        }
        if (choice == SignOutDialog::Choice::cancel)
            co_return false;
        unsynced = choice == SignOutDialog::Choice::discard ? UnsyncedWork::Discard : UnsyncedWork::Keep;
    }
    qInfo() << "AuthNavigation.signOut: signing out," << (unsynced == UnsyncedWork::Discard ? "discarding" : "keeping")
            << "unsynced work";
    try {
        auto logout = auth->logout(unsynced);
        co_await logout;
    } catch (const std::exception &e) {
        qWarning() << "AuthNavigation.signOut: sign-out failed:" << e.what();
    }
    co_return !auth->isSignedIn();
}

} // namespace orvanta
