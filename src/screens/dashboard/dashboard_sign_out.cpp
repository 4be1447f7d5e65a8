#include "screens/dashboard/dashboard_sign_out.h"

#include "providers/sync_provider.h"
#include "screens/auth/auth_navigation.h"
#include "services/auth/auth_provider.h"

#include <QDebug>
#include <QWidget>

namespace orvanta {

DashboardSignOut::DashboardSignOut(Deps deps, QWidget *shell) : QObject(shell), _deps(std::move(deps)), _shell(shell)
{
    if (!_deps.syncNow) {
        QPointer<SyncProvider> sync = _deps.sync;
        _deps.syncNow = [sync]() -> QCoro::Task<void> {
            if (sync)
                return sync->triggerDeltaSync();
            return []() -> QCoro::Task<void> { co_return; }();
        };
    }
}

QCoro::Task<bool> DashboardSignOut::_signOut()
{
    if (_deps.signOut)
        return _deps.signOut(_shell);
    if (_deps.auth)
        return AuthNavigation::signOut(*_deps.auth, _shell, _deps.syncNow);
    return []() -> QCoro::Task<bool> { co_return false; }();
}

QCoro::Task<void> DashboardSignOut::run()
{
    QPointer<DashboardSignOut> self(this);
    bool signedOutNow = false;
    try {
        auto signingOut = _signOut();
        signedOutNow = co_await signingOut;
    } catch (const std::exception &e) {
        qWarning().noquote() << "DashboardSignOut.run: sign-out failed:" << QString::fromUtf8(e.what());
    }
    // Cancelled (work left to upload) or refused: the doctor stays where he was.
    if (!self || !_shell || !signedOutNow)
        co_return;
    Q_EMIT signedOut();
    if (!self || !_shell)
        co_return;
    Q_ASSERT_X(_deps.showLogin, "DashboardSignOut", "a signed-out shell gives way to the login screen");
    if (_deps.showLogin)
        _deps.showLogin(_shell);
}

} // namespace orvanta
