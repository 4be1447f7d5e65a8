// The change-notification socket against a real local broadcaster and backend: connect,
// authorise and subscribe, pokes from server events, pings both ways, what each close code
// means for reconnecting, a dead link, stop; and the broadcaster's own protocol checks.
#include "services/sync/sync_poke_service.h"

#include "services/api/api_service.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "support/backend/fake_backend.h"
#include "support/backend/fake_pusher_server.h"
#include "support/log_capture.h"
#include "support/test_api.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QWebSocket>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace std::chrono_literals;
using orvanta::test::FakeBackend;
using orvanta::test::FakeBroadcastingState;
using orvanta::test::FakePusherServer;
using orvanta::test::run;
using orvanta::test::waitUntil;

namespace {

class SyncPokeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.start());
        backend.install(&orvanta::test::registerFakeBackendBroadcasting);
        ASSERT_TRUE(broadcaster.start());
        EnvConfig::resetForTesting();
        setEnv("API_BASE_URL", backend.origin());
        setEnv("REVERB_HOST", QStringLiteral("127.0.0.1"));
        setEnv("REVERB_PORT", QString::number(broadcaster.port()));
        setEnv("REVERB_SCHEME", QStringLiteral("http"));
        setEnv("REVERB_APP_KEY", broadcaster.appKey());
        setEnv("ENABLE_SYNC_POKE", QStringLiteral("true"));
        run(api.saveToken(backend.validToken()));
    }
    void TearDown() override
    {
        run(service.stop());
        EnvConfig::resetForTesting();
    }
    static void setEnv(const char *key, const QString &value)
    {
        EnvConfig::setRuntimeOverride(QString::fromLatin1(key), value);
    }
    SyncPokeService::PokeCallback recorder()
    {
        return [this](std::optional<QString> reason) -> QCoro::Task<void> {
            reasons << reason.value_or(QStringLiteral("<none>"));
            co_return;
        };
    }
    QString channel() const { return SyncPokeService::channelName(42); }

    orvanta::test::TempDir dir;
    std::shared_ptr<InMemoryKeyStore> keychain = std::make_shared<InMemoryKeyStore>();
    ApiService api{{orvanta::test::preferencesIn(dir), *keychain}};
    FakeBackend backend;
    FakeBroadcastingState &auth = backend.state<FakeBroadcastingState>();
    FakePusherServer broadcaster{QStringLiteral("test-app-key"), QStringLiteral("test-app-secret")};
    SyncPokeService service{{api, {.reconnect = 200ms, .activity = 100ms, .pongTimeout = 300ms, .maxBackoff = 2s}}};
    QStringList reasons;
};

TEST_F(SyncPokeTest, SubscribesAndTurnsServerEventsIntoPokes)
{
    run(service.start(42, recorder()));
    ASSERT_TRUE(waitUntil([&] { return broadcaster.subscribedChannels() == QStringList{channel()}; }));
    ASSERT_EQ(backend.count("POST", QStringLiteral("/api/broadcasting/auth")), 1);
    const auto form = QUrlQuery(QString::fromUtf8(backend.requests().last().body));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("channel_name")), QStringLiteral("private-doctor.42"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("socket_id")), service.socketId());

    EXPECT_EQ(broadcaster.push(channel(), QStringLiteral(".patients.dirty"), QStringLiteral("{\"reason\":\"merged\"}")), 1);
    ASSERT_TRUE(waitUntil([&] { return reasons.size() == 1; }));
    broadcaster.push(channel(), QStringLiteral("patients.dirty"), QStringLiteral("{}"));
    broadcaster.push(channel(), QStringLiteral(".prescription.synced"), QString());
    broadcaster.push(channel(), QStringLiteral(".something.else"), QStringLiteral("{\"reason\":\"x\"}"));
    broadcaster.push(channel(), QStringLiteral(".patients.dirty"), QStringLiteral("not json"));
    ASSERT_TRUE(waitUntil([&] { return reasons.size() == 4; }));
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("merged"), QStringLiteral("patients.dirty"),
                                    QStringLiteral("prescription.synced"), QStringLiteral("patients.dirty")}));

    // Keep-alive pings reach the server and its pongs are ignored.
    EXPECT_TRUE(waitUntil([&] { return broadcaster.pings() >= 2; }));
    EXPECT_EQ(reasons.size(), 4);
}

