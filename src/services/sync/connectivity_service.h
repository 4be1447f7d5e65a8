#pragma once
// The last known connectivity, read by the AI router, web search, drug enrichment and the
// patient screens. Offline until the first check has run. Once started it checks now and
// every 10 s, signals each change, and runs the reconnect callback when connectivity comes
// back. Process-wide; use on the event loop.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

#include <functional>

namespace orvanta {

class ConnectivityService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 10000;
    using Probe = std::function<QCoro::Task<bool>()>;

    static ConnectivityService &instance();

    bool isOnline() const { return _online; }
    bool isStarted() const { return _started; }

    // Starts the periodic checks with the probe that tells whether the backend is reachable
    // (the sync service's internet check). A second call does nothing.
    void start(Probe probe);
    void setReconnectCallback(std::function<void()> callback) { _reconnect = std::move(callback); }
    // One check now; the same as a timer tick.
    QCoro::Task<void> checkNow();

    // Tests: stops the checks and restores the initial values.
    void resetForTesting();

Q_SIGNALS:
    void connectivityChanged(bool online);

private:
    ConnectivityService() = default;

    bool _online = false;
    bool _started = false;
    bool _checking = false;
    Probe _probe;
    std::function<void()> _reconnect;
    QTimer *_timer = nullptr;
};

} // namespace orvanta
