#include "services/api/http_client_factory.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>
#include <QUrl>

namespace orvanta {

namespace {

QString envValue(const char *lower, const char *upper)
{
    QString v = qEnvironmentVariable(lower);
    if (v.isEmpty())
        v = qEnvironmentVariable(upper);
    return v.trimmed();
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool EnvironmentProxyFactory::matchesNoProxy(const QString &noProxy, const QString &host, int port)
{
    const QString h = host.toLower();
    for (QString entry : noProxy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed().toLower();
        if (entry.isEmpty())
            continue;
        if (entry == QLatin1String("*"))
            return true;
        int entryPort = -1;
        // "host:port", but not a bare IPv6 address.
        const int colon = entry.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && entry.count(QLatin1Char(':')) == 1) {
            bool ok = false;
            entryPort = entry.mid(colon + 1).toInt(&ok);
            if (!ok)
                continue;
            entry = entry.left(colon);
        }
        if (entryPort != -1 && port != -1 && entryPort != port)
            continue;
        if (entry.startsWith(QLatin1Char('.')))
            entry = entry.mid(1);
        if (h == entry || h.endsWith(QLatin1Char('.') + entry))
            return true;
    }
    return false;
}

QNetworkProxy EnvironmentProxyFactory::parseProxy(const QString &value, int defaultPort)
{
    if (value.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QUrl url = QUrl::fromUserInput(value.contains(QLatin1String("://")) ? value : QStringLiteral("http://") + value);
    if (!url.isValid() || url.host().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QString scheme = url.scheme().toLower();
    const auto type = scheme.startsWith(QLatin1String("socks")) ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy;
    QNetworkProxy proxy(type, url.host(), quint16(url.port(type == QNetworkProxy::Socks5Proxy ? 1080 : defaultPort)));
    if (!url.userName().isEmpty()) {
        proxy.setUser(url.userName(QUrl::FullyDecoded));
        proxy.setPassword(url.password(QUrl::FullyDecoded));
    }
    return proxy;
}

QList<QNetworkProxy> EnvironmentProxyFactory::queryProxy(const QNetworkProxyQuery &query)
{
    const QString host = query.peerHostName();
    const QList<QNetworkProxy> direct{QNetworkProxy(QNetworkProxy::NoProxy)};
    if (host.isEmpty() || isLoopbackHost(host))
        return direct;
    if (matchesNoProxy(envValue("no_proxy", "NO_PROXY"), host, query.peerPort()))
        return direct;
    const QString scheme = query.protocolTag().toLower();
    const QString value = scheme == QLatin1String("https") ? envValue("https_proxy", "HTTPS_PROXY")
                                                           : envValue("http_proxy", "HTTP_PROXY");
    const QNetworkProxy proxy = parseProxy(value, 80);
    return {proxy};
}

QNetworkAccessManager *HttpClientFactory::configureHttpClient(QNetworkAccessManager *client)
{
    client->setProxyFactory(new EnvironmentProxyFactory);  // the client owns it
    // Verification stays on (Qt's default for clients); a failing certificate is reported,
    // never ignored.
    QObject::connect(client, &QNetworkAccessManager::sslErrors, client,
                     [](QNetworkReply *reply, const QList<QSslError> &errors) {
                         for (const QSslError &e : errors)
                             qWarning().noquote() << "HttpClientFactory: TLS error for" << reply->url().host() << "-"
                                                  << e.errorString();
                     });
    return client;
}

QNetworkAccessManager *HttpClientFactory::createRawHttpClient(QObject *parent)
{
    return configureHttpClient(new QNetworkAccessManager(parent));
}

QNetworkAccessManager *HttpClientFactory::create(QObject *parent)
{
    return createRawHttpClient(parent);
}

QNetworkAccessManager &HttpClientFactory::shared()
{
    // Owned by the application object when there is one, so it goes before Qt shuts down.
    static QNetworkAccessManager *client = create(QCoreApplication::instance());
    return *client;
}

} // namespace orvanta
