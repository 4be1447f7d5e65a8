#include "services/api/network_error.h"

#include <QMutex>

namespace orvanta {

namespace {

const QString kDns = QStringLiteral("Could not resolve server address (DNS). Try changing DNS to 1.1.1.1 or 8.8.8.8 "
                                    "in Windows network settings, then restart the app.");
const QString kSsl = QStringLiteral("Secure connection failed (SSL). Check that date/time is correct, run Windows "
                                    "Update, and allow Orvanta through your firewall/antivirus.");
const QString kTimeout = QStringLiteral("Connection timed out. The server may be slow or your network may be blocking "
                                        "the app \u2014 try a mobile hotspot or allow Orvanta in Windows Firewall.");
const QString kRefused = QStringLiteral("Connection refused. Your firewall or antivirus may be blocking Orvanta "
                                        "\u2014 allow the app through Windows Firewall.");
const QString kNetwork = QStringLiteral("Unable to connect to server. Check firewall settings and ensure Orvanta is "
                                        "allowed, or try Web Login on the sign-in screen.");

QString proxyText()
{
    return QStringLiteral("Network proxy error. If you are on office Wi\u2011Fi, try a mobile hotspot or ask IT to allow ") +
           NetworkError::apiHost() + QStringLiteral(" for desktop apps.");
}

QMutex hostMutex;
QString &hostStorage()
{
    static QString host = QStringLiteral("api.orvanta.app");
    return host;
}

bool containsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (text.contains(QLatin1String(w)))
            return true;
    return false;
}

} // namespace

NetworkFailure NetworkFailure::fromReply(QNetworkReply::NetworkError code, const QString &errorString)
{
    NetworkFailure f;
    f.message = errorString;
    f.printed = errorString;
    using E = QNetworkReply::NetworkError;
    switch (code) {
    case E::OperationCanceledError:  // what a transfer time-out reports
        f.kind = Kind::Timeout;
        break;
    case E::SslHandshakeFailedError:
        f.kind = Kind::Tls;
        break;
    // Qt's own texts ("Host x not found") differ from the system's: carry the system's words.
    case E::HostNotFoundError:
        f.kind = Kind::Socket;
        f.osMessage = QStringLiteral("Name or service not known");
        break;
    case E::ConnectionRefusedError:
        f.kind = Kind::Socket;
        f.osMessage = QStringLiteral("Connection refused");
        break;
    case E::TimeoutError:
        f.kind = Kind::Socket;
        f.osMessage = QStringLiteral("Connection timed out");
        break;
    case E::RemoteHostClosedError:
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
    case E::UnknownNetworkError:
        f.kind = Kind::Socket;
        break;
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyTimeoutError:
    case E::ProxyAuthenticationRequiredError:
    case E::UnknownProxyError:
        f.kind = Kind::HttpProtocol;
        if (!f.message.contains(QLatin1String("proxy"), Qt::CaseInsensitive))
            f.message = QStringLiteral("Proxy error: ") + f.message;
        f.printed = f.message;
        break;
    default:
        f.kind = Kind::HttpProtocol;
        break;
    }
    return f;
}

NetworkFailure NetworkFailure::fromException(const std::exception &e)
{
    return fromText(QString::fromUtf8(e.what()));
}

NetworkFailure NetworkFailure::fromText(const QString &text)
{
    NetworkFailure f;
    f.message = text;
    f.printed = text;
    return f;
}

QString NetworkError::userMessage(const NetworkFailure &error)
{
    using Kind = NetworkFailure::Kind;
    if (error.kind == Kind::Timeout)
        return kTimeout;
    if (error.kind == Kind::Tls)
        return kSsl;
    if (error.kind == Kind::Socket) {
        const QString m = error.message.toLower();
        const QString o = error.osMessage.toLower();
        if (containsAny(m, {"failed host lookup", "no address associated"}) || containsAny(o, {"nodename", "not known"}))
            return kDns;
        if (m.contains(QLatin1String("connection refused")) || o.contains(QLatin1String("connection refused")))
            return kRefused;
        if (m.contains(QLatin1String("connection timed out")) || o.contains(QLatin1String("timed out")))
            return kTimeout;
        if (containsAny(m, {"network is unreachable", "host is unreachable"}))
            return kNetwork;
    }
    if (error.kind == Kind::HttpProtocol && error.message.toLower().contains(QLatin1String("proxy")))
        return proxyText();
    const QString t = error.printed.toLower();
    if (containsAny(t, {"certificate", "handshake", "tls", "ssl"}))
        return kSsl;
    if (containsAny(t, {"failed host lookup", "dns"}))
        return kDns;
    if (t.contains(QLatin1String("timeout")))
        return kTimeout;
    if (t.contains(QLatin1String("proxy")))
        return proxyText();
    return kNetwork;
}

QString NetworkError::category(const NetworkFailure &error)
{
    const QString text = userMessage(error);
    if (text == kDns)
        return QStringLiteral("DNS");
    if (text == kSsl)
        return QStringLiteral("SSL");
    if (text == kTimeout)
        return QStringLiteral("TIMEOUT");
    if (text == kRefused)
        return QStringLiteral("REFUSED");
    if (text == proxyText())
        return QStringLiteral("PROXY");
    return QStringLiteral("NETWORK");
}

void NetworkError::setApiHost(const QString &host)
{
    QMutexLocker lock(&hostMutex);
    hostStorage() = host;
}

QString NetworkError::apiHost()
{
    QMutexLocker lock(&hostMutex);
    return hostStorage();
}

} // namespace orvanta
