#pragma once
// Can the backend be reached now? Resolves the backend's host (system name service, then a
// DNS-over-HTTPS fallback) and asks its health endpoint. At most one health probe is in
// flight: concurrent callers share it, and its outcome is reused for 12 s after it ended
// (a failed probe too). Nothing here throws except resolveHost.
//
// The fallback resolver is a third party: after it failed for a host it is not asked for that
// host again for 30 s, then 1, 2, 4 and at most 5 minutes while it keeps failing; the system
// name service is still asked at every lookup. Resolution failures and recoveries are logged
// when they change, not at every probe.
//
// One object per process (the composition root's), so that callers share its cache; event
// loop thread only. The object outlives every call it starts.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace orvanta {

class NetworkConnectivity
{
public:
    struct Deps
    {
        // How long a probe's outcome is reused, and how long a probe may take.
        std::chrono::milliseconds cacheLife = std::chrono::seconds(12);
        std::chrono::milliseconds probeTimeout = std::chrono::seconds(8);
        // The DNS-over-HTTPS resolver: its base address (queried at "/dns-query") and the
        // host name sent in the "host" header.
        QUrl dohBase = QUrl(QStringLiteral("https://1.1.1.1"));
        QString dohHost = QStringLiteral("cloudflare-dns.com");
    };
    NetworkConnectivity();
    explicit NetworkConnectivity(Deps deps);
    ~NetworkConnectivity();
    NetworkConnectivity(const NetworkConnectivity &) = delete;
    NetworkConnectivity &operator=(const NetworkConnectivity &) = delete;

    // True when the backend's host resolves and its health probe answers below 500.
    QCoro::Task<bool> hasInternetConnection();
    // The health probe's outcome (status below 500), cached for the cache life.
    QCoro::Task<bool> hasApiReachability();
    // The host's addresses, never empty; fails with std::runtime_error
    // "Failed host lookup: <host>" when neither the system nor the fallback resolves it.
    QCoro::Task<QList<QHostAddress>> resolveHost(QString host);

    // "<API_BASE_URL without trailing slashes>/api/status/health" and its host.
    static QUrl probeUri();
    static QString probeHost();

    // How many probes this object started (tests count shared probes with it).
    int probesStarted() const { return _probesStarted; }

private:
    struct HostState;
    struct Probe;
    QCoro::Task<bool> runProbe();
    QCoro::Task<QList<QHostAddress>> resolveViaDoh(QString host, QString *failureOut);

    Deps _deps;
    std::optional<bool> _lastResult;
    std::optional<qint64> _lastProbeMs; // monotonic clock, ms
    std::shared_ptr<Probe> _inFlight;
    std::optional<int> _lastLoggedStatus;
    int _probesStarted = 0;
    QHash<QString, std::shared_ptr<HostState>> _hosts;
};

} // namespace orvanta
