#pragma once
// How the splash, login and dashboard screens replace one another in the main window's stacked
// content. The application object makes one and keeps it as long as any of these screens:
//     AuthNavigation navigation({.splash = ..., .login = ..., .dashboard = factory, .sessionRestored = hook});
//     navigation.showSplash(window->content());
// The dashboard, at sign-out:
//     if (co_await AuthNavigation::signOut(auth, dashboard, syncNow))
//         navigation.showLogin(dashboard);

#include "screens/auth/login_screen.h"
#include "screens/auth/splash_screen.h"

#include <QCoro/QCoroTask>

#include <functional>

class QStackedWidget;
class QWidget;

namespace orvanta {

class AuthProvider;

class AuthNavigation
{
public:
    using ScreenFactory = std::function<QWidget *()>;

    struct Deps
    {
        SplashScreen::Deps splash;
        LoginScreen::Deps login;
        // What every successful sign-in opens. Null: a plain placeholder page
        // ("dashboardPlaceholder") stands in.
        ScreenFactory dashboard;
        // Runs, without waiting, after the splash screen opened the dashboard for a restored
        // session (the tab-order sync); may be null.
        std::function<void()> sessionRestored;
    };

    explicit AuthNavigation(Deps deps);
    AuthNavigation(const AuthNavigation &) = delete;
    AuthNavigation &operator=(const AuthNavigation &) = delete;

    // Puts a new splash screen into `content` and shows it.
    QWidget *showSplash(QStackedWidget *content);
    // Replaces `current` with a new login screen.
    QWidget *showLogin(QWidget *current);
    // Replaces `current` with the dashboard.
    QWidget *showDashboard(QWidget *current);

    // Puts `next` where `current` was (a page of a stacked widget, a widget of a layout, or a
    // child of the same parent) and deletes `current` later, so "back" never returns to it.
    static void replaceScreen(QWidget *current, QWidget *next);

    // Signs the doctor out. With work still waiting to upload the sign-out dialog asks first
    // (sync now with `syncNow`, keep it, or discard it); true when signed out, false when the
    // doctor cancelled. `context` is the screen the dialog opens over.
    static QCoro::Task<bool> signOut(AuthProvider &auth, QWidget *context, std::function<QCoro::Task<void>()> syncNow);

private:
    QWidget *createDashboard();

    Deps _deps;
};

} // namespace orvanta
