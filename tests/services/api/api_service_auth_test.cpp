// Sign-in endpoints, token keeping and PUT of the REST client, against the fake backend.
#include "backend_fixture.h"

#include "services/api/network_error.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

const QString kAuth = QStringLiteral("/api/mobile/auth");

class ApiAuthTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        backend.install(registerFakeBackendAuth);
    }
    QJsonObject login(const QString &password = QStringLiteral("correct horse"), ApiService *client = nullptr)
    {
        return run((client ? *client : api).login(QStringLiteral("dr.rahman@example.com"), password));
    }
    QString prefsFileText() const
    {
        QFile f(dir.file(QStringLiteral("prefs.ini")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // An origin on which nothing listens.
    static QString closedOrigin()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }
};

TEST_F(ApiAuthTest, SignInStoresTheTokenInTheKeychainOnly)
{
    Preferences::instance().setString(QStringLiteral("auth_token"), QStringLiteral("old-plain-token"));
    const QJsonObject result = login();

    EXPECT_EQ(result.value("success"), true);
    EXPECT_EQ(result.value("token").toString(), kToken);
    EXPECT_EQ(result.value("token_type").toString(), QStringLiteral("Bearer"));
    EXPECT_EQ(result.value("user").toObject().value("name").toString(), QStringLiteral("Dr. Rahman"));
    EXPECT_EQ(result.value("active_sessions").toInt(), 2);
    EXPECT_EQ(result.value("max_sessions").toInt(), 3);

    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), kToken);
    EXPECT_FALSE(Preferences::instance().getString(QStringLiteral("auth_token")).has_value());
    EXPECT_FALSE(prefsFileText().contains(kToken));
    EXPECT_FALSE(prefsFileText().contains(QStringLiteral("old-plain-token")));

    const auto sent = requestsTo("POST", kAuth + "/login");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].header("authorization").isEmpty());
    EXPECT_EQ(sent[0].header("accept"), "application/json");
    EXPECT_EQ(sent[0].header("content-type"), "application/json");
    const QJsonObject body = sent[0].json();
    EXPECT_EQ(body.value("login").toString(), QStringLiteral("dr.rahman@example.com"));
    EXPECT_EQ(body.value("device_type").toString(), QStringLiteral("desktop"));
    EXPECT_EQ(body.value("device_name").toString(), QString::fromLatin1(ApiService::kDeviceName));

    // Later calls carry the new token; nothing of it or of the password reaches the log.
    EXPECT_EQ(run(api.probeAuthSession()), AuthProbeResult::valid);
    EXPECT_FALSE(CapturedLog::text().contains(kToken));
    EXPECT_FALSE(CapturedLog::text().contains(QStringLiteral("correct horse")));
}

TEST_F(ApiAuthTest, KeychainFailureKeepsTheTokenInMemoryNotOnDisk)
{
    keychain->failing = true;
    EXPECT_EQ(login().value("success"), true);
    EXPECT_EQ(run(api.getToken()), std::optional<QString>(kToken));
    EXPECT_FALSE(prefsFileText().contains(kToken));
}

TEST_F(ApiAuthTest, SignInRefusals)
{
    // Wrong password: the backend's code and message.
    QJsonObject r = login(QStringLiteral("wrong"));
    EXPECT_EQ(r, (QJsonObject{{"success", false},
                              {"code", "INVALID_CREDENTIALS"},
                              {"message", "The provided credentials are incorrect."}}));

    // Too many sessions: everything the session picker needs.
    backend.state<FakeAuthState>().sessionsFull = true;
    r = login();
    EXPECT_EQ(r.value("success"), false);
    EXPECT_EQ(r.value("code").toString(), QStringLiteral("MAX_SESSIONS_REACHED"));
    EXPECT_EQ(r.value("max_sessions").toInt(), 3);
    EXPECT_EQ(r.value("active_sessions").toInt(), 3);
    EXPECT_EQ(r.value("cooldown_until").toString(), QStringLiteral("2026-12-17T12:00:00Z"));
    EXPECT_EQ(r.value("sessions").toArray().size(), 1);
    EXPECT_FALSE(r.contains("token"));
    backend.state<FakeAuthState>().sessionsFull = false;

    // 200 without success and without code or message.
    backend.failNext("POST", kAuth + "/login", FakeFailure::withStatus(200, R"({"success": false})"));
    EXPECT_EQ(login(), (QJsonObject{{"success", false}, {"code", "UNKNOWN_ERROR"}, {"message", "Login failed"}}));

    // Server error: no body read, no category.
    backend.failNext("POST", kAuth + "/login", FakeFailure::withStatus(503));
    EXPECT_EQ(login(), (QJsonObject{{"success", false},
                                    {"code", "NETWORK_ERROR"},
                                    {"message", "Server error. Please try again or use offline mode."}}));

    // A 200 success whose token is not text is a failure, not a sign-in.
    backend.failNext("POST", kAuth + "/login", FakeFailure::withStatus(200, R"({"success": true, "token": 5})"));
    r = login();
    EXPECT_EQ(r.value("code").toString(), QStringLiteral("NETWORK_ERROR"));
    EXPECT_EQ(r.value("network_category").toString(), QStringLiteral("NETWORK"));

    // A body that is not JSON.
    backend.failNext("POST", kAuth + "/login", FakeFailure::malformed());
    r = login();
    EXPECT_EQ(r.value("code").toString(), QStringLiteral("NETWORK_ERROR"));
    EXPECT_TRUE(r.contains("network_category"));

    EXPECT_TRUE(keychain->entries.isEmpty());
    EXPECT_EQ(requestsTo("POST", kAuth + "/login").size(), 6);  // never retried
}

