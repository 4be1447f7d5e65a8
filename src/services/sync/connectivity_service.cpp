#include "services/sync/connectivity_service.h"

#include <QDebug>
#include <QPointer>

namespace orvanta {

void ConnectivityService::start(Probe probe)
{
    if (_started)
        return;
    _started = true;
    _probe = std::move(probe);
    _timer = new QTimer(this);
    _timer->setInterval(_interval);
    connect(_timer, &QTimer::timeout, this, [this] { auto tick = checkNow(); });
    _timer->start();
    auto first = check(true);
}

QCoro::Task<void> ConnectivityService::checkNow()
{
    auto tick = check(false);
    co_await tick;
}

QCoro::Task<void> ConnectivityService::check(bool first)
{
    // A slow probe must not pile up checks behind it.
    if (!_probe || _checking)
        co_return;
    _checking = true;
    // The probe may outlast the monitor (a test's, or the program's at exit).
    const QPointer<ConnectivityService> self(this);
    bool online = false;
    try {
        auto probe = _probe();
        online = co_await probe;
    } catch (const std::exception &e) {
        qWarning().noquote() << "ConnectivityService check failed:" << e.what();
    }
    if (!self)
        co_return;
    _checking = false;
    if (!first && online == _online)
        co_return;
    const bool cameBack = !first && !_online && online;
    _online = online;
    Q_EMIT connectivityChanged(online);
    if (cameBack && _reconnect)
        _reconnect();
}

} // namespace orvanta
