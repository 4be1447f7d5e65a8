#pragma once
// The application-wide sign-in state: the signed-in doctor, a busy flag, the last sign-in
// error and the session counts the backend reported. It runs every sign-in flow: session
// restore at start (initialize), password sign-in with an offline fall-back (login),
// adopting a finished QR / browser / max-sessions result (setUserFromLoginResult), sign-out
// (logout) and the drop of the doctor when the backend answers 401 on any call.
//
// After every sign-in or restore the per-user set-up runs (per-user boxes and preferences
// follow the doctor), then the background refreshes registered by other areas start.
//
// Sign-out never destroys work silently: pendingUploads() counts what has not reached the
// backend yet, and logout() keeps it on disk (encrypted, in the doctor's own boxes) unless the
// caller asks to discard it. The master key of the encrypted stores is deleted only when no
// doctor's data is left on this machine that still needs it.
//
// A restore at start never undoes a sign-out or a token the backend refused: both set the
// offline cache's sign-out mark, so only a password (online or offline) signs in again.
//
// The REST client only ever holds the signed-in doctor's own token. An offline sign-in or
// restore whose credential has none clears it: the doctor works on his local data and sync
// waits for an online sign-in.
//
// One instance lives as long as the application (the composition root's); event loop thread
// only. initialize and
// login never throw; setUserFromLoginResult and logout pass on failures of their unguarded
// steps (an unreadable user object, a failing per-user set-up).

#include "models/auth/user_model.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class ApiService;
class DoctorSessionHolder;
class OfflineAuthService;

// What has not been uploaded yet when a doctor signs out.
struct PendingUploads
{
    int prescriptions = 0;
    int patients = 0;
    int results = 0;
    // True when a count could not be taken: the work must be treated as unsaved.
    bool unknown = false;

    int total() const { return prescriptions + patients + results; }
    bool any() const { return unknown || total() > 0; }
};

// What sign-out does with work that has not reached the backend.
enum class UnsyncedWork {
    Keep,    // the doctor's boxes stay on disk, encrypted, until he signs in again
    Discard, // the doctor asked to drop it: his local data is cleared as after a clean sign-out
};

class AuthProvider : public QObject
{
    Q_OBJECT
public:
    using Operation = std::function<QCoro::Task<void>()>;

    // What the doctor must be told about his encrypted local data after signing in.
    enum class KeyNotice {
        none,
        storesLocked, // the keychain could not be read: signed in, the local stores stay closed
        keyRegenerated, // a new master key was made over encrypted data: data saved earlier is locked
    };

    // The services sign-in reaches beyond the REST client and the offline cache; every one
    // must be given. The composition root gives the real steps (SignInSteps); tests give
    // their own.
    struct Hooks
    {
        // Obtains the master key before the per-user set-up; says what the doctor must be told.
        std::function<QCoro::Task<KeyNotice>()> prepareMasterKey;
        // Per-user set-up for a user id (set current user, migrate preferences, reopen the
        // prescriptions box, ...; the stores stay closed while the master key is unavailable).
        // Awaited; its failure is a failure of the sign-in flow.
        std::function<QCoro::Task<void>(QString userId)> perUserSetup;
        // Stops the change-notification socket and the sync timers.
        Operation stopSync;
        // Counts of the signed-in doctor's work not yet uploaded.
        std::function<QCoro::Task<PendingUploads>()> countPendingUploads;
        // Clears the signed-in doctor's local data (DatabaseClearService.clearUserDataOnly).
        Operation clearUserData;
        // Sets the current user to none.
        Operation clearCurrentUser;
        // Deletes the master key of the encrypted stores.
        Operation wipeMasterKey;
        // True when per-user data of a doctor other than `userId` is on disk (or of anyone
        // when `userId` is empty).
        std::function<bool(QString userId)> otherDoctorsDataOnDisk;
    };

    struct Deps
    {
        // The signed-in doctor's holder the hooks set and clear.
        const DoctorSessionHolder &doctor;
        // The offline credential cache.
        OfflineAuthService &offline;
        // The REST client whose token the provider sets and clears.
        ApiService &api;
        Hooks hooks;
    };
    // All outlive this.
    explicit AuthProvider(Deps deps, QObject *parent = nullptr);
    ~AuthProvider() override;

