#include "services/api/api_service.h"

#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "support/backend/fake_backend.h"
#include "support/test_api.h"
#include "support/test_support.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QMutex>
#include <QTcpServer>

using namespace orvanta;
using namespace std::chrono_literals;
using orvanta::test::FakeBackend;
using orvanta::test::FakeFailure;
using orvanta::test::FakeReply;
using orvanta::test::FakeRequest;
using orvanta::test::run;

namespace {

const QString kToken = QStringLiteral("tok-9f8e7d6c5b4a");

using orvanta::test::LogCapture;

class ApiServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.start());
        backend.setValidToken(kToken);
        EnvConfig::resetForTesting();
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
        backend.route("GET", QStringLiteral("/api/v1/things"),
                      [](const FakeRequest &r) {
                          return FakeReply::envelope(QJsonObject{{QStringLiteral("q"), r.query.toString()}});
                      });
        backend.route("POST", QStringLiteral("/api/v1/things"),
                      [](const FakeRequest &r) { return FakeReply::envelope(r.json(), QStringLiteral("Stored"), 201); });
    }
    void TearDown() override { EnvConfig::resetForTesting(); }

    QString url(const QString &path = QStringLiteral("/api/v1/things")) const { return backend.origin() + path; }
    // Another client over the same preferences and keychain, with these waits.
    ApiService::Deps deps(ApiService::Timing timing = orvanta::test::quickApiTiming())
    {
        return ApiService::Deps{prefs, *keychain, timing};
    }
    static ApiService::Timing waits(std::chrono::milliseconds backoffUnit, std::chrono::milliseconds perAttempt)
    {
        ApiService::Timing t;
        t.backoffUnit = backoffUnit;
        t.getTimeout = perAttempt;
        t.postTimeout = perAttempt;
        return t;
    }

    orvanta::test::TempDir dir;
    FakeBackend backend;
    std::shared_ptr<InMemoryKeyStore> keychain = std::make_shared<InMemoryKeyStore>();
    Preferences &prefs = orvanta::test::preferencesIn(dir);
    ApiService api{deps()};
};

TEST_F(ApiServiceTest, GetAndPostCarryTheTokenAndDecodeTheEnvelope)
{
    run(api.saveToken(kToken));
    const ApiResponse got = run(api.get(url()));
    EXPECT_EQ(got.statusCode, 200);
    EXPECT_TRUE(got.envelopeSucceeded());
    EXPECT_FALSE(got.error.has_value());

    const ApiResponse posted = run(api.post(url(), QJsonObject{{QStringLiteral("name"), QStringLiteral("x")}}));
    EXPECT_EQ(posted.statusCode, 201);
    EXPECT_EQ(posted.payload().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("x"));
    EXPECT_EQ(posted.message(), QStringLiteral("Stored"));

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const FakeRequest &r : requests) {
        EXPECT_EQ(r.header("authorization"), "Bearer " + kToken.toUtf8());
        EXPECT_EQ(r.header("accept"), "application/json");
    }
    EXPECT_EQ(requests[1].header("content-type"), "application/json");
}

TEST_F(ApiServiceTest, UnauthenticatedAnswerIsReturnedAtOnceAndKeepsTheToken)
{
    // Any call whose token the backend refuses ends the session, not only the user check.
    int expired = 0;
    api.setTokenExpiryListener([&expired] { ++expired; });
    run(api.saveToken(QStringLiteral("stale")));
    const ApiResponse r = run(api.get(url()));
    EXPECT_EQ(r.statusCode, 401);
    EXPECT_EQ(expired, 1);
    api.setTokenExpiryListener({});
    EXPECT_EQ(r.message(), QStringLiteral("Unauthenticated."));
    EXPECT_EQ(backend.count("GET", QStringLiteral("/api/v1/things")), 1);
    EXPECT_EQ(run(api.getToken()), QStringLiteral("stale"));
}

