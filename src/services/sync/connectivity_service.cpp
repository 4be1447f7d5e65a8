#include "services/sync/connectivity_service.h"

#include <QDebug>

namespace orvanta {

ConnectivityService &ConnectivityService::instance()
{
    static ConnectivityService *service = new ConnectivityService();  // never destroyed
    return *service;
}

void ConnectivityService::start(Probe probe)
{
    if (_started)
        return;
    _started = true;
    _probe = std::move(probe);
    _timer = new QTimer(this);
    _timer->setInterval(kCheckIntervalMs);
    connect(_timer, &QTimer::timeout, this, [this] { auto check = checkNow(); });
    _timer->start();
    auto first = checkNow();
}

QCoro::Task<void> ConnectivityService::checkNow()
{
    // A slow probe must not pile up checks behind it.
    if (!_probe || _checking)
        co_return;
    _checking = true;
    bool online = false;
    try {
        online = co_await _probe();
    } catch (const std::exception &e) {
        qWarning().noquote() << "ConnectivityService check failed:" << e.what();
    }
    _checking = false;
    if (online == _online)
        co_return;
    _online = online;
    Q_EMIT connectivityChanged(online);
    if (online && _reconnect)
        _reconnect();
}

void ConnectivityService::resetForTesting()
{
    if (_timer) {
        _timer->stop();
        _timer->deleteLater();
        _timer = nullptr;
    }
    _online = false;
    _started = false;
    _checking = false;
    _probe = nullptr;
    _reconnect = nullptr;
}

} // namespace orvanta
