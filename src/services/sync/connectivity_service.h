#pragma once
// The last known connectivity, read by the AI router, web search, drug enrichment and the
// patient screens. Offline until the first check has run. Once started it checks now and
// every 10 s. The first result is always published and never counts as a reconnection;
// after that only changes are published, and a change from not online to online runs the
// reconnect callback (started, not awaited by the monitor). Starts once per process and
// never stops. Use on the event loop.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace orvanta {

class ConnectivityService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 10000;
    using Probe = std::function<QCoro::Task<bool>()>;

    explicit ConnectivityService(std::chrono::milliseconds checkInterval = std::chrono::milliseconds(kCheckIntervalMs),
                                 QObject *parent = nullptr)
        : QObject(parent), _interval(checkInterval)
    {}

    bool isOnline() const { return _online; }
    bool isStarted() const { return _started; }

    // Starts the periodic checks with the probe that tells whether the backend is reachable
    // (the sync service's internet check). A second call does nothing.
    void start(Probe probe);
    void setReconnectCallback(std::function<void()> callback) { _reconnect = std::move(callback); }
    // One check now; the same as a timer tick. A check while one runs does nothing.
    QCoro::Task<void> checkNow();

Q_SIGNALS:
    // Every published probe result.
    void connectivityChanged(bool online);

private:
    QCoro::Task<void> check(bool first);

    bool _online = false;
    bool _started = false;
    bool _checking = false;
    std::chrono::milliseconds _interval {kCheckIntervalMs};
    Probe _probe;
    std::function<void()> _reconnect;
    QTimer *_timer = nullptr;
};

} // namespace orvanta