// What one GET or POST does against a scripted sequence of failures.
TEST_F(ApiServiceTest, RetriesAndErrorShapes)
{
    struct Case
    {
        const char *what;
        QByteArray method;
        FakeFailure failure;
        int times;
        int expectedCalls;  // Qt may add one resend of its own when a connection drops unanswered
        int expectedStatus;
        bool expectData;
        QString errorStart;  // empty: no error
    };
    const QByteArray kErrorPage = "<html><body>Bad gateway</body></html>";
    const Case cases[] = {
        {"GET 503 then 200", "GET", FakeFailure::withStatus(503), 1, 2, 200, true, {}},
        {"GET four 502", "GET", FakeFailure::withStatus(502), 4, 4, 502, true, {}},
        {"GET 500 not retried", "GET", FakeFailure::withStatus(500), 1, 1, 500, true, {}},
        {"GET 404 not retried", "GET", FakeFailure::withStatus(404), 1, 1, 404, true, {}},
        {"GET dropped then answered", "GET", FakeFailure::dropped(), 1, 2, 200, true, {}},
        {"GET always dropped", "GET", FakeFailure::dropped(), -1, 4, 0, false,
         QStringLiteral("No internet connection: ")},
        {"GET timing out", "GET", FakeFailure::delayed(600), -1, 4, 0, false, QStringLiteral("Request timed out")},
        {"GET 2xx body not JSON", "GET", FakeFailure::malformed(), -1, 1, 200, false, {}},
        // A proxy's error page is a failed attempt, not an answer of the backend.
        {"GET 500 page not JSON", "GET", FakeFailure::withStatus(500, kErrorPage), -1, 4, 0, false,
         QStringLiteral("Invalid JSON in response: ")},
        {"GET 502 page then 200", "GET", FakeFailure::withStatus(502, kErrorPage), 1, 2, 200, true, {}},
        {"POST 500 page not sent again", "POST", FakeFailure::withStatus(500, kErrorPage), 1, 1, 0, false,
         QStringLiteral("Invalid JSON in response: ")},
        {"POST 503 not retried once sent", "POST", FakeFailure::withStatus(503), 1, 1, 503, true, {}},
        {"POST dropped not retried", "POST", FakeFailure::dropped(), -1, 1, 0, false,
         QStringLiteral("No internet connection: ")},
        {"POST timing out not retried", "POST", FakeFailure::delayed(600), 1, 1, 0, false,
         QStringLiteral("Request timed out")},
        {"POST 2xx body not JSON", "POST", FakeFailure::malformed(), 1, 1, 200, false, {}},
    };
    run(api.saveToken(kToken));
    ApiService quick{deps(waits(10ms, 300ms))};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearFailures();
        backend.clearRequests();
        backend.failNext(c.method, QStringLiteral("/api/v1/things"), c.failure, c.times);
        const ApiResponse r = c.method == "GET" ? run(quick.get(url())) : run(quick.post(url(), QJsonObject{}));
        // Late answers of timed-out attempts may still arrive; let them land before counting.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < (c.failure.delayMs ? 700 : 0))
            orvanta::test::processEvents();
        const int calls = backend.count(c.method, QStringLiteral("/api/v1/things"));
        const bool dropped = c.failure.dropConnection;
        EXPECT_GE(calls, c.expectedCalls);
        EXPECT_LE(calls, dropped ? c.expectedCalls + 1 : c.expectedCalls);
        EXPECT_EQ(r.statusCode, c.expectedStatus);
        EXPECT_EQ(r.data.has_value(), c.expectData);
        if (c.errorStart.isEmpty())
            EXPECT_FALSE(r.error.has_value()) << r.error.value_or(QString()).toStdString();
        else
            EXPECT_TRUE(r.error.value_or(QString()).startsWith(c.errorStart)) << r.error.value_or(QString()).toStdString();
    }
}

