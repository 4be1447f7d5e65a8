#pragma once
// The drop-down under the app bar's user button: who is signed in, the AI credit balance, the
// interface zoom, online mode, the outdoor/indoor prescription form, monochrome examination,
// and the profile, print configuration, settings and sign-out entries. It keeps nothing of its
// own: every opening reads the state holders and the given preferences again, and draws in
// the window's theme at the window's scale.
//
// Object names: the menu "userAppBarMenu"; rows "userMenuHeader", "userMenuName",
// "userMenuEmail", "userMenuCredits", "userMenuCreditsValue", "userMenuZoomOut",
// "userMenuZoomValue", "userMenuZoomIn", "userMenuOnlineSwitch", "userMenuIndoorSwitch",
// "userMenuMonochromeSwitch", "userMenuSpeciality", "userMenuVersion"; the entries that close
// the menu with a result are each a QAction and the button row it shows, both named
// "userMenuProfile", "userMenuPrintConfig", "userMenuSettings" or "userMenuLogout".

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace orvanta {

class GlobalAppBarController;
class Preferences;
class ZoomProvider;

class UserAppBarMenu
{
public:
    UserAppBarMenu() = delete;

    struct User
    {
        QString name;
        QString email;
        QString specialization;
    };

    struct Context
    {
        QPointer<QWidget> window;
        QPointer<QWidget> anchor; // the user button; none: near the window's top-right corner
        QPointer<GlobalAppBarController> controller;
        QPointer<ZoomProvider> zoom;
        std::function<QCoro::Task<void>()> logout;
        std::optional<User> user;
        // The AI credit balance ("total_available"); none when it cannot be had.
        std::function<QCoro::Task<std::optional<int>>()> fetchCredits;
        // Opens a page over the dashboard: title and result ("profile", "print_config", "settings").
        std::function<void(const QString &title, const QString &result)> pushScreen;
        // Where the online choice, the prescription form and monochrome examination are
        // stored; none: the switches show their defaults and store nothing.
        Preferences *preferences = nullptr;
        // The scale the window is drawn at (the doctor's zoom times the window's fit).
        double scale = 1.0;
    };

    static constexpr int kWidth = 228;
    static constexpr const char *kPrescriptionTypeKey = "selected_prescription_type";
    static constexpr const char *kMonochromeKey = "examination_monochrome_mode";

    // Completes when the menu has closed and the chosen action has finished; the chosen
    // result ("profile", "print_config", "settings", "logout"), or none.
    static QCoro::Task<std::optional<QString>> show(Context context);

    // The menu of `context` built and popped up without waiting (show uses it; tests too).
    static QMenu *open(const Context &context, std::optional<int> credits, const QString &version);
    // Top-left corner of a menu `width` wide for the anchor (or its absence) in the window.
    static QPoint position(const QWidget *window, const QWidget *anchor, int width = kWidth);
};

} // namespace orvanta