TEST_F(SyncPokeTest, WrongSignatureIsRefusedAndEmptyAuthSendsNothing)
{
    FakePusherServer strict(QStringLiteral("test-app-key"), QStringLiteral("another-secret"));
    ASSERT_TRUE(strict.start());
    setEnv("REVERB_PORT", QString::number(strict.port()));
    run(service.start(42, recorder()));
    ASSERT_TRUE(waitUntil([&] { return strict.refusedSubscriptions() == 1; }));
    EXPECT_TRUE(strict.subscribedChannels().isEmpty());
    EXPECT_TRUE(service.isOpen());  // no retry until the next reconnect; the socket stays

    run(service.stop());
    setEnv("REVERB_PORT", QString::number(broadcaster.port()));
    auth.emptyAuth = true;
    bool sent = false;
    QObject::connect(&service, &SyncPokeService::subscribeSent, [&] { sent = true; });
    run(service.start(42, recorder()));
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", QStringLiteral("/api/broadcasting/auth")) == 2; }));
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(broadcaster.subscribedChannels().isEmpty());
}

TEST_F(SyncPokeTest, ReconnectsAndSubscribesAgainAfterTheServerDropsIt)
{
    run(service.start(42, recorder()));
    ASSERT_TRUE(waitUntil([&] { return broadcaster.subscribedChannels().size() == 1; }));
    broadcaster.dropAll();
    ASSERT_TRUE(waitUntil([&] { return broadcaster.connectionsAccepted() == 2 && broadcaster.subscribedChannels().size() == 1; }));
    EXPECT_EQ(backend.count("POST", QStringLiteral("/api/broadcasting/auth")), 2);
    broadcaster.push(channel(), QStringLiteral(".patients.dirty"), QStringLiteral("{}"));
    EXPECT_TRUE(waitUntil([&] { return reasons.size() == 1; }));
}

TEST_F(SyncPokeTest, StopCancelsAPendingReconnect)
{
    // Nobody listens here: the connect fails and a reconnect is armed.
    setEnv("REVERB_PORT", QStringLiteral("1"));
    run(service.start(42, recorder()));
    ASSERT_TRUE(service.reconnectPending());
    run(service.stop());
    EXPECT_FALSE(service.reconnectPending());
    setEnv("REVERB_PORT", QString::number(broadcaster.port()));
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(broadcaster.connectionsAccepted(), 0);
}

TEST_F(SyncPokeTest, AnswersTheBroadcastersPingsAndLogsItsRefusals)
{
    orvanta::test::LogCapture logs;
    run(service.start(42, recorder()));
    ASSERT_TRUE(waitUntil([&] { return broadcaster.subscribedChannels().size() == 1; }));
    broadcaster.pingAll();
    EXPECT_TRUE(waitUntil([&] { return broadcaster.pongs() == 1; }));

    // Another doctor's channel is not signed for this doctor's token; a forged signature is
    // refused by the broadcaster, and both are in the log.
    run(service.stop());
    run(service.start(2, recorder()));
    ASSERT_TRUE(waitUntil([&] { return logs.text().contains("auth failed (403)"); }));
    EXPECT_TRUE(broadcaster.subscribedChannels().isEmpty());

    run(service.stop());
    FakePusherServer strict(QStringLiteral("test-app-key"), QStringLiteral("another-secret"));
    ASSERT_TRUE(strict.start());
    setEnv("REVERB_PORT", QString::number(strict.port()));
    run(service.start(42, recorder()));
    EXPECT_TRUE(
        waitUntil([&] { return logs.text().contains("subscription to private-doctor.42 refused (401 AuthError)"); }));
}