// The server stored the POST, then the connection broke before the answer. Whatever the
// HTTP layer does next, the backend applies it once.
TEST_F(ApiServiceTest, PostIsAppliedOnceWhenTheAnswerIsLost)
{
    int applied = 0;
    backend.route("POST", QStringLiteral("/api/v1/orders"), [&applied](const FakeRequest &) {
        ++applied;
        return FakeReply::envelope(QJsonObject{{QStringLiteral("n"), applied}}, QStringLiteral("Stored"), 201);
    });
    run(api.saveToken(kToken));
    backend.failNext("POST", QStringLiteral("/api/v1/orders"), FakeFailure::droppedAfterHandling());
    run(api.post(url(QStringLiteral("/api/v1/orders")), QJsonObject{}));
    EXPECT_EQ(applied, 1);
    const auto posts = backend.requests();
    ASSERT_FALSE(posts.isEmpty());
    for (const FakeRequest &r : posts)
        EXPECT_EQ(r.header("idempotency-key"), posts.first().header("idempotency-key"));
    EXPECT_FALSE(posts.first().header("idempotency-key").isEmpty());

    // A second call is a new request with a key of its own.
    run(api.post(url(QStringLiteral("/api/v1/orders")), QJsonObject{}));
    EXPECT_EQ(applied, 2);
}

TEST_F(ApiServiceTest, PostIsRetriedWhenItNeverLeft)
{
    // A port nobody listens on refuses the connection before anything is sent.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    QElapsedTimer timer;
    timer.start();
    const ApiResponse r = run(api.post(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort), QJsonObject{}));
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_TRUE(r.error.value_or(QString()).startsWith(QStringLiteral("No internet connection: ")));
    EXPECT_GE(timer.elapsed(), 70);  // three waits of 10, 20 and 40 ms
}

TEST_F(ApiServiceTest, BackoffWaitsGrowWithBoundedJitter)
{
    ApiService standard{deps(ApiService::Timing{})};
    for (int n = 0; n < 3; ++n) {
        const qint64 base = 1000LL << n;
        const auto d = standard.backoffDelay(n).count();
        EXPECT_GE(d, base);
        EXPECT_LE(d, base + base * 198 / 1000);
    }
    // One real wait: a 503 is tried again after the delay (its length is the formula's, above;
    // a timer may fire a little early, so the wall clock proves nothing more).
    ApiService slow{deps(waits(1000ms, 2s))};
    backend.failNext("GET", QStringLiteral("/api/v1/things"), FakeFailure::withStatus(503));
    EXPECT_EQ(run(slow.get(url())).statusCode, 401); // no token: the route refuses, after the retry
    EXPECT_EQ(backend.count("GET", QStringLiteral("/api/v1/things")), 2);
}

TEST_F(ApiServiceTest, EmptyBodyIsNeitherDataNorError)
{
    backend.route("GET", QStringLiteral("/api/v1/empty"), [](const FakeRequest &) { return FakeReply::text(200, {}); },
                  false);
    const ApiResponse r = run(api.get(url(QStringLiteral("/api/v1/empty"))));
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_FALSE(r.data.has_value());
    EXPECT_FALSE(r.error.has_value());
}

TEST_F(ApiServiceTest, ScalarJsonAndCharsetAreDecoded)
{
    backend.route("GET", QStringLiteral("/api/v1/scalar"),
                  [](const FakeRequest &) { return FakeReply::text(200, "\"\xe9t\xe9\"", "application/json; charset=iso-8859-1"); },
                  false);
    const ApiResponse r = run(api.get(url(QStringLiteral("/api/v1/scalar"))));
    ASSERT_TRUE(r.data.has_value());
    EXPECT_EQ(r.data->toString(), QStringLiteral("été"));
}

