#pragma once
// The main window of a signed-in doctor: the global app bar across the top, the side rail at
// the left and one content page that the shell swaps by page name. Pages reach one another
// only through the callbacks the shell hands them when it builds them. The shell also starts
// the doctor's background work (start-up sync, the change-notification socket, the update
// check), receives deep links, and signs out.
//
// Leaving the prescription page while it holds unsaved work asks first (cancel, save, leave);
// so does a deep link that would replace it. A deep link always opens a fresh workspace for
// the patient it names.
//
// Page names: "Prescription", "Patients", "Patient Detail", "Appointment", "Appointment
// Detail", "Drug Formulary", "Meal Planning", "Settings", and behind switches "Research Lab",
// "Mail", "Knowledge Hub".
//
// Object names: "dashboardScreen", "dashboardContent" (the page stack), the rail buttons
// "tooltip_" + title and "workspace_rail_" + section key, "dashboardToast",
// "dashboardPushedPage" (a page opened from the user menu) with "dashboardPushedBack".

#include "models/patient/deep_link_patient_data.h"
#include "screens/dashboard/dashboard_pages.h"
#include "services/sync/sync_poke_service.h"
#include "theme/app_section.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace orvanta {

class AppIconRailButton;
class AuthProvider;
class UserModel;
class AppIconRailColumn;
class AppStateHolders;
class DeepLinkService;
class GlobalAppBar;

// What the shell needs of the signed-in user.
struct DashboardUser
{
    int id = 0;
    QString name;
    QString email;
    QString specialization;
    // The user's staff flag, or a role of receptionist, nurse, assistant or manager.
    bool isDoctorStaff = false;

    static DashboardUser fromUserModel(const UserModel &user);
};

// One side-rail entry: a title with a glyph, an asset icon or a short text, and an accent.
struct DashboardMenuItem
{
    QString title;
    QString icon;       // Material Icons glyph
    QString assetIcon;  // "assets/icons/x.svg"
    QString customIcon; // none of the built-in entries sets it
    AppSection section;
};

// Label, glyph and accent colour of one workspace section on the rail.
struct WorkspaceRailSection
{
    QString label;
    QString icon;
    QColor accent;
};

class DashboardScreen : public QWidget
{
    Q_OBJECT
public:
    struct Deps
    {
        // The state holders (app bar, workspace controller, theme, sync, update, zoom, ...).
        AppStateHolders *holders = nullptr;
        // Null: the process-wide service.
        DeepLinkService *deepLinks = nullptr;
        // The sign-in holder: the signed-in user (the shell redraws when it changes) and the
        // sign-out path. The three seams below replace single parts of it when set.
        AuthProvider *auth = nullptr;
        std::function<std::optional<DashboardUser>()> currentUser;
        // Signs out (asking first when work has not been uploaded); true when signed out.
        // Null: AuthNavigation::signOut with `auth`.
        std::function<QCoro::Task<bool>(QWidget *context)> signOut;
        // Puts the login screen where the shell is. Null: AuthNavigation::showLogin.
        std::function<void(QWidget *current)> showLogin;
        // "Sync now" of the sign-out question. Null: a patient delta sync.
        std::function<QCoro::Task<void>()> syncNow;
        DashboardPageFactories pages;
        // The AI credit balance for the user menu; none: the menu shows "—".
        std::function<QCoro::Task<std::optional<int>>()> fetchCredits;
        // Null: SyncPokeService::instance().start.
        std::function<void(int doctorId, SyncPokeService::PokeCallback)> startSyncPoke;
        // Null: UpdateProvider::checkForUpdates without forcing.
        std::function<void()> checkForUpdates;
        // Label, icon and accent of a workspace section key; null: the key itself.
        std::function<WorkspaceRailSection(const QString &key)> workspaceSection;
        // Whether a stored prescription template has this name (the app bar's update icon).
        std::function<bool(const QString &)> templateExists;
        // Off in tests that do not want the start-up sync, socket and update check.
        bool startBackgroundWork = true;
    };

