#pragma once
// HTTP clients configured one way for the whole application.
//
// - Proxies come from the process environment: http_proxy / HTTP_PROXY for http URLs,
//   https_proxy / HTTPS_PROXY for https URLs, and no_proxy / NO_PROXY ("*", host names,
//   domain suffixes with or without a leading ".", addresses, optional ":port") for direct
//   connections. Loopback hosts are always reached directly.
// - Server certificates are verified against the system trust store; nothing here turns
//   that off, and TLS errors are logged (never ignored).
//
// A client is a QNetworkAccessManager; it must be used from the thread that made it (the
// event loop thread for shared()).

#include <QNetworkProxyFactory>
#include <QString>

class QNetworkAccessManager;
class QObject;

namespace orvanta {

// Proxy choice from the standard environment variables, read at each query so that a
// changed environment applies to the next request.
class EnvironmentProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query = QNetworkProxyQuery()) override;

    // True when `host` (and `port`, -1 for any) is listed in a no_proxy text.
    static bool matchesNoProxy(const QString &noProxy, const QString &host, int port);
    // The proxy named by a variable's value ("http://user:pw@host:port", "socks5://host:port",
    // or "host:port"); NoProxy for an empty or unusable value.
    static QNetworkProxy parseProxy(const QString &value, int defaultPort);
};

class HttpClientFactory
{
public:
    HttpClientFactory() = delete;

    // The process-wide client; start-up creates it, any first user otherwise. Never closed.
    static QNetworkAccessManager &shared();
    // A new configured client (owned by `parent`, or by the caller when null).
    static QNetworkAccessManager *create(QObject *parent = nullptr);
    // Same as create: in Qt one object is both the socket-level and the request-level client.
    static QNetworkAccessManager *createRawHttpClient(QObject *parent = nullptr);
    // Applies the proxy and TLS rules above to `client`; returns it.
    static QNetworkAccessManager *configureHttpClient(QNetworkAccessManager *client);
};

} // namespace orvanta
