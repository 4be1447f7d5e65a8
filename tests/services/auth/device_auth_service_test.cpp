// Browser (device-code) sign-in against the fake backend, with the backend's short intervals.
#include "auth_test_support.h"

#include "services/api/network_error.h"
#include "services/auth/device_auth_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

const QString kTokenPath = QStringLiteral("/api/device/token");

// What the callbacks of one polling run received.
struct Outcome
{
    std::optional<AuthTokenResult> success;
    QStringList errors;
    QList<int> ticks;
    int calls() const { return (success ? 1 : 0) + int(errors.size()); }
};

class DeviceAuthTest : public AuthFlowFixture
{
protected:
    void SetUp() override
    {
        AuthFlowFixture::SetUp();
        useTiming({});
    }
    // A new device sign-in with these waits, its browser recording what it is asked to open.
    void useTiming(DeviceAuthService::Timing timing)
    {
        device = std::make_unique<DeviceAuthService>(DeviceAuthService::Deps{api, timing});
        device->setBrowserOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    FakeDeviceAuthState &deviceState() { return backend.state<FakeDeviceAuthState>(); }
    void poll(Outcome &out)
    {
        device->startPolling([&out](const AuthTokenResult &r) { out.success = r; },
                             [&out](const QString &m) { out.errors.append(m); },
                             [&out](int left) { out.ticks.append(left); });
    }
    static QString failureText(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const DeviceAuthException &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
            return e.message();
        }
        return QStringLiteral("<no failure>");
    }
    QString startFailure()
    {
        return failureText([this] { run(device->startAuth()); });
    }
    QString pollFailure()
    {
        return failureText([this] { run(device->pollForToken()); });
    }

    std::unique_ptr<DeviceAuthService> device;
    QList<QUrl> opened;
};

TEST_F(DeviceAuthTest, BrowserSignInCompletes)
{
    deviceState().expiresIn = 30;
    deviceState().interval = 1;

    const DeviceAuthResult started = run(device->startAuth());
    EXPECT_EQ(started.expiresIn, 30);
    EXPECT_EQ(started.interval, 1);
    EXPECT_EQ(started.userCode, deviceState().lastUserCode);
    EXPECT_EQ(started.verificationUriComplete, backend.origin() + "/device?code=" + started.userCode);

    // What the backend learnt of this desktop, in its documented key order.
    const QByteArray body = requestsTo("POST", "/api/device/authorize").last().body;
    EXPECT_TRUE(body.startsWith(R"({"client_id":"orvanta-rx-desktop","platform":"macos","device_name":)")) << body.constData();
    EXPECT_TRUE(body.endsWith(QByteArray(R"(,"app_version":")" + DeviceAuthService::getAppVersion().toUtf8() + "\"}")));

    EXPECT_TRUE(run(device->openBrowser()));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), started.verificationUriComplete);

    Outcome out;
    poll(out);
    ASSERT_TRUE(waitFor([&] { return out.ticks.size() >= 1; }));
    // The doctor approves in the browser, through the verification page's form.
    {
        QNetworkAccessManager client;
        QNetworkRequest request(backend.url("/device/approve"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        std::unique_ptr<QNetworkReply> reply(client.post(request, "code=" + started.userCode.toUtf8()));
        ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
        EXPECT_TRUE(reply->readAll().contains("Approved"));
    }
    // Approved, and perhaps already collected by a poll.
    EXPECT_NE(deviceState().requests.begin()->status, QStringLiteral("pending"));

    ASSERT_TRUE(waitFor([&] { return out.calls() > 0; }, 5000));
    ASSERT_TRUE(out.success.has_value()) << out.errors.join(", ").toStdString();
    EXPECT_TRUE(out.errors.isEmpty());
    EXPECT_EQ(out.success->token, backend.validToken());
    EXPECT_EQ(out.success->user.value("name").toString(), QStringLiteral("Dr. Rahman"));
    EXPECT_EQ(out.success->toLoginResult(), (QJsonObject{{"success", true},
                                                         {"token", backend.validToken()},
                                                         {"token_type", "Bearer"},
                                                         {"user", auth().user},
                                                         {"auth_method", "web"}}));
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), backend.validToken());
    EXPECT_FALSE(device->isPolling());
    EXPECT_FALSE(device->deviceCode().has_value());
    EXPECT_FALSE(device->userCode().has_value());
    EXPECT_EQ(out.ticks.first(), 29);
}

