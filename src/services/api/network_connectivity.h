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
// Static members only; event loop thread only.

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>

namespace orvanta {

class NetworkConnectivity
{
public:
    NetworkConnectivity() = delete;

    // True when the backend's host resolves and its health probe answers below 500.
    static QCoro::Task<bool> hasInternetConnection();
    // The health probe's outcome (status below 500), cached for 12 s.
    static QCoro::Task<bool> hasApiReachability();
    // The host's addresses, never empty; fails with std::runtime_error
    // "Failed host lookup: <host>" when neither the system nor the fallback resolves it.
    static QCoro::Task<QList<QHostAddress>> resolveHost(QString host);

    // "<API_BASE_URL without trailing slashes>/api/status/health" and its host.
    static QUrl probeUri();
    static QString probeHost();

    // The DNS-over-HTTPS resolver: its base address (queried at "/dns-query") and the
    // host name sent in the "host" header.
    static void setDohResolver(const QUrl &base, const QString &hostName);

    // Tests: forget the cached outcome and the logged status, restore the resolver,
    // and shorten the cache life / probe timeout.
    static void resetForTesting();
    static void setCacheLifeForTesting(std::chrono::milliseconds life);
    static void setProbeTimeoutForTesting(std::chrono::milliseconds timeout);
    // How many probes were started in this process (tests count shared probes with it).
    static int probesStarted();
};

} // namespace orvanta