    explicit DashboardScreen(Deps deps, QWidget *parent = nullptr);
    ~DashboardScreen() override;

    // The side-rail entries for a user (none: not staff). Feature switches are read here.
    static QList<DashboardMenuItem> menuItems(const std::optional<DashboardUser> &user);

    QString currentPage() const { return _currentPage; }
    QWidget *contentPage() const { return _page; }
    GlobalAppBar *appBar() const { return _appBar; }
    AppIconRailColumn *rail() const { return _rail; }
    bool rxHasUnsavedWork() const { return _rxHasUnsavedWork; }
    bool openedFromDeepLink() const { return _openedFromDeepLink; }
    // The prescription page's inputs as they stand (callbacks included).
    PrescriptionPageInputs rxInputs() const;
    QString toastText() const;

    // Reads the signed-in user again and redraws (connect the sign-in holder's change here).
    void refreshUser();

Q_SIGNALS:
    void pageChanged(const QString &page);
    // Sign-out has finished, just before the login screen replaces the shell.
    void signedOut();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<DashboardMenuItem> _getMenuItems() const;
    bool _isStaff() const;
    QCoro::Task<void> _handleMenuNavigation(QString title);
    QCoro::Task<bool> _confirmLeaveWorkspace();
    void _navigateToCreateRx(const CreateRxRequest &request);
    void _openPrescriptionFromMap(const PatientMap &map, bool readDisplayId);
    void _openFollowUpInShell(const PatientMap &map);
    void _viewPatientDetail(const PatientMap &map);
    void _viewPatientDetailFromAppointment(const PatientMap &map);
    void _backToPatientList();
    void _viewAppointmentDetail(const Appointment &appointment);
    void _backToAppointmentList();
    void _addFormularyMedicine(const Medicine &medicine);
    void _handleDeepLink(const DeepLinkPatientData &data);
    QCoro::Task<void> _applyDeepLink(DeepLinkPatientData data);
    QCoro::Task<void> _handleLogout();
    QCoro::Task<void> _loadDefaultSideRailPage();
    QCoro::Task<void> _openGlobalUserMenu();
    void _setupDeepLinkHandler();
    void _initializeSync();
    void _scheduleUpdateCheck();
    void _pushScreen(const QString &title, const QString &which);

    void _rebuild();
    void _buildSidebar();
    void _showContent();
    QString _pageToken() const;
    QWidget *_getContentWidget();
    PrescriptionWorkspaceAccess *_workspace() const;
    void _flushPendingFormulary();
    void _showToast(const QString &text, const QColor &color, const QString &icon, int ms);

    Deps _deps;
    std::optional<DashboardUser> _user;

    QString _currentPage = QStringLiteral("Appointment");
    QString _rxPatientId;
    QString _rxPatientName;
    QString _rxPatientAge;
    QString _rxPatientGender;
    std::optional<QString> _rxPatientPhone;
    std::optional<QString> _rxPatientBloodGroup;
    std::optional<QString> _rxPatientAddress;
    std::shared_ptr<SavedPrescription> _rxSavedPrescription;
    std::optional<QString> _rxSourcePrescriptionId;
    std::optional<Appointment> _rxSourceAppointment;
    int _rxWorkspaceKey = 0;
    bool _rxHasUnsavedWork = false;
    QList<Medicine> _pendingFormularyMedicines;
    std::optional<PatientMap> _selectedPatient;
    int _selectedPatientSerial = 0;
    QString _patientDetailReturnPage = QStringLiteral("Patients");
    std::optional<Appointment> _selectedAppointment;
    int _selectedAppointmentSerial = 0;
    bool _openedFromDeepLink = false;
    bool _navigating = false;

    GlobalAppBar *_appBar = nullptr;
    AppIconRailColumn *_rail = nullptr;
    QStringList _railNames;
    QStackedWidget *_content = nullptr;
    QPointer<QWidget> _page;
    QString _pageTokenShown;
    QLabel *_toast = nullptr;
    QTimer _toastTimer;
    QPointer<QWidget> _pushed;
};

} // namespace orvanta
