#include "services/api/network_connectivity.h"

#include "services/config/env_config.h"
#include "support/backend/fake_backend.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTcpServer>
#include <QThread>

using namespace orvanta;
using namespace std::chrono_literals;
using orvanta::test::FakeBackend;
using orvanta::test::FakeFailure;
using orvanta::test::FakeReply;
using orvanta::test::FakeRequest;
using orvanta::test::run;

namespace {

const QString kHealth = QStringLiteral("/api/status/health");

class NetworkConnectivityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.start());
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
    }
    void TearDown() override { EnvConfig::resetForTesting(); }
    static NetworkConnectivity::Deps probeTimeout(std::chrono::milliseconds timeout)
    {
        NetworkConnectivity::Deps deps;
        deps.probeTimeout = timeout;
        return deps;
    }
    FakeBackend backend;
};

TEST_F(NetworkConnectivityTest, ProbeAddressIgnoresTrailingSlashes)
{
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), QStringLiteral("https://api.example.com///"));
    EXPECT_EQ(NetworkConnectivity::probeUri(), QUrl(QStringLiteral("https://api.example.com/api/status/health")));
    EXPECT_EQ(NetworkConnectivity::probeHost(), QStringLiteral("api.example.com"));
}

TEST_F(NetworkConnectivityTest, StatusBelow500IsReachable)
{
    struct Case
    {
        int status;
        bool reachable;
    };
    for (const Case c : {Case{200, true}, Case{404, true}, Case{401, true}, Case{500, false}, Case{503, false}}) {
        NetworkConnectivity connectivity;
        backend.failNext("GET", kHealth, FakeFailure::withStatus(c.status));
        EXPECT_EQ(run(connectivity.hasApiReachability()), c.reachable) << c.status;
    }
}

TEST_F(NetworkConnectivityTest, RefusedDroppedOrSlowProbesAreUnreachable)
{
    NetworkConnectivity dropped(probeTimeout(200ms));
    backend.failNext("GET", kHealth, FakeFailure::dropped(), -1);
    EXPECT_FALSE(run(dropped.hasApiReachability()));

    NetworkConnectivity slow(probeTimeout(200ms));
    backend.failNext("GET", kHealth, FakeFailure::delayed(1000));
    EXPECT_FALSE(run(slow.hasApiReachability()));

    NetworkConnectivity refused;
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_FALSE(run(refused.hasInternetConnection()));
}

TEST_F(NetworkConnectivityTest, ConcurrentCallersShareOneProbeAndTheResultIsCached)
{
    NetworkConnectivity::Deps deps;
    deps.cacheLife = 300ms;
    NetworkConnectivity connectivity(deps);
    backend.failNext("GET", kHealth, FakeFailure::delayed(100));
    auto both = [](NetworkConnectivity *shared) -> QCoro::Task<int> {
        auto a = shared->hasApiReachability();
        auto b = shared->hasApiReachability();
        const bool ra = co_await std::move(a);
        const bool rb = co_await std::move(b);
        co_return int(ra) + int(rb);
    };
    EXPECT_EQ(run(both(&connectivity)), 2);
    EXPECT_EQ(connectivity.probesStarted(), 1);
    EXPECT_EQ(backend.count("GET", kHealth), 1);

    // Inside the cache life no probe goes out, even though the backend now fails.
    backend.failNext("GET", kHealth, FakeFailure::withStatus(503), -1);
    EXPECT_TRUE(run(connectivity.hasApiReachability()));
    EXPECT_EQ(backend.count("GET", kHealth), 1);

    QThread::msleep(320);
    EXPECT_FALSE(run(connectivity.hasApiReachability()));
    EXPECT_EQ(backend.count("GET", kHealth), 2);
}

TEST_F(NetworkConnectivityTest, InternetConnectionResolvesThenProbes)
{
    NetworkConnectivity connectivity;
    EXPECT_TRUE(run(connectivity.hasInternetConnection()));
    EXPECT_EQ(backend.count("GET", kHealth), 1);
    EXPECT_EQ(backend.requests().first().header("accept"), "application/json");
}

// The DNS-over-HTTPS fallback, pointed at the local server: only address records count.
TEST_F(NetworkConnectivityTest, DohFallbackKeepsOnlyAddressRecords)
{
    NetworkConnectivity::Deps deps;
    deps.dohBase = QUrl(backend.origin());
    deps.dohHost = QStringLiteral("dns.test");
    NetworkConnectivity connectivity(deps);
    backend.route(
        "GET", QStringLiteral("/dns-query"),
        [](const FakeRequest &r) {
            const QString name = r.query.queryItemValue(QStringLiteral("name"));
            QJsonArray answers{QJsonObject{{QStringLiteral("type"), 5}, {QStringLiteral("data"), QStringLiteral("alias.test.")}}};
            if (name == QStringLiteral("good.invalid"))
                answers.append(QJsonObject{{QStringLiteral("type"), 1}, {QStringLiteral("data"), QStringLiteral("10.1.2.3")}});
            return FakeReply::json(200, QJsonObject{{QStringLiteral("Status"), 0}, {QStringLiteral("Answer"), answers}});
        },
        false);

    const auto found = run(connectivity.resolveHost(QStringLiteral("good.invalid")));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first(), QHostAddress(QStringLiteral("10.1.2.3")));
    const FakeRequest asked = backend.requests().last();
    EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("type")), QStringLiteral("A"));
    EXPECT_EQ(asked.header("accept"), "application/dns-json");

    try {
        run(connectivity.resolveHost(QStringLiteral("alias-only.invalid")));
        ADD_FAILURE() << "expected a lookup failure";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Failed host lookup: alias-only.invalid");
    }
}

} // namespace
