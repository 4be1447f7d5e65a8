#pragma once
// Sign-out from the main window: signs the doctor out (the sign-out question first, when work
// waits for upload) and, when that went ahead and the shell still exists, puts the login
// screen where the shell is. A cancelled or refused sign-out leaves everything as it was.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace orvanta {

class AuthProvider;
class SyncProvider;

class DashboardSignOut : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        // Signs out through AuthNavigation when the seams below are not set.
        AuthProvider *auth = nullptr;
        // Signs out; true when signed out. Null: AuthNavigation::signOut with `auth`.
        std::function<QCoro::Task<bool>(QWidget *context)> signOut;
        // Puts the login screen where the shell is (the application's AuthNavigation).
        std::function<void(QWidget *current)> showLogin;
        // "Sync now" of the sign-out question. Null: a patient delta sync through `sync`.
        std::function<QCoro::Task<void>()> syncNow;
        SyncProvider *sync = nullptr;
    };

    // `shell` is the question's parent and what the login screen replaces; it owns this.
    DashboardSignOut(Deps deps, QWidget *shell);

    QCoro::Task<void> run();

Q_SIGNALS:
    // Signed out, just before the login screen replaces the shell.
    void signedOut();

private:
    QCoro::Task<bool> _signOut();

    Deps _deps;
    QPointer<QWidget> _shell;
};

} // namespace orvanta
