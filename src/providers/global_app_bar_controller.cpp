#include "providers/global_app_bar_controller.h"

#include "services/sync/online_mode_service.h"

#include <QTimer>

namespace orvanta {

GlobalAppBarController::GlobalAppBarController(OnlineModeService &onlineMode, QObject *parent)
    : QObject(parent), _online(onlineMode)
{
    // The stored choice is read at start-up and may be changed elsewhere (the workspace's
    // toolbar state): the header's offline chip shows the service's flag, not a stale copy.
    _onlineMode = _online.isOnline();
    connect(&_online, &OnlineModeService::changed, this, [this] {
        const bool online = _online.isOnline();
        if (online == _onlineMode)
            return;
        _onlineMode = online;
        Q_EMIT changed();
    });
}

void GlobalAppBarController::setSearchText(const QString &text)
{
    if (text == _searchText)
        return;
    _searchText = text;
    Q_EMIT searchTextChanged(text);
}

void GlobalAppBarController::registerToolbar(RxToolbarCallbacks callbacks, std::optional<int> creditBalance,
                                             bool onlineMode)
{
    _callbacks = std::move(callbacks);
    _creditBalance = creditBalance;
    _onlineMode = onlineMode;
    _registered = true;
    Q_EMIT changed();
}

bool GlobalAppBarController::clearHeaderFields()
{
    if (!_title && !_shown && !_total && !_localOnly)
        return false;
    _title.reset();
    _shown.reset();
    _total.reset();
    _localOnly = false;
    _syncing = false;
    return true;
}

void GlobalAppBarController::unregister()
{
    _registered = false;
    _callbacks = {};
    setSearchText(QString());
    _creditBalance.reset();
    clearHeaderFields();
    QTimer::singleShot(0, this, [this] { Q_EMIT changed(); });
}

void GlobalAppBarController::updateCredits(std::optional<int> balance)
{
    if (balance == _creditBalance)
        return;
    _creditBalance = balance;
    Q_EMIT changed();
}

void GlobalAppBarController::updateOnlineMode(bool online)
{
    _online.setOnline(online);
    _onlineMode = _online.isOnline();
    Q_EMIT changed();
}

void GlobalAppBarController::setPatientListHeader(int shown, int total, bool localOnly)
{
    _title = localOnly ? QStringLiteral("Local Patients") : QStringLiteral("Patient List");
    _shown = shown;
    _total = total;
    _localOnly = localOnly;
    Q_EMIT changed();
}

void GlobalAppBarController::setPatientListSyncing(bool syncing)
{
    if (syncing == _syncing)
        return;
    _syncing = syncing;
    Q_EMIT changed();
}

void GlobalAppBarController::clearPageHeader()
{
    if (!clearHeaderFields())
        return;
    QTimer::singleShot(0, this, [this] { Q_EMIT changed(); });
}

} // namespace orvanta
