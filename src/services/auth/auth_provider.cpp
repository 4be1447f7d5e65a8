#include "services/auth/auth_provider.h"

#include "services/auth/offline_auth_service.h"

namespace orvanta {

AuthProvider::AuthProvider(QObject *parent) : AuthProvider(Hooks{}, parent) {}
AuthProvider::AuthProvider(Hooks hooks, QObject *parent)
    : QObject(parent), _hooks(std::move(hooks)), _offline(std::make_unique<OfflineAuthService>())
{
}
AuthProvider::~AuthProvider() = default;

QCoro::Task<bool> AuthProvider::initialize() { co_return false; }
QCoro::Task<bool> AuthProvider::login(QString, QString) { co_return false; }
QCoro::Task<void> AuthProvider::setUserFromLoginResult(QJsonObject) { co_return; }
QCoro::Task<PendingUploads> AuthProvider::pendingUploads() { co_return PendingUploads{}; }
QCoro::Task<void> AuthProvider::logout(UnsyncedWork) { co_return; }
void AuthProvider::resetLoginUiState() {}
void AuthProvider::registerTokenExpiryCallback() {}
void AuthProvider::registerRefresh(const QString &, RefreshKind, Operation) {}
void AuthProvider::resetRefreshesForTesting() {}
QCoro::Task<void> AuthProvider::_finalizeAuthenticatedSession(QString, bool) { co_return; }
QCoro::Task<bool> AuthProvider::_restoreOfflineSession() { co_return false; }

} // namespace orvanta
