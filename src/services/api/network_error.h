#pragma once
// Turns a failure to reach the backend into one short advice text for the doctor and a
// category code for the log. Used where a sign-in request fails before the server answered.

#include <QNetworkReply>
#include <QString>

#include <exception>

namespace orvanta {

// What is known of a failed request, in the terms the advice rules test.
struct NetworkFailure
{
    enum class Kind {
        Timeout,       // an awaited operation ran past its time limit
        Tls,           // handshake, certificate or other TLS failure
        Socket,        // the sockets of the system or of the HTTP client
        HttpProtocol,  // the HTTP layer, redirects and proxies included
        Other,
    };
    Kind kind = Kind::Other;
    QString message;    // the error's own message
    QString osMessage;  // the operating system's message it carries, if any
    QString printed;    // the error's full printed text

    static NetworkFailure fromReply(QNetworkReply::NetworkError code, const QString &errorString);
    static NetworkFailure fromException(const std::exception &e);
    static NetworkFailure fromText(const QString &text);
};

class NetworkError
{
public:
    static QString userMessage(const NetworkFailure &error);
    static QString category(const NetworkFailure &error);

    // The backend's API host named in the proxy advice (the host of API_BASE_URL).
    static void setApiHost(const QString &host);
    static QString apiHost();
};

} // namespace orvanta
