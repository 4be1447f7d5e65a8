// The online-mode switch, the connectivity monitor and the settling of patient conflicts.
#include "services/api/network_connectivity.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/sync/connectivity_service.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/patient_conflict_store.h"

#include "support/backend/fake_backend.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "utils/backoff.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;
using orvanta::test::FakeBackend;
using orvanta::test::FakeReply;
using orvanta::test::FakeRequest;

namespace {

class OnlineModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
        _mode = std::make_unique<OnlineModeService>(Preferences::instance());
    }

    OnlineModeService &mode() { return *_mode; }
    // The switch of a new run.
    void restart() { _mode = std::make_unique<OnlineModeService>(Preferences::instance()); }
    static std::optional<bool> stored() { return Preferences::instance().getBool(OnlineModeService::kPreferenceKey); }

    TempDir dir;
    std::unique_ptr<OnlineModeService> _mode;
};

TEST_F(OnlineModeTest, OnlineByDefaultAndNothingStoredUntilTheDoctorSwitches)
{
    mode().init();
    EXPECT_TRUE(mode().isOnline());
    EXPECT_TRUE(mode().isLoaded());
    EXPECT_FALSE(stored().has_value());
}

TEST_F(OnlineModeTest, BackOnlineRunsOnceAndTheChoiceSurvivesARestart)
{
    int backOnline = 0;
    mode().setBackOnlineCallback([&] { ++backOnline; });
    mode().init();
    mode().setOnline(false);
    mode().setOnline(true);
    mode().setOnline(true);
    EXPECT_EQ(backOnline, 1);

    mode().setOnline(false);
    restart();
    mode().init();
    EXPECT_FALSE(mode().isOnline()) << "forced offline is remembered";
}

TEST_F(OnlineModeTest, BeforeInitEveryChoiceIsStored)
{
    int changes = 0;
    QObject context;
    QObject::connect(&mode(), &OnlineModeService::changed, &context, [&] { ++changes; });
    mode().setOnline(true);
    EXPECT_EQ(stored(), std::optional<bool>(true));
    EXPECT_EQ(changes, 1);
}

class ConnectivityMonitorTest : public ::testing::Test
{
protected:
    ConnectivityService &monitor() { return *_monitor; }

    int activeTimers()
    {
        int n = 0;
        for (QTimer *t : monitor().findChildren<QTimer *>())
            n += t->isActive() ? 1 : 0;
        return n;
    }

    std::unique_ptr<ConnectivityService> _monitor = std::make_unique<ConnectivityService>();
};

TEST_F(ConnectivityMonitorTest, TheFirstResultIsPublishedButOnlyAComeBackReconnects)
{
    QList<bool> answers{false, false, true, true};
    QList<bool> published;
    QList<int> reconnectedAt;
    int probes = 0;
    QObject context;
    QObject::connect(&monitor(), &ConnectivityService::connectivityChanged, &context, [&](bool on) { published.append(on); });
    monitor().setReconnectCallback([&] { reconnectedAt.append(probes); });
    monitor().start([&]() -> QCoro::Task<bool> { co_return answers.value(probes++, true); });
    monitor().start([]() -> QCoro::Task<bool> { co_return true; });  // ignored
    EXPECT_EQ(activeTimers(), 1);

    for (int i = 0; i < 3; ++i)
        run(monitor().checkNow());
    EXPECT_EQ(probes, 4);
    EXPECT_EQ(published, (QList<bool>{false, true}));
    EXPECT_EQ(reconnectedAt, QList<int>{3});
    EXPECT_TRUE(monitor().isOnline());
}

TEST_F(ConnectivityMonitorTest, AnOnlineFirstResultIsNoReconnection)
{
    int reconnects = 0;
    monitor().setReconnectCallback([&] { ++reconnects; });
    monitor().start([]() -> QCoro::Task<bool> { co_return true; });
    EXPECT_TRUE(monitor().isOnline());
    EXPECT_EQ(reconnects, 0);
}