TEST_F(ApiServiceTest, QueryParametersReplaceTheUrlQueryOnlyWhenGiven)
{
    run(api.saveToken(kToken));
    run(api.get(url() + QStringLiteral("?page=2")));
    run(api.get(url() + QStringLiteral("?page=2"), {{QStringLiteral("search"), QStringLiteral("A+B & C=D")}}));
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_FALSE(requests[1].query.hasQueryItem(QStringLiteral("page")));
    EXPECT_EQ(requests[1].query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), QStringLiteral("A+B & C=D"));
}

TEST_F(ApiServiceTest, TokenGoesOnlyToTheBackendOrigin)
{
    struct Case
    {
        const char *backendBase;
        const char *requestUrl;
        bool carries;
    };
    const Case cases[] = {
        {"https://api.example.com", "https://api.example.com/api/v1/x", true},
        {"https://api.example.com/", "https://API.example.com:443/api/v1/x", true},
        {"https://api.example.com", "http://api.example.com/api/v1/x", false},
        {"https://api.example.com", "https://api.example.com.evil.net/x", false},
        {"https://api.example.com", "https://api.example.com:8443/x", false},
        {"https://api.example.com", "https://other.example.com/x", false},
        {"http://api.example.com", "http://api.example.com/x", false},  // plain http off loopback
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/x", true},
        {"http://localhost:8080", "http://localhost:8080/x", true},
        {"http://127.0.0.1:8080", "http://127.0.0.1:9090/x", false},
    };
    for (const Case &c : cases) {
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), QString::fromLatin1(c.backendBase));
        EXPECT_EQ(ApiService::mayCarryToken(QUrl(QString::fromLatin1(c.requestUrl))), c.carries)
            << c.backendBase << " -> " << c.requestUrl;
    }

    // Over real sockets: a second server on another port never sees the token.
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), backend.origin());
    FakeBackend other;
    ASSERT_TRUE(other.start());
    other.route("GET", QStringLiteral("/x"), [](const FakeRequest &) { return FakeReply::envelope(QJsonValue()); },
                false);
    run(api.saveToken(kToken));
    EXPECT_EQ(run(api.get(other.origin() + QStringLiteral("/x"))).statusCode, 200);
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_TRUE(other.requests()[0].header("authorization").isEmpty());
}

// The token reaches the backend only in the Authorization header, and never a log line,
// whatever the outcome of the calls.
TEST_F(ApiServiceTest, TokenNeverLeaksIntoBodiesQueriesOrLogs)
{
    LogCapture capture;
    LogCapture::clear();
    ApiService quick{deps(waits(1ms, 300ms))};
    run(quick.saveToken(kToken));
    run(quick.get(url(), {{QStringLiteral("patient_id"), QStringLiteral("P-1")}}));
    run(quick.post(url(), QJsonObject{{QStringLiteral("a"), 1}}));
    backend.failNext("GET", QStringLiteral("/api/v1/things"), FakeFailure::dropped(), -1);
    run(quick.get(url()));
    backend.failNext("POST", QStringLiteral("/api/v1/things"), FakeFailure::malformed());
    run(quick.post(url(), QJsonObject{}));
    run(quick.get(url(QStringLiteral("/api/v1/missing"))));

    ASSERT_FALSE(backend.requests().isEmpty());
    for (const FakeRequest &r : backend.requests()) {
        EXPECT_FALSE(r.body.contains(kToken.toUtf8()));
        EXPECT_FALSE(r.query.toString().contains(kToken));
        EXPECT_FALSE(r.path.contains(kToken));
        for (auto it = r.headers.cbegin(); it != r.headers.cend(); ++it) {
            if (it.key() != "authorization") {
                EXPECT_FALSE(it.value().contains(kToken.toUtf8())) << it.key().toStdString();
            }
        }
    }
    const QStringList lines = LogCapture::lines();
    EXPECT_FALSE(lines.isEmpty());
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
    // Queries may name patients: logs show paths only.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("P-1"))) << line.toStdString();
}