TEST_F(ApiAuthTest, SignInWithoutAnAnswerGivesAdviceAndCategory)
{
    ApiService::Timing quick = quickApiTiming();
    quick.loginTimeout = 300ms;
    quick.checkTimeout = 300ms;
    ApiService impatient{{prefs, *keychain, quick}};
    backend.failNext("POST", kAuth + "/login", FakeFailure::delayed(2000));
    QJsonObject r = login(QStringLiteral("correct horse"), &impatient);
    EXPECT_EQ(r.value("code").toString(), QStringLiteral("NETWORK_ERROR"));
    EXPECT_EQ(r.value("network_category").toString(), QStringLiteral("TIMEOUT"));
    NetworkFailure timeout = NetworkFailure::fromText(QStringLiteral("Connection timeout"));
    timeout.kind = NetworkFailure::Kind::Timeout;
    EXPECT_EQ(r.value("message").toString(), NetworkError::userMessage(timeout));
    EXPECT_TRUE(CapturedLog::text().contains(QStringLiteral("🔒 API login error [TIMEOUT]: ")));

    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), closedOrigin());
    r = login(QStringLiteral("correct horse"), &impatient);
    EXPECT_EQ(r.value("network_category").toString(), QStringLiteral("REFUSED"));
}

TEST_F(ApiAuthTest, CurrentUserAndAnExpiredToken)
{
    EXPECT_FALSE(run(api.getCurrentUser()).has_value());
    EXPECT_TRUE(backend.requests().isEmpty());

    signIn();
    const auto user = run(api.getCurrentUser());
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->value("id").toInt(), 42);
    const auto sent = requestsTo("GET", kAuth + "/me");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken.toUtf8());

    int expired = 0;
    api.setTokenExpiryListener([&expired] { ++expired; });
    backend.setValidToken(QStringLiteral("a-newer-token"));
    EXPECT_FALSE(run(api.getCurrentUser()).has_value());
    EXPECT_EQ(expired, 1);
    // The stored copy stays; the next request reads it again.
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), kToken);
    keychain->entries[QStringLiteral("auth_token")] = QStringLiteral("a-newer-token");
    EXPECT_TRUE(run(api.getCurrentUser()).has_value());
    EXPECT_EQ(expired, 1);
}

TEST_F(ApiAuthTest, SessionCheckOutcomes)
{
    EXPECT_EQ(run(api.probeAuthSession()), AuthProbeResult::invalid);
    EXPECT_TRUE(backend.requests().isEmpty());

    signIn();
    int expired = 0;
    api.setTokenExpiryListener([&expired] { ++expired; });
    const QString check = kAuth + "/check";
    struct Case
    {
        const char *what;
        FakeFailure failure;
        AuthProbeResult expected;
    };
    const Case cases[] = {
        {"accepted", FakeFailure{}, AuthProbeResult::valid},
        {"404", FakeFailure::withStatus(404), AuthProbeResult::invalid},
        {"401", FakeFailure::withStatus(401), AuthProbeResult::invalid},
        {"200 refusal", FakeFailure::withStatus(200, R"({"success": false})"), AuthProbeResult::invalid},
        {"200 not JSON", FakeFailure::malformed(), AuthProbeResult::invalid},
        {"503", FakeFailure::withStatus(503), AuthProbeResult::unreachable},
        {"dropped", FakeFailure::dropped(), AuthProbeResult::unreachable},  // Qt tries twice by itself
    };
    for (const Case &c : cases) {
        if (c.failure.status || c.failure.malformedBody || c.failure.dropConnection)
            backend.failNext("GET", check, c.failure, c.failure.dropConnection ? 2 : 1);
        EXPECT_EQ(run(api.probeAuthSession()), c.expected) << c.what;
    }
    EXPECT_EQ(expired, 0);  // the check leaves the session to its caller
    EXPECT_EQ(run(api.getToken()), std::optional<QString>(kToken));
    EXPECT_EQ(requestsTo("GET", check).size(), int(std::size(cases)) + 1);
}

