#include "services/api/network_connectivity.h"

#include "hoardex/util/completion.h"
#include "services/api/http_client_factory.h"
#include "services/api/reply_guard.h"
#include "services/config/env_config.h"
#include "utils/backoff.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDebug>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QTimer>
#include <QHash>
#include <QUrlQuery>

#include <memory>
#include <stdexcept>

namespace orvanta {

namespace {

using namespace std::chrono_literals;

// A host the fallback cannot resolve is not asked for again at every probe: the resolver is
// a third party. The waits double from half a minute to five minutes.
constexpr auto kFirstDohWait = 30s;
constexpr auto kMaxDohWait = 5min;

// How a host was last resolved; a log line is written when this changes, not at every probe.
enum class Resolution {
    system,
    fallback,
    failed
};

qint64 nowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// Waits for the reply to finish, at most `timeout`; aborts it when the time is up.
// Returns false on timeout. The caller owns the reply.
QCoro::Task<bool> finishWithin(QNetworkReply *reply, std::chrono::milliseconds timeout)
{
    if (reply->isFinished())
        co_return true;
    co_return co_await qCoro(reply).waitForFinished(timeout);
}

} // namespace

struct NetworkConnectivity::HostState
{
    Backoff doh{kFirstDohWait, kMaxDohWait};
    std::optional<Resolution> last;
};

struct NetworkConnectivity::Probe
{
    hoardex::Completion done;
    bool result = false;
};

NetworkConnectivity::NetworkConnectivity() : NetworkConnectivity(Deps{}) {}

NetworkConnectivity::NetworkConnectivity(Deps deps) : _deps(std::move(deps)) {}

NetworkConnectivity::~NetworkConnectivity() = default;

QCoro::Task<bool> NetworkConnectivity::runProbe()
{
    ++_probesStarted;
    const QUrl uri = NetworkConnectivity::probeUri();
    const QString host = uri.host();
    std::unique_ptr<QNetworkAccessManager> client(HttpClientFactory::createRawHttpClient());
    QNetworkRequest request(uri);
    request.setRawHeader("accept", "application/json");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply *reply = client->get(request);
    ReplyGuard guard(reply);

    bool result = false;
    const bool finished = co_await finishWithin(reply, _deps.probeTimeout);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!finished) {
        qDebug().noquote() << QStringLiteral("📴 API unreachable (%1): timed out after %2 ms")
                                  .arg(host)
                                  .arg(_deps.probeTimeout.count());
    } else if (status == 0) {
        qDebug().noquote() << QStringLiteral("📴 API unreachable (%1): %2").arg(host, reply->errorString());
    } else {
        reply->readAll();
        result = status < 500;
        if (result && _lastLoggedStatus != status) {
            qDebug().noquote() << QStringLiteral("🌐 API reachable (%1) via %2").arg(status).arg(host);
            _lastLoggedStatus = status;
        } else if (!result) {
            qDebug().noquote() << QStringLiteral("📴 API unhealthy (%1) via %2").arg(status).arg(host);
        }
    }
    _lastResult = result;
    _lastProbeMs = nowMs();
    co_return result;
}

namespace {

QCoro::Task<QList<QHostAddress>> systemLookup(QString host, QString *error)
{
    QPromise<QHostInfo> promise;
    QFuture<QHostInfo> future = promise.future();
    promise.start();
    auto shared = std::make_shared<QPromise<QHostInfo>>(std::move(promise));
    QHostInfo::lookupHost(host, qApp, [shared](const QHostInfo &info) {
        shared->addResult(info);
        shared->finish();
    });
    const QHostInfo info = co_await future;
    if (info.error() != QHostInfo::NoError)
        *error = info.errorString();
    co_return info.addresses();
}

// The fallback's addresses; `failure` says why there are none, when something failed.
} // namespace

