#pragma once
// How the splash, login and dashboard screens replace one another in the main window's stacked
// content, and the hooks through which the application plugs in what these screens do not own.
//
// The application object, at start:
//     AuthNavigation::setDashboardFactory([] { return new DashboardScreen; });
//     AuthNavigation::setSessionRestoredHook([] { /* tab-order sync */ });
//     AuthNavigation::showSplash(window->content(), *holder<AuthProvider>());
// The dashboard, at sign-out:
//     if (co_await AuthNavigation::signOut(auth, dashboard, syncNow))
//         AuthNavigation::showLogin(dashboard, auth);

#include <QCoro/QCoroTask>

#include <functional>

class QStackedWidget;
class QWidget;

namespace orvanta {

class AuthProvider;

class AuthNavigation
{
public:
    AuthNavigation() = delete;

    using ScreenFactory = std::function<QWidget *()>;
    // What every successful sign-in opens. Without one a plain placeholder page
    // ("dashboardPlaceholder") stands in.
    static void setDashboardFactory(ScreenFactory factory);
    static QWidget *createDashboard();

    // Runs, without waiting, after the splash screen opened the dashboard for a restored
    // session (the tab-order sync).
    static void setSessionRestoredHook(std::function<void()> hook);
    static void runSessionRestoredHook();

    // Puts a new splash screen into `content` and shows it.
    static QWidget *showSplash(QStackedWidget *content, AuthProvider &auth);
    // Replaces `current` with a new login screen.
    static QWidget *showLogin(QWidget *current, AuthProvider &auth);
    // Replaces `current` with the dashboard.
    static QWidget *showDashboard(QWidget *current);

    // Puts `next` where `current` was (a page of a stacked widget, a widget of a layout, or a
    // child of the same parent) and deletes `current` later, so "back" never returns to it.
    static void replaceScreen(QWidget *current, QWidget *next);

    // Signs the doctor out. With work still waiting to upload the sign-out dialog asks first
    // (sync now with `syncNow`, keep it, or discard it); true when signed out, false when the
    // doctor cancelled. `context` is the screen the dialog opens over.
    static QCoro::Task<bool> signOut(AuthProvider &auth, QWidget *context, std::function<QCoro::Task<void>()> syncNow);
};

} // namespace orvanta