// A long reconnect wait shows which closes are answered at once.
TEST_F(SyncPokeTest, TheCloseCodeDecidesWhetherAndWhenToReconnect)
{
    orvanta::test::LogCapture logs;
    SyncPokeService patient{{api, {.reconnect = 1h, .activity = 1h, .pongTimeout = 1h, .maxBackoff = 3h}}};
    auto connected = [&](int n) {
        return waitUntil(
            [&] { return broadcaster.connectionsAccepted() == n && broadcaster.subscribedChannels().size() == 1; });
    };
    run(patient.start(42, recorder()));
    ASSERT_TRUE(connected(1));

    broadcaster.closeAll(4200, QStringLiteral("Reconnect now"));
    ASSERT_TRUE(connected(2)) << "4200-4299: at once";

    broadcaster.closeAll(4100, QStringLiteral("Over capacity"));
    ASSERT_TRUE(waitUntil([&] { return patient.reconnectPending(); }));
    EXPECT_EQ(patient.pendingReconnectDelay(), std::chrono::milliseconds(1h)) << "4100-4199: after a back-off";
    EXPECT_TRUE(logs.text().contains("broadcaster error 4100: Over capacity"));

    run(patient.stop());
    run(patient.start(42, recorder()));
    ASSERT_TRUE(connected(3));
    broadcaster.closeAll(4009, QStringLiteral("Unauthorized"));
    ASSERT_TRUE(waitUntil([&] { return !patient.isOpen(); }));
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(patient.reconnectPending()) << "4000-4099: not at all";
    EXPECT_EQ(broadcaster.connectionsAccepted(), 3);

    run(patient.start(42, recorder()));
    ASSERT_TRUE(connected(4));
    broadcaster.dropAll();
    ASSERT_TRUE(waitUntil([&] { return patient.reconnectPending(); }));
    EXPECT_EQ(patient.pendingReconnectDelay(), std::chrono::milliseconds(1h)) << "anything else: the usual wait";
    run(patient.stop());
}

TEST_F(SyncPokeTest, BacksOffFurtherWhileTheBroadcasterKeepsAsking)
{
    run(service.start(42, recorder()));
    ASSERT_TRUE(waitUntil([&] { return broadcaster.subscribedChannels().size() == 1; }));
    broadcaster.closeAll(4100, QStringLiteral("Over capacity"));
    ASSERT_TRUE(waitUntil([&] { return service.reconnectPending(); }));
    EXPECT_EQ(service.pendingReconnectDelay(), std::chrono::milliseconds(200ms));
    ASSERT_TRUE(waitUntil([&] { return broadcaster.connectionsAccepted() == 2 && service.isOpen(); }));
    broadcaster.closeAll(4100, QStringLiteral("Over capacity"));
    ASSERT_TRUE(waitUntil([&] { return service.reconnectPending(); }));
    EXPECT_EQ(service.pendingReconnectDelay(), std::chrono::milliseconds(400ms));
}

// The broadcaster's activity timeout shortens the quiet spell; a ping nobody answers means
// a dead link, which is opened again.
TEST_F(SyncPokeTest, PingsWithinTheActivityTimeoutAndReopensADeadLink)
{
    SyncPokeService quiet{{api, {.reconnect = 1h, .activity = 1h, .pongTimeout = 200ms, .maxBackoff = 1h}}};
    broadcaster.setActivityTimeout(1);
    run(quiet.start(42, recorder()));
    ASSERT_TRUE(waitUntil([&] { return broadcaster.subscribedChannels().size() == 1; }));
    EXPECT_EQ(quiet.activityInterval(), std::chrono::milliseconds(1s));

    broadcaster.setAnswerPings(false);
    ASSERT_TRUE(waitUntil([&] { return broadcaster.pings() >= 1; }));
    EXPECT_TRUE(waitUntil([&] { return broadcaster.connectionsAccepted() == 2; }));
    run(quiet.stop());
}

// The broadcaster itself keeps to the protocol, or the tests above prove little.
TEST_F(SyncPokeTest, TheBroadcasterRefusesWrongKeysAndVersionsAndHonoursUnsubscribe)
{
    struct Case
    {
        QString path;
        int code;
    };
    const QString base = QStringLiteral("ws://127.0.0.1:%1").arg(broadcaster.port());
    for (const Case &c : {Case{"/app/wrong-key?protocol=7", FakePusherServer::kUnknownApp},
                          Case{"/app/test-app-key?protocol=6", FakePusherServer::kUnsupportedProtocol}}) {
        SCOPED_TRACE(c.path.toStdString());
        QWebSocket client;
        QString error;
        QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString &t) { error = t; });
        client.open(QUrl(base + c.path));
        ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState && !error.isEmpty(); }));
        EXPECT_TRUE(error.contains("pusher:error")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::number(c.code))) << error.toStdString();
        EXPECT_EQ(int(client.closeCode()), c.code);
    }

    run(service.start(42, recorder()));
    ASSERT_TRUE(waitUntil([&] { return broadcaster.subscribedChannels().size() == 1; }));
    QWebSocket raw;
    raw.open(QUrl(base + "/app/test-app-key?protocol=7"));
    ASSERT_TRUE(waitUntil([&] { return broadcaster.connectionCount() == 2; }));
    // Unsubscribing from a channel it never joined changes nothing; the service's stays.
    raw.sendTextMessage(R"({"event":"pusher:unsubscribe","data":{"channel":"private-doctor.42"}})");
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(broadcaster.push(channel(), ".patients.dirty", "{}"), 1);
}