QCoro::Task<QList<QHostAddress>> NetworkConnectivity::resolveViaDoh(QString host, QString *failureOut)
{
    QList<QHostAddress> out;
    std::unique_ptr<QNetworkAccessManager> client(HttpClientFactory::createRawHttpClient());
    QUrl url = _deps.dohBase;
    url.setPath(QStringLiteral("/dns-query"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), host);
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("A"));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("host", _deps.dohHost.toUtf8());
    request.setRawHeader("accept", "application/dns-json");
    QNetworkReply *reply = client->get(request);
    ReplyGuard guard(reply);

    QString failure;
    if (!co_await finishWithin(reply, 6s)) {
        failure = QStringLiteral("timed out");
    } else if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &parseError);
        if (!doc.isObject()) {
            failure = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                    : QStringLiteral("answer is not an object");
        } else {
            for (const QJsonValue &v : doc.object().value(QStringLiteral("Answer")).toArray()) {
                const QJsonObject rec = v.toObject();
                if (!v.isObject() || rec.value(QStringLiteral("type")).toDouble(-1) != 1)
                    continue;
                const QJsonValue data = rec.value(QStringLiteral("data"));
                const QString text = data.isString() ? data.toString() : data.toVariant().toString();
                if (text.isEmpty())
                    continue;
                const QHostAddress address(text);
                if (address.isNull()) {
                    failure = QStringLiteral("not an address: %1").arg(text.left(64));
                    out.clear();
                    break;
                }
                out.append(address);
            }
        }
    } else if (reply->error() != QNetworkReply::NoError &&
               reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
        failure = reply->errorString();
    }
    *failureOut = failure.isEmpty() && out.isEmpty() ? QStringLiteral("no address record") : failure;
    co_return out;
}

QUrl NetworkConnectivity::probeUri()
{
    QString base = EnvConfig::apiBaseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/api/status/health"));
}

QString NetworkConnectivity::probeHost()
{
    return probeUri().host();
}

QCoro::Task<QList<QHostAddress>> NetworkConnectivity::resolveHost(QString host)
{
    QString error;
    QList<QHostAddress> addresses = co_await systemLookup(host, &error);
    std::shared_ptr<HostState> &slot = _hosts[host];
    if (!slot)
        slot = std::make_shared<HostState>();
    // Shared: the table may grow while the fallback is asked.
    const std::shared_ptr<HostState> state = slot;
    HostState &h = *state;
    if (!addresses.isEmpty()) {
        if (h.last && *h.last != Resolution::system)
            qDebug().noquote() << QStringLiteral("🌐 System DNS resolves %1 again").arg(host);
        h.last = Resolution::system;
        h.doh.succeeded();
        co_return addresses;
    }
    const bool wasSystem = !h.last || *h.last == Resolution::system;
    if (wasSystem && !error.isEmpty())
        qDebug().noquote() << QStringLiteral("📴 System DNS failed for %1: %2").arg(host, error);
    if (h.doh.allowsAt(nowMs())) {
        QString failure;
        addresses = co_await resolveViaDoh(host, &failure);
        HostState &after = *state;
        if (!addresses.isEmpty()) {
            if (after.last != Resolution::fallback)
                qDebug().noquote()
                    << QStringLiteral("🌐 DoH fallback resolved %1 → %2").arg(host, addresses.first().toString());
            after.last = Resolution::fallback;
            after.doh.succeeded();
            co_return addresses;
        }
        after.doh.failedAt(nowMs());
        if (after.last != Resolution::failed)
            qDebug().noquote() << QStringLiteral(
                                      "📴 DoH fallback failed for %1: %2; asked again after %3 s at the earliest")
                                      .arg(host, failure)
                                      .arg(after.doh.wait().count() / 1000);
        after.last = Resolution::failed;
    } else {
        h.last = Resolution::failed;
    }
    throw std::runtime_error(QStringLiteral("Failed host lookup: %1").arg(host).toStdString());
}

QCoro::Task<bool> NetworkConnectivity::hasInternetConnection()
{
    bool resolved = false;
    try {
        resolved = !(co_await resolveHost(probeHost())).isEmpty();
    } catch (const std::exception &) {
        resolved = false;
    }
    if (!resolved)
        co_return false;
    co_return co_await hasApiReachability();
}

QCoro::Task<bool> NetworkConnectivity::hasApiReachability()
{
    if (_lastResult && _lastProbeMs && nowMs() - *_lastProbeMs < _deps.cacheLife.count())
        co_return *_lastResult;
    if (auto probe = _inFlight) {
        co_await probe->done.done();
        co_return probe->result;
    }
    auto probe = std::make_shared<Probe>();
    _inFlight = probe;
    try {
        probe->result = co_await runProbe();
    } catch (...) {
        probe->result = false;
        _lastResult = false;
        _lastProbeMs = nowMs();
    }
    if (_inFlight == probe)
        _inFlight.reset();
    probe->done.complete();
    co_return probe->result;
}

} // namespace orvanta
