#include "services/api/http_client_factory.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxyQuery>
#include <QUrl>

using namespace orvanta;

namespace {

TEST(EnvironmentProxy, NoProxyMatching)
{
    struct Case
    {
        const char *noProxy;
        const char *host;
        int port;
        bool direct;
    };
    const Case cases[] = {
        {"*", "api.example.com", 443, true},
        {"example.com", "api.example.com", 443, true},
        {".example.com", "api.example.com", 443, true},
        {"example.com", "example.com", 443, true},
        {"example.com", "badexample.com", 443, false},
        {"api.example.com:8443", "api.example.com", 443, false},
        {"api.example.com:443", "api.example.com", 443, true},
        {" other.org , Example.COM ", "api.example.com", 80, true},
        {"10.0.0.5", "10.0.0.5", 80, true},
        {"", "api.example.com", 443, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EnvironmentProxyFactory::matchesNoProxy(QString::fromLatin1(c.noProxy), QString::fromLatin1(c.host), c.port),
                  c.direct)
            << c.noProxy << " / " << c.host;
}

TEST(EnvironmentProxy, ProxyBySchemeFromTheEnvironment)
{
    qputenv("http_proxy", "http://plain-proxy:3128");
    qputenv("https_proxy", "http://user:p%40ss@secure-proxy:8080");
    qputenv("no_proxy", "internal.example");
    EnvironmentProxyFactory factory;

    const auto secure = factory.queryProxy(QNetworkProxyQuery(QUrl(QStringLiteral("https://api.example.com/x"))));
    ASSERT_EQ(secure.size(), 1);
    EXPECT_EQ(secure[0].hostName(), QStringLiteral("secure-proxy"));
    EXPECT_EQ(secure[0].port(), 8080);
    EXPECT_EQ(secure[0].user(), QStringLiteral("user"));
    EXPECT_EQ(secure[0].password(), QStringLiteral("p@ss"));

    const auto plain = factory.queryProxy(QNetworkProxyQuery(QUrl(QStringLiteral("http://api.example.com/x"))));
    EXPECT_EQ(plain[0].hostName(), QStringLiteral("plain-proxy"));

    for (const char *url : {"https://internal.example/x", "http://127.0.0.1:8080/x", "http://localhost/x"})
        EXPECT_EQ(factory.queryProxy(QNetworkProxyQuery(QUrl(QString::fromLatin1(url))))[0].type(), QNetworkProxy::NoProxy)
            << url;

    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
    qunsetenv("no_proxy");
    EXPECT_EQ(factory.queryProxy(QNetworkProxyQuery(QUrl(QStringLiteral("https://api.example.com/x"))))[0].type(),
              QNetworkProxy::NoProxy);
}

TEST(HttpClientFactory, SharedClientIsOneObject)
{
    EXPECT_EQ(&HttpClientFactory::shared(), &HttpClientFactory::shared());
    std::unique_ptr<QNetworkAccessManager> own(HttpClientFactory::create());
    EXPECT_NE(own.get(), &HttpClientFactory::shared());
}

} // namespace