TEST_F(ConnectivityMonitorTest, TheTimerKeepsProbing)
{
    int probes = 0;
    _monitor = std::make_unique<ConnectivityService>(5ms);
    monitor().start([&]() -> QCoro::Task<bool> {
        ++probes;
        co_return false;
    });
    EXPECT_TRUE(waitUntil([&] { return probes >= 3; }));
}

// A backend host nobody resolves: the monitor keeps probing, but the DNS-over-HTTPS resolver
// (here a local one) is asked once per back-off, and each change is logged once.
TEST_F(ConnectivityMonitorTest, AnUnresolvableHostDoesNotAskTheFallbackResolverAtEveryProbe)
{
    FakeBackend resolver;
    ASSERT_TRUE(resolver.start());
    resolver.route(
        "GET", QStringLiteral("/dns-query"),
        [](const FakeRequest &) {
            return FakeReply::json(200, QJsonObject{{"Status", 3}});
        },
        false);
    EnvConfig::resetForTesting();
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), QStringLiteral("http://backend.invalid"));
    NetworkConnectivity::Deps deps;
    deps.dohBase = QUrl(resolver.origin());
    deps.dohHost = QStringLiteral("resolver.test");
    // Shared with each probe: one still running when the monitor goes keeps it alive.
    const auto connectivity = std::make_shared<NetworkConnectivity>(deps);
    const auto probe = [](std::shared_ptr<NetworkConnectivity> c) -> QCoro::Task<bool> {
        co_return co_await c->hasInternetConnection();
    };
    LogCapture logs;
    LogCapture::clear();

    int probes = 0;
    _monitor = std::make_unique<ConnectivityService>(5ms);
    // Not a coroutine itself: a probe still running when the monitor goes refers to nothing here.
    monitor().start([&probes, connectivity, probe] {
        ++probes;
        return probe(connectivity);
    });
    ASSERT_TRUE(waitUntil([&] { return probes >= 20; }));
    _monitor.reset();

    EXPECT_EQ(resolver.count("GET", QStringLiteral("/dns-query")), 1);
    EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("DoH fallback failed")).size(), 1);
    EXPECT_LE(LogCapture::lines().filter(QStringLiteral("System DNS failed")).size(), 1);
    EnvConfig::resetForTesting();
}

TEST(BackoffTest, DoublesUpToItsBoundAndASuccessEndsIt)
{
    Backoff b(30s, 5min);
    EXPECT_TRUE(b.allowsAt(0));
    QList<qint64> waits;
    qint64 now = 0;
    for (int i = 0; i < 6; ++i) {
        b.failedAt(now);
        waits.append(b.wait().count() / 1000);
        EXPECT_FALSE(b.allowsAt(now + b.wait().count() - 1));
        now += b.wait().count();
        EXPECT_TRUE(b.allowsAt(now));
    }
    EXPECT_EQ(waits, (QList<qint64>{30, 60, 120, 240, 300, 300}));
    b.succeeded();
    EXPECT_TRUE(b.allowsAt(now));
    b.failedAt(now);
    EXPECT_EQ(b.wait(), std::chrono::milliseconds(30s));
}

TEST(PatientConflictStoreTest, ResolvingDropsThatPatientsConflictAndNotifies)
{
    PatientConflictStore store;
    int changes = 0;
    QObject context;
    QObject::connect(&store, &PatientConflictStore::changed, &context, [&] { ++changes; });
    store.add(PatientSyncConflict{"p-1", {}, {}, {"phone"}, QDateTime::currentDateTime()});
    store.add(PatientSyncConflict{"p-2", {}, {}, {"name"}, QDateTime::currentDateTime()});
    changes = 0;

    store.resolve("p-1");
    ASSERT_EQ(store.pending().size(), 1);
    EXPECT_EQ(store.pending().first().patientId, "p-2");
    EXPECT_EQ(changes, 1);

    store.resolve("nobody");
    EXPECT_EQ(store.pending().size(), 1);
    EXPECT_EQ(changes, 2) << "an equal new list is still published";
}

} // namespace