// The stand-alone test backend prints what the program needs for its socket and pushes a
// change notice on request: what the README's run shows as a live update.
TEST(SyncPokeWithTestBackend, APushedNoticeReachesTheSignedInDoctor)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/orvanta_test_backend");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "orvanta_test_backend is not built";
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess process;
    process.start(program, {QString::number(port)});
    ASSERT_TRUE(process.waitForStarted());
    QString printed;
    ASSERT_TRUE(waitUntil([&] {
        printed += QString::fromUtf8(process.readAllStandardOutput());
        return printed.contains(QStringLiteral("REVERB_SCHEME="));
    }));

    orvanta::test::TempDir dir;
    EnvConfig::resetForTesting();
    for (const QString &line : printed.split(QLatin1Char('\n'))) {
        const QString pair = line.trimmed();
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq > 0 && pair.left(eq).toUpper() == pair.left(eq) && !pair.contains(QLatin1Char(' ')))
            EnvConfig::setRuntimeOverride(pair.left(eq), pair.mid(eq + 1));
    }
    InMemoryKeyStore keychain;
    ApiService api{{orvanta::test::preferencesIn(dir), keychain}};
    ASSERT_EQ(run(api.login(QStringLiteral("demo@orvanta.test"), QStringLiteral("demo-password"))).value("success"),
              true);

    QStringList reasons;
    SyncPokeService service{{api}};
    run(service.start(1, [&](std::optional<QString> reason) -> QCoro::Task<void> {
        reasons << reason.value_or(QString());
        co_return;
    }));
    bool subscribed = false;
    QObject context;
    QObject::connect(&service, &SyncPokeService::subscribeSent, &context, [&] { subscribed = true; });
    ASSERT_TRUE(waitUntil([&] { return subscribed; }));
    // The broadcaster confirms the subscription before the route can reach it.
    waitUntil([] { return false; }, 100);
    const ApiResponse pushed = run(
        api.post(EnvConfig::apiBaseUrl() + QStringLiteral("/api/test/broadcast"), QJsonObject{{"reason", "demo"}}));
    ASSERT_TRUE(pushed.data.has_value());
    EXPECT_EQ(pushed.data->toObject().value("reached").toInt(), 1);
    EXPECT_TRUE(waitUntil([&] { return reasons == QStringList{QStringLiteral("demo")}; }));

    run(service.stop());
    process.kill();
    process.waitForFinished();
    EnvConfig::resetForTesting();
}

TEST(SyncPokeUrl, BuiltFromConfiguration)
{
    EnvConfig::resetForTesting();
    EnvConfig::setRuntimeOverride(QStringLiteral("REVERB_SCHEME"), QStringLiteral("http"));
    EnvConfig::setRuntimeOverride(QStringLiteral("REVERB_PORT"), QStringLiteral("not-a-port"));
    EnvConfig::setRuntimeOverride(QStringLiteral("REVERB_HOST"), QStringLiteral("ws.example.test"));
    EnvConfig::setRuntimeOverride(QStringLiteral("REVERB_APP_KEY"), QStringLiteral("k1"));
    EXPECT_EQ(SyncPokeService::connectionUrl().toString(),
              QStringLiteral("ws://ws.example.test:443/app/k1?protocol=7&client=orvanta-rx&version=1.0"));
    EnvConfig::setRuntimeOverride(QStringLiteral("REVERB_SCHEME"), QStringLiteral("https"));
    EXPECT_TRUE(SyncPokeService::connectionUrl().toString().startsWith(QStringLiteral("wss://")));
    EnvConfig::resetForTesting();
}

} // namespace