TEST_F(ApiAuthTest, SignOut)
{
    EXPECT_TRUE(run(api.logout()));
    EXPECT_TRUE(backend.requests().isEmpty());

    signIn();
    EXPECT_TRUE(run(api.logout()));
    EXPECT_EQ(backend.state<FakeAuthState>().logouts, 1);
    EXPECT_TRUE(keychain->entries.isEmpty());
    EXPECT_FALSE(run(api.getToken()).has_value());

    // A failed request still forgets the token.
    signIn();
    backend.failNext("POST", kAuth + "/logout", FakeFailure::dropped(), 2);
    EXPECT_FALSE(run(api.logout()));
    EXPECT_TRUE(keychain->entries.isEmpty());
    EXPECT_FALSE(CapturedLog::text().contains(kToken));
}

class ApiPutTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        backend.route("PUT", QStringLiteral("/api/v1/things/{id}"), [](const FakeRequest &r) {
            return FakeReply::envelope(r.json(), QStringLiteral("Updated"));
        });
        signIn();
    }
    QString url() const { return backend.origin() + QStringLiteral("/api/v1/things/7"); }
    const QJsonObject body{{QStringLiteral("name"), QStringLiteral("Ayesha")}};
};

TEST_F(ApiPutTest, SendsJsonWithTheToken)
{
    const ApiResponse r = run(api.put(url(), body));
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.payload().toObject(), body);
    const auto sent = requestsTo("PUT", QStringLiteral("/api/v1/things/{id}"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].header("authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(sent[0].header("content-type"), "application/json");
    EXPECT_EQ(sent[0].header("accept"), "application/json");
    EXPECT_EQ(sent[0].json(), body);
}

TEST_F(ApiPutTest, RetriesOnlyBusyAnswersAndFailures)
{
    const QString pattern = QStringLiteral("/api/v1/things/{id}");
    struct Case
    {
        const char *what;
        FakeFailure failure;
        int times;
        int expectedStatus;
        int expectedAttempts;
    };
    const Case cases[] = {
        {"503 three times, then 200", FakeFailure::withStatus(503), 3, 200, 4},
        {"503 four times", FakeFailure::withStatus(503), 4, 503, 4},
        {"429 once", FakeFailure::withStatus(429), 1, 200, 2},
        {"500 is final", FakeFailure::withStatus(500), 4, 500, 1},
        {"404 is final", FakeFailure::withStatus(404), 4, 404, 1},
        {"409 is final", FakeFailure::withStatus(409), 4, 409, 1},
        {"dropped twice", FakeFailure::dropped(), 2, 200, 3},
    };
    for (const Case &c : cases) {
        backend.clearRequests();
        backend.clearFailures();
        backend.failNext("PUT", pattern, c.failure, c.times);
        QElapsedTimer clock;
        clock.start();
        const ApiResponse r = run(api.put(url(), body));
        EXPECT_EQ(r.statusCode, c.expectedStatus) << c.what;
        EXPECT_FALSE(r.error.has_value()) << c.what;
        EXPECT_TRUE(r.data.has_value()) << c.what;
        EXPECT_EQ(backend.count("PUT", pattern), c.expectedAttempts) << c.what;
        if (c.expectedAttempts == 4)
            EXPECT_GE(clock.elapsed(), 70) << c.what;  // waits of 10, 20 and 40 ms at this scale
    }
}

TEST_F(ApiPutTest, FailuresEndWithStatusZeroAndTheLastError)
{
    // An HTML page is an unreadable answer: retried, then reported as such.
    backend.failNext("PUT", QStringLiteral("/api/v1/things/{id}"),
                     FakeFailure::withStatus(200, "<html><body>Gateway</body></html>"), 4);
    ApiResponse r = run(api.put(url(), body));
    EXPECT_EQ(r.statusCode, 0);
    ASSERT_TRUE(r.error.has_value());
    EXPECT_TRUE(r.error->startsWith(QStringLiteral("Invalid JSON in response: "))) << r.error->toStdString();
    EXPECT_EQ(backend.count("PUT", QStringLiteral("/api/v1/things/{id}")), 4);

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    r = run(api.put(QStringLiteral("http://127.0.0.1:%1/api/v1/things/7").arg(port), body));
    EXPECT_EQ(r.statusCode, 0);
    ASSERT_TRUE(r.error.has_value());
    EXPECT_TRUE(r.error->startsWith(QStringLiteral("No internet connection: "))) << r.error->toStdString();
    EXPECT_FALSE(CapturedLog::text().contains(kToken));
}

} // namespace
