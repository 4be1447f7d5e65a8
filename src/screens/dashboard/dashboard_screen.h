#pragma once
// The main window of a signed-in doctor: the global app bar across the top, the side rail at
// the left and one content page that DashboardRouter swaps. The shell wires them together,
// redraws when the app bar controller, the signed-in user, the workspace controller or the
// prescription theme changes, starts the doctor's background work (start-up sync, the
// change-notification socket, the update check), opens the user menu and the pages it offers,
// and hands deep links and sign-out to classes of their own. Once shown it draws its app bar,
// rail, toast, user menu and pushed pages at the window's scale (the doctor's zoom times the
// window's fit), restyling at once when either changes, and follows a switch of the theme.
//
// Object names: "dashboardScreen", "dashboardContent" (the page stack), the rail buttons
// "tooltip_" + title and "workspace_rail_" + section key, "dashboardToast",
// "dashboardPushedPage" (a page opened from the user menu) with "dashboardPushedBack".

#include "screens/dashboard/dashboard_menu.h"
#include "screens/dashboard/dashboard_pages.h"
#include "screens/dashboard/dashboard_side_rail.h"
#include "services/sync/sync_poke_service.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace orvanta {

class AppIconRailColumn;
class AuthProvider;
class GlobalAppBarController;
class Preferences;
class PrescriptionThemeProvider;
class PrescriptionWorkspaceController;
class RxToolbarSettingsProvider;
class SyncProvider;
class UpdateProvider;
class ZoomProvider;
class DashboardRouter;
class DashboardSignOut;
class DashboardToast;
class DeepLinkService;
class GlobalAppBar;
class DashboardPushedPage;
class UiScaleWatcher;

// The state holders the shell draws from; none may be null, none is owned.
struct DashboardProviders
{
    GlobalAppBarController *appBar = nullptr;
    RxToolbarSettingsProvider *toolbarSettings = nullptr;
    PrescriptionThemeProvider *theme = nullptr;
    UpdateProvider *updates = nullptr;
    PrescriptionWorkspaceController *workspace = nullptr;
    SyncProvider *sync = nullptr;
    ZoomProvider *zoom = nullptr;
};

class DashboardScreen : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        DashboardProviders providers;
        // Null: no deep link reaches this shell.
        DeepLinkService *deepLinks = nullptr;
        // The user menu's stored switches; null: it shows their defaults and stores nothing.
        Preferences *preferences = nullptr;
        // The sign-in holder: the signed-in user (the shell redraws when it changes) and the
        // sign-out path. The three seams below replace single parts of it when set.
        AuthProvider *auth = nullptr;
        std::function<std::optional<DashboardUser>()> currentUser;
        // Signs out (asking first when work has not been uploaded); true when signed out.
        // Null: AuthNavigation::signOut with `auth`.
        std::function<QCoro::Task<bool>(QWidget *context)> signOut;
        // Puts the login screen where the shell is (the application's AuthNavigation); needed
        // wherever the doctor can sign out.
        std::function<void(QWidget *current)> showLogin;
        // "Sync now" of the sign-out question. Null: a patient delta sync.
        std::function<QCoro::Task<void>()> syncNow;
        DashboardPageFactories pages;
        // The doctor's saved default page among the offered names; null: "Appointment" stays.
        std::function<QCoro::Task<QString>(QStringList offered)> resolveDefaultPage;
        // The patient store's normal form of a loose patient record; null: taken as given.
        std::function<PatientMap(const PatientMap &)> normalizePatient;
        // The AI credit balance for the user menu; none: the menu shows "—".
        std::function<QCoro::Task<std::optional<int>>()> fetchCredits;
        // Opens the change-notification socket for the doctor; needed with background work.
        std::function<void(int doctorId, SyncPokeService::PokeCallback)> startSyncPoke;
        // Null: UpdateProvider::checkForUpdates without forcing.
        std::function<void()> checkForUpdates;
        // Label, icon and accent of a workspace section key; null: the key itself.
        std::function<WorkspaceRailSection(const QString &key)> workspaceSection;
        // Whether a stored prescription template has this name (the app bar's update icon).
        std::function<bool(const QString &)> templateExists;
        // The assets folder the shell's logo and icons are read from.
        QString assets;
        // Off in tests that do not want the start-up sync, socket and update check.
        bool startBackgroundWork = true;
    };

    explicit DashboardScreen(Deps deps, QWidget *parent = nullptr);
    ~DashboardScreen() override;

    // The side-rail entries for a user (none: not staff). Feature switches are read here.
    static QList<DashboardMenuItem> menuItems(const std::optional<DashboardUser> &user);

    DashboardPage page() const;
    // The page's name, as the rail and the app bar show it.
    QString currentPage() const;
    QWidget *contentPage() const;
    GlobalAppBar *appBar() const { return _appBar; }
    AppIconRailColumn *rail() const { return _rail; }
    bool rxHasUnsavedWork() const;
    bool openedFromDeepLink() const;
    // The prescription page's inputs as they stand (callbacks included).
    PrescriptionPageInputs rxInputs() const;
    QString toastText() const;
    // The scale the shell's own controls are drawn at.
    double uiScale() const { return _scale; }

    // Reads the signed-in user again and redraws (connect the sign-in holder's change here).
    void refreshUser();

Q_SIGNALS:
    void pageChanged(DashboardPage page);
    // Sign-out has finished, just before the login screen replaces the shell.
    void signedOut();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildLayout();
    void _connectProviders();
    DashboardRouter *_makeRouter();
    std::unique_ptr<DashboardSideRail> _makeSideRail();
    DashboardSignOut *_makeSignOut();
    bool _isStaff() const;
    QCoro::Task<void> _loadDefaultSideRailPage();
    void _initializeSync();
    void _scheduleUpdateCheck();
    QCoro::Task<void> _openGlobalUserMenu();
    void _pushScreen(const QString &title, const QString &which);
    void _rebuild();
    void _showKeyNotice();
    void _buildSidebar();
    void _applyBackground();
    void _applyScale(double scale);

    Deps _deps;
    std::optional<DashboardUser> _user;

    GlobalAppBar *_appBar = nullptr;
    AppIconRailColumn *_rail = nullptr;
    QStackedWidget *_content = nullptr;
    DashboardToast *_toast = nullptr;
    QLabel *_keyNotice = nullptr;
    DashboardRouter *_router = nullptr;
    std::unique_ptr<DashboardSideRail> _sideRail;
    DashboardSignOut *_signOut = nullptr;
    QPointer<DashboardPushedPage> _pushed;
    UiScaleWatcher *_scaleWatcher = nullptr;
    double _scale = 1.0;
    QList<QMetaObject::Connection> _holderConnections;
};

} // namespace orvanta
