// Advice texts and log categories for failures to reach the backend.
#include "services/api/network_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvanta;
using Kind = NetworkFailure::Kind;

namespace {

NetworkFailure failure(Kind kind, const char *message, const char *os = "", const char *printed = nullptr)
{
    NetworkFailure f;
    f.kind = kind;
    f.message = QString::fromUtf8(message);
    f.osMessage = QString::fromUtf8(os);
    f.printed = QString::fromUtf8(printed ? printed : message);
    return f;
}

TEST(NetworkError, RulesApplyInOrder)
{
    struct Case
    {
        NetworkFailure error;
        const char *category;
    };
    const Case cases[] = {
        {failure(Kind::Timeout, "anything"), "TIMEOUT"},
        {failure(Kind::Tls, "bad certificate"), "SSL"},
        {failure(Kind::Socket, "Failed Host Lookup: 'api'"), "DNS"},
        {failure(Kind::Socket, "socket error", "Name or service not known"), "DNS"},
        {failure(Kind::Socket, "Connection refused (os error 111)"), "REFUSED"},
        {failure(Kind::Socket, "socket error", "Operation timed out"), "TIMEOUT"},
        {failure(Kind::Socket, "Network is unreachable"), "NETWORK"},
        {failure(Kind::Socket, "socket error", "", "socket error, no detail"), "NETWORK"},
        {failure(Kind::Socket, "socket error", "", "SocketException: handshake aborted"), "SSL"},  // falls to rule 5
        {failure(Kind::HttpProtocol, "Proxy authentication failed"), "PROXY"},
        {failure(Kind::Other, "", "", "error talking through proxy"), "PROXY"},
        {failure(Kind::Other, "", "", "FormatException: Unexpected character"), "NETWORK"},
        {failure(Kind::Other, "", "", "SSL error after timeout"), "SSL"},
        {failure(Kind::Other, "", "", "Connection timeout"), "TIMEOUT"},
        {failure(Kind::Other, "", "", "DNS lookup failed"), "DNS"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NetworkError::category(c.error), QString::fromLatin1(c.category))
            << c.error.message.toStdString() << " / " << c.error.printed.toStdString();
}

TEST(NetworkError, QtReplyErrorsMapToTheSystemWords)
{
    using E = QNetworkReply::NetworkError;
    const std::pair<E, const char *> cases[] = {
        {E::HostNotFoundError, "DNS"},
        {E::ConnectionRefusedError, "REFUSED"},
        {E::TimeoutError, "TIMEOUT"},
        {E::OperationCanceledError, "TIMEOUT"},
        {E::SslHandshakeFailedError, "SSL"},
        {E::ProxyConnectionRefusedError, "PROXY"},
        {E::RemoteHostClosedError, "NETWORK"},
    };
    for (const auto &[code, category] : cases)
        EXPECT_EQ(NetworkError::category(NetworkFailure::fromReply(code, QStringLiteral("Qt says no"))),
                  QString::fromLatin1(category))
            << int(code);
}

TEST(NetworkError, TextsNameTheApiHostAndUseTheRightDashes)
{
    NetworkError::setApiHost(QStringLiteral("rx.example.test"));
    const QString proxy = NetworkError::userMessage(failure(Kind::HttpProtocol, "proxy down"));
    EXPECT_EQ(proxy, QStringLiteral("Network proxy error. If you are on office Wi\u2011Fi, try a mobile hotspot or ask "
                                    "IT to allow rx.example.test for desktop apps."));
    const QString timeout = NetworkError::userMessage(NetworkFailure::fromException(std::runtime_error("timeout")));
    EXPECT_TRUE(timeout.contains(QStringLiteral(" \u2014 try a mobile hotspot")));
    EXPECT_TRUE(NetworkError::userMessage(failure(Kind::Socket, "failed host lookup"))
                    .startsWith(QStringLiteral("Could not resolve server address (DNS). Try changing DNS to ")));
}

} // namespace