TEST_F(ApiServiceTest, LegacyPreferenceTokenMovesToTheKeychain)
{
    Preferences::instance().setString(QStringLiteral("auth_token"), QStringLiteral("legacy"));
    EXPECT_EQ(run(api.getToken()), QStringLiteral("legacy"));
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), QStringLiteral("legacy"));
    EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("auth_token")));
}

TEST_F(ApiServiceTest, LegacyTokenStaysInMemoryOnlyWhenTheKeychainFails)
{
    keychain->failing = true;
    Preferences::instance().setString(QStringLiteral("auth_token"), QStringLiteral("legacy"));
    EXPECT_EQ(run(api.getToken()), QStringLiteral("legacy"));
    // Gone from the plain file at once, even though the keychain could not take it.
    EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("auth_token")));
    EXPECT_TRUE(keychain->entries.isEmpty());
    EXPECT_EQ(run(api.getToken()), QStringLiteral("legacy"));

    // saveToken behaves the same: memory only, nothing in the preferences.
    run(api.saveToken(QStringLiteral("fresh")));
    EXPECT_EQ(run(api.getToken()), QStringLiteral("fresh"));
    EXPECT_FALSE(Preferences::instance().containsKey(QStringLiteral("auth_token")));
}

TEST_F(ApiServiceTest, TokenSourcesInOrder)
{
    // Nothing anywhere: no token, requests go out without Authorization.
    EXPECT_FALSE(run(api.getToken()).has_value());
    run(api.get(url()));
    EXPECT_TRUE(backend.requests().last().header("authorization").isEmpty());

    // The offline sign-in's token is used last and written to the keychain.
    const auto offline = []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("offline"); };
    ApiService fresh{deps()};
    fresh.setOfflineTokenSource(offline);
    EXPECT_EQ(run(fresh.getToken()), QStringLiteral("offline"));
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), QStringLiteral("offline"));

    // The keychain comes before it.
    ApiService restarted{deps()};
    keychain->entries.insert(QStringLiteral("auth_token"), QStringLiteral("kept"));
    restarted.setOfflineTokenSource(offline);
    EXPECT_EQ(run(restarted.getToken()), QStringLiteral("kept"));

    // A 401 seen by the current-user check forgets the cached token and tells the listener.
    int expired = 0;
    restarted.setTokenExpiryListener([&expired] { ++expired; });
    restarted.handleResponseStatus(500);
    EXPECT_EQ(expired, 0);
    restarted.handleResponseStatus(401);
    EXPECT_EQ(expired, 1);
    keychain->entries.clear();
    EXPECT_FALSE(run(restarted.getToken()).has_value() && *run(restarted.getToken()) == QStringLiteral("kept"));

    run(restarted.saveToken(QStringLiteral("again")));
    run(restarted.clearToken());
    EXPECT_FALSE(keychain->entries.contains(QStringLiteral("auth_token")));
    EXPECT_NE(run(restarted.getToken()), std::optional<QString>(QStringLiteral("again")));
}

TEST_F(ApiServiceTest, PatientLookupByDisplayId)
{
    backend.route("GET", QStringLiteral("/api/v1/patients"), [](const FakeRequest &r) {
        const QString id = r.query.queryItemValue(QStringLiteral("patient_id"), QUrl::FullyDecoded);
        if (id == QStringLiteral("P+1&2"))
            return FakeReply::envelope(QJsonArray{QJsonObject{{QStringLiteral("patient_id"), id}}});
        return FakeReply::envelope(QJsonArray{});
    });
    EXPECT_FALSE(run(api.getPatientByPatientId(QStringLiteral("P+1&2"))).has_value());  // no token: not asked
    EXPECT_EQ(backend.requests().size(), 0);

    run(api.saveToken(kToken));
    const auto found = run(api.getPatientByPatientId(QStringLiteral("P+1&2")));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->value(QStringLiteral("patient_id")).toString(), QStringLiteral("P+1&2"));
    EXPECT_FALSE(run(api.getPatientByPatientId(QStringLiteral("P-2"))).has_value());
}

} // namespace