TEST_F(DeviceAuthTest, TimesOutCleanlyWithTheBackendsShortExpiry)
{
    deviceState().expiresIn = 2;
    deviceState().interval = 1;
    run(device->startAuth());

    Outcome out;
    poll(out);
    ASSERT_TRUE(waitFor([&] { return out.calls() > 0; }, 5000));
    EXPECT_EQ(out.errors, QStringList{QStringLiteral("Session expired. Please try again.")});
    EXPECT_FALSE(out.success.has_value());
    EXPECT_EQ(out.ticks, QList<int>{1});
    EXPECT_EQ(backend.count("POST", kTokenPath), 1);
    EXPECT_FALSE(device->isPolling());
    EXPECT_FALSE(device->deviceCode().has_value());

    // Nothing more happens afterwards.
    spin(1300);
    EXPECT_EQ(out.calls(), 1);
    EXPECT_EQ(backend.count("POST", kTokenPath), 1);
    EXPECT_FALSE(keychain->entries.contains(QStringLiteral("auth_token")));
}

TEST_F(DeviceAuthTest, CountDownFromTheAuthorizeAnswer)
{
    // 5 s polled 12 s long: two polls with 7 and 2 s left, then the end at the third tick.
    useTiming({.second = 20ms});
    deviceState().expiresIn = 12;
    deviceState().interval = 5;
    run(device->startAuth());
    Outcome out;
    poll(out);
    ASSERT_TRUE(waitFor([&] { return out.calls() > 0; }));
    EXPECT_EQ(out.ticks, (QList<int>{7, 2}));
    EXPECT_EQ(out.errors, QStringList{QStringLiteral("Session expired. Please try again.")});

    // Absent times give 300 s and 5 s; fractions are cut.
    deviceState().expiresIn = QJsonValue();
    deviceState().interval = QJsonValue();
    DeviceAuthResult r = run(device->startAuth());
    EXPECT_EQ(r.expiresIn, 300);
    EXPECT_EQ(r.interval, 5);
    deviceState().expiresIn = 120.9;
    deviceState().interval = 2.7;
    r = run(device->startAuth());
    EXPECT_EQ(r.expiresIn, 120);
    EXPECT_EQ(r.interval, 2);
    // A zero interval would spin the timer and never count down.
    deviceState().interval = 0;
    EXPECT_EQ(run(device->startAuth()).interval, 1);
}

TEST_F(DeviceAuthTest, TerminalAnswersEndTheAttempt)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &userCode)> act;
        QByteArray body;  // an injected answer instead, when set
        QString message;
    };
    const QList<Case> cases{
        {"denied", [this](const QString &c) { denyDeviceRequest(backend, c); }, {}, "Authorization was denied."},
        {"expired", [this](const QString &c) { expireDeviceRequest(backend, c); }, {},
         "Session expired. Please try again."},
        {"used", {}, R"({"success": false, "error": "token_used"})", "This session has already been used."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DeviceAuthResult started = run(device->startAuth());
        if (c.act)
            c.act(started.userCode);
        if (!c.body.isEmpty())
            backend.failNext("POST", kTokenPath, FakeFailure::withStatus(400, c.body));
        EXPECT_EQ(pollFailure(), c.message);
        EXPECT_FALSE(device->deviceCode().has_value());
    }
    EXPECT_EQ(pollFailure(), QStringLiteral("No active authorization session"));

    // Through the timer: the error callback, once, and polling stops.
    useTiming({.second = 20ms});
    deviceState().interval = 1;
    const DeviceAuthResult started = run(device->startAuth());
    denyDeviceRequest(backend, started.userCode);
    Outcome out;
    poll(out);
    ASSERT_TRUE(waitFor([&] { return out.calls() > 0; }));
    spin(150);
    EXPECT_EQ(out.errors, QStringList{QStringLiteral("Authorization was denied.")});
    EXPECT_FALSE(device->isPolling());
}