    // --- state -------------------------------------------------------------------------
    // The signed-in doctor; null when signed out.
    std::shared_ptr<const UserModel> user() const { return _user; }
    bool isSignedIn() const { return _user != nullptr; }
    bool isLoading() const { return _isLoading; }
    std::optional<QString> errorMessage() const { return _errorMessage; }
    std::optional<QString> errorCode() const { return _errorCode; }
    // After an offline sign-in: whole days since the last online sign-in.
    std::optional<int> daysSinceOnline() const { return _daysSinceOnline; }
    std::optional<int> activeSessions() const { return _activeSessions; }
    std::optional<int> maxSessions() const { return _maxSessions; }
    // The sessions the backend listed with "MAX_SESSIONS_REACHED", as it sent them.
    std::optional<QJsonArray> sessions() const { return _sessions; }
    // Set by every sign-in and restore; none after a sign-out. The main window shows
    // keyNoticeText of it to the doctor.
    KeyNotice keyNotice() const { return _keyNotice; }
    static QString keyNoticeText(KeyNotice notice);

    // --- flows -------------------------------------------------------------------------
    // Session restore at start; true when a doctor was restored. Never throws.
    QCoro::Task<bool> initialize();
    // Password sign-in (identifier already trimmed); true when signed in online or offline.
    // Failures are in errorCode / errorMessage. Never throws.
    QCoro::Task<bool> login(QString identifier, QString password);
    // A finished QR, browser or max-sessions sign-in ("user", optional "token",
    // "active_sessions", "max_sessions"); the caller has stored the token already.
    QCoro::Task<void> setUserFromLoginResult(QJsonObject result);

    // Where the token of a finished sign-in result is.
    enum class ResultToken {
        toStore, // in the result only (QR, browser): stored before the result is adopted
        stored, // stored already by the call that signed in (max sessions)
    };
    // Stores the result's token when asked, then adopts the result (setUserFromLoginResult).
    // None once signed in; else the reason to show the doctor ("No token received" for a
    // result without one). A result that could not be adopted leaves no token behind, so the
    // next start does not restore a session the doctor was told had failed. Never throws.
    QCoro::Task<std::optional<QString>> completeSignIn(QJsonObject result, ResultToken token);

    // The signed-in doctor's work not yet uploaded; zero when nobody is signed in.
    QCoro::Task<PendingUploads> pendingUploads();
    // Signs out: stops sync and the socket, signs out at the backend, clears the doctor's
    // local data unless unsynced work is kept, deletes the master key when nothing on disk
    // still needs it, sets the offline sign-out mark and clears the state.
    QCoro::Task<void> logout(UnsyncedWork unsynced = UnsyncedWork::Keep);

    // Clears a busy flag left by an interrupted sign-in; notifies only when it was set.
    void resetLoginUiState();
    // Hooks the token-expiry callback into the REST client's 401 handling (the constructor
    // does it; the last provider constructed owns the hook).
    void registerTokenExpiryCallback();

    // --- background refreshes that other areas register ------------------------------
    enum class RefreshKind {
        EverySignIn, // catalogues and memories: after every sign-in and restore
        OnlineOnly,  // after an online sign-in only (interaction sync, managed AI status)
        Header,      // online sign-in and online restore (prescription header)
    };
    // Replaces an earlier registration of the name. Operations start without waiting, in
    // registration order; each one's failure is logged and goes no further.
    void registerRefresh(const QString &name, RefreshKind kind, Operation operation);
    // How many of those are still under way (the services they use must outlive them).
    int runningRefreshes() const { return *_runningRefreshes; }

    // Test access to the offline credential cache this provider uses.
    OfflineAuthService &offlineAuth() { return *_offline; }

    QCoro::Task<void> _finalizeAuthenticatedSession(QString userId, bool offline = false);
    QCoro::Task<bool> _restoreOfflineSession();

Q_SIGNALS:
    // Any change of the state above.
    void changed();
    // The signed-in doctor was dropped because the backend refused the token (401): the UI
    // shows the login screen.
    void sessionExpired();
    // A sign-out finished (after changed()).
    void signedOut();

private:
    enum class RefreshMode { OnlineSignIn, OnlineRestore, Offline };
    struct Refresh
    {
        QString name;
        RefreshKind kind;
        Operation operation;
    };

    void onTokenExpired();
    void clearSessionFigures();
    void startRefreshes(RefreshMode mode);
    void setLoading(bool loading);
    QCoro::Task<void> setUpDoctor(QString userId);

    Hooks _hooks;
    const DoctorSessionHolder &_doctor;
    QList<Refresh> _refreshes;
    std::shared_ptr<int> _runningRefreshes = std::make_shared<int>(0);
    OfflineAuthService *_offline;
    ApiService *_api;
    std::shared_ptr<const UserModel> _user;
    bool _isLoading = false;
    std::optional<QString> _errorMessage;
    std::optional<QString> _errorCode;
    std::optional<int> _daysSinceOnline;
    std::optional<int> _activeSessions;
    std::optional<int> _maxSessions;
    std::optional<QJsonArray> _sessions;
    KeyNotice _keyNotice = KeyNotice::none;
    // The backend refused the token in this run: no offline restore until a new sign-in.
    bool _tokenRefused = false;
};

} // namespace orvanta