TEST_F(DeviceAuthTest, AnswersThatKeepPolling)
{
    run(device->startAuth());
    struct Case
    {
        const char *name;
        FakeFailure failure;
    };
    const QList<Case> cases{
        {"pending", FakeFailure::withStatus(400, R"({"success": false, "error": "authorization_pending"})")},
        {"500 with another error", FakeFailure::withStatus(500, R"({"success": false, "error": "slow_down"})")},
        {"no error at all", FakeFailure::withStatus(200, R"({"success": false})")},
        {"not JSON", FakeFailure::withStatus(200, "<html>")},
        {"dropped", FakeFailure::dropped()},
        // An approval without any token would sign in with nothing; it is asked again.
        {"approval without token", FakeFailure::withStatus(200, R"({"success": true, "user": {"id": 1}})")},
        {"token of the wrong kind", FakeFailure::withStatus(200, R"({"success": true, "token": 5})")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.failNext("POST", kTokenPath, c.failure);
        EXPECT_FALSE(run(device->pollForToken()).has_value());
        EXPECT_TRUE(device->deviceCode().has_value());
    }
    EXPECT_TRUE(CapturedLog::text().contains(QStringLiteral("⚠️ Poll error (will retry): ")));
    EXPECT_FALSE(keychain->entries.contains(QStringLiteral("auth_token")));

    // "access_token" stands in for "token"; the defaults fill the rest.
    backend.failNext("POST", kTokenPath,
                     FakeFailure::withStatus(200, R"({"success": true, "access_token": "acc-1", "user": {"id": 3}})"));
    const std::optional<AuthTokenResult> r = run(device->pollForToken());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->token, QStringLiteral("acc-1"));
    EXPECT_EQ(r->tokenType, QStringLiteral("Bearer"));
    EXPECT_EQ(r->authMethod, QStringLiteral("web"));
    EXPECT_EQ(r->expiresIn, 2592000);
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), QStringLiteral("acc-1"));
}

TEST_F(DeviceAuthTest, StartFailures)
{
    backend.failNext("POST", "/api/device/authorize",
                     FakeFailure::withStatus(403, R"({"success": false, "message": "Device sign-in is off."})"));
    EXPECT_EQ(startFailure(), QStringLiteral("Device sign-in is off."));
    backend.failNext("POST", "/api/device/authorize", FakeFailure::withStatus(200, R"({"success": false})"));
    EXPECT_EQ(startFailure(), QStringLiteral("Failed to start authorization"));
    EXPECT_FALSE(device->deviceCode().has_value());

    const QString generic = NetworkError::userMessage(NetworkFailure::fromText(QStringLiteral("x")));
    // A success without the complete address: the generic advice; the device code stays for cancel.
    backend.failNext("POST", "/api/device/authorize",
                     FakeFailure::withStatus(200, R"({"success": true, "device_code": "dc-1", "user_code": "U",
                                                     "verification_uri": "http://x/device"})"));
    EXPECT_EQ(startFailure(), generic);
    EXPECT_EQ(device->deviceCode(), std::optional<QString>(QStringLiteral("dc-1")));
    run(device->cancel());
    EXPECT_EQ(requestsTo("POST", "/api/device/cancel/{code}").last().path, QStringLiteral("/api/device/cancel/dc-1"));

    backend.failNext("POST", "/api/device/authorize", FakeFailure::withStatus(200, "<html>"));
    EXPECT_EQ(startFailure(), generic);

    useTiming({.authorizeTimeout = 150ms, .tokenTimeout = 150ms});
    backend.failNext("POST", "/api/device/authorize", FakeFailure::delayed(1500));
    EXPECT_EQ(startFailure(), NetworkError::userMessage(NetworkFailure{NetworkFailure::Kind::Timeout, {}, {}, {}}));

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(startFailure(), NetworkError::userMessage(NetworkFailure::fromReply(QNetworkReply::ConnectionRefusedError,
                                                                                   QStringLiteral("Connection refused"))));
}

TEST_F(DeviceAuthTest, OpenBrowser)
{
    EXPECT_EQ(failureText([this] { run(device->openBrowser()); }), QStringLiteral("No verification URL available"));

    const DeviceAuthResult started = run(device->startAuth());
    device->setBrowserOpener([](const QUrl &) -> bool { throw std::runtime_error("no browser"); });
    EXPECT_EQ(failureText([this] { run(device->openBrowser()); }),
              QStringLiteral("Could not open browser. Please visit: ") + started.verificationUri);

    // The address comes from the network: only a web page is opened.
    bool called = false;
    device->setBrowserOpener([&called](const QUrl &) {
        called = true;
        return true;
    });
    backend.failNext("POST", "/api/device/authorize",
                     FakeFailure::withStatus(200, R"({"success": true, "device_code": "d", "user_code": "U",
                                                     "verification_uri": "https://x/device",
                                                     "verification_uri_complete": "file:///etc/passwd"})"));
    run(device->startAuth());
    EXPECT_EQ(failureText([this] { run(device->openBrowser()); }),
              QStringLiteral("Could not open browser. Please visit: https://x/device"));
    EXPECT_FALSE(called);

    // A system that opened no browser (none installed) fails the same way.
    device->setBrowserOpener([](const QUrl &) { return false; });
    const DeviceAuthResult again = run(device->startAuth());
    EXPECT_EQ(failureText([this] { run(device->openBrowser()); }),
              QStringLiteral("Could not open browser. Please visit: ") + again.verificationUri);
}

TEST_F(DeviceAuthTest, CancelTellsTheBackendAndDropsALateApproval)
{
    run(device->cancel());
    EXPECT_TRUE(backend.requests().isEmpty());

    const DeviceAuthResult started = run(device->startAuth());
    approveDeviceRequest(backend, started.userCode);
    // The approval is on its way when the dialog closes.
    backend.failNext("POST", kTokenPath, FakeFailure::delayed(300));
    std::optional<std::optional<AuthTokenResult>> late;
    auto pending = [](DeviceAuthService *d, std::optional<std::optional<AuthTokenResult>> *out) -> QCoro::Task<void> {
        *out = co_await d->pollForToken();
    }(device.get(), &late);
    run(device->cancel());
    EXPECT_EQ(deviceState().cancels, 1);
    EXPECT_TRUE(deviceState().requests.isEmpty());
    ASSERT_TRUE(waitFor([&] { return late.has_value(); }));
    EXPECT_FALSE(late->has_value());
    EXPECT_FALSE(keychain->entries.contains(QStringLiteral("auth_token")));
    EXPECT_FALSE(device->deviceCode().has_value());
}

TEST_F(DeviceAuthTest, PollsNeverOverlap)
{
    // Ticks every 20 ms, answers after 200 ms: a tick that finds a poll in flight sends nothing.
    useTiming({.second = 20ms});
    deviceState().interval = 1;
    deviceState().expiresIn = 40;
    run(device->startAuth());
    backend.failNext("POST", kTokenPath, FakeFailure::delayed(200), -1);
    Outcome out;
    QElapsedTimer clock;
    clock.start();
    poll(out);
    ASSERT_TRUE(waitFor([&] { return out.calls() > 0; }, 10000));
    EXPECT_EQ(out.errors, QStringList{QStringLiteral("Session expired. Please try again.")});
    EXPECT_EQ(out.ticks.size(), 39);
    EXPECT_LE(backend.count("POST", kTokenPath), clock.elapsed() / 200 + 1);
    EXPECT_GE(backend.count("POST", kTokenPath), 2);
}

TEST_F(DeviceAuthTest, AnInstanceGoneMidRequestIsSafe)
{
    auto *d = new DeviceAuthService({api});
    backend.failNext("POST", "/api/device/authorize", FakeFailure::delayed(200));
    bool threw = false;
    auto start = [](DeviceAuthService *s, bool *failed) -> QCoro::Task<void> {
        try {
            co_await s->startAuth();
        } catch (const DeviceAuthException &) {
            *failed = true;
        }
    }(d, &threw);
    delete d;
    ASSERT_TRUE(waitFor([&] { return threw; }));
}

TEST(DeviceAuthIdentityTest, DesktopIdentity)
{
    EXPECT_EQ(DeviceAuthService::getPlatform(), QStringLiteral("macos"));
    const QString name = DeviceAuthService::getDeviceName();
    EXPECT_TRUE(name.endsWith(QLatin1Char(')')));
    EXPECT_TRUE(name.contains(QStringLiteral(" (")));
    EXPECT_FALSE(DeviceAuthService::getAppVersion().isEmpty());
}

} // namespace
