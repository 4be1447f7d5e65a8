// QR sign-in against the fake backend, reached through the QR origin setting.
#include "auth_test_support.h"

#include "services/auth/desktop_qr_login_service.h"

#include <QJsonDocument>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

const QString kStatus = QStringLiteral("/api/mobile/auth/qr/status");
const QString kGenerate = QStringLiteral("/api/mobile/auth/qr/generate");

QString closedOrigin()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

class QrLoginTest : public AuthFlowFixture
{
protected:
    void SetUp() override
    {
        AuthFlowFixture::SetUp();
        EnvConfig::setRuntimeOverride(QString::fromLatin1(DesktopQrLoginService::kOriginKey), backend.origin());
        // The QR exchange never follows API_BASE_URL.
        EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), closedOrigin());
    }
    FakeQrLoginState &qr() { return backend.state<FakeQrLoginState>(); }

    struct Listened
    {
        QList<QJsonObject> statuses;
        int finished = 0;
    };
    QrStatusPoll *listen(const QJsonObject &generated, Listened &out, std::chrono::milliseconds period = 40ms)
    {
        QrStatusPoll *poll = DesktopQrLoginService::pollQrStatus(generated.value("qr_token").toString(),
                                                                 generated.value("session_secret").toString(), &owner,
                                                                 period);
        QObject::connect(poll, &QrStatusPoll::status, &owner, [&out](const QJsonObject &s) { out.statuses.append(s); });
        QObject::connect(poll, &QrStatusPoll::finished, &owner, [&out] { ++out.finished; });
        return poll;
    }

    QObject owner;
};

TEST_F(QrLoginTest, QrSignInCompletes)
{
    const QJsonObject generated = run(DesktopQrLoginService::generateQrToken());
    ASSERT_EQ(generated.value("success"), true);
    EXPECT_EQ(generated.keys(), (QStringList{"expires_at", "expires_in_seconds", "qr_token", "session_secret", "success"}));
    EXPECT_EQ(generated.value("expires_in_seconds").toInt(), 120);
    const QString token = generated.value("qr_token").toString();
    EXPECT_EQ(token, qr().lastQrToken);

    Listened out;
    listen(generated, out);
    ASSERT_TRUE(waitFor([&] { return out.statuses.size() >= 2; }));
    EXPECT_EQ(out.statuses.first(), (QJsonObject{{"success", true}, {"status", "pending"}}));
    ASSERT_TRUE(confirmQrLogin(backend, token));  // the phone scans and confirms

    ASSERT_TRUE(waitFor([&] { return out.finished > 0; }));
    EXPECT_EQ(out.statuses.last(), (QJsonObject{{"success", true},
                                                {"status", "confirmed"},
                                                {"token", backend.validToken()},
                                                {"user", auth().user}}));
    const int checks = qr().statusChecks;
    EXPECT_EQ(checks, out.statuses.size());
    spin(200);
    EXPECT_EQ(qr().statusChecks, checks);
    EXPECT_EQ(out.finished, 1);

    // The QR token and the secret stay out of the log, and nothing went to API_BASE_URL.
    EXPECT_FALSE(CapturedLog::text().contains(token));
    EXPECT_FALSE(CapturedLog::text().contains(generated.value("session_secret").toString()));
    EXPECT_TRUE(requestsTo("GET", kStatus).last().bearerToken().isEmpty());
}

TEST_F(QrLoginTest, TimesOutWithTheBackendsExpiry)
{
    qr().expiresInSeconds = 1;
    const QJsonObject generated = run(DesktopQrLoginService::generateQrToken());
    Listened out;
    listen(generated, out, 150ms);
    ASSERT_TRUE(waitFor([&] { return out.finished > 0; }, 5000));
    EXPECT_EQ(out.statuses.last(), (QJsonObject{{"success", false}, {"status", "expired"}, {"message", "QR code has expired"}}));
    for (qsizetype i = 0; i + 1 < out.statuses.size(); ++i)
        EXPECT_EQ(out.statuses[i].value("status").toString(), QStringLiteral("pending"));
    const int checks = qr().statusChecks;
    spin(400);
    EXPECT_EQ(qr().statusChecks, checks);
}

TEST_F(QrLoginTest, OneCheckAtATime)
{
    // Answers take 150 ms, the period is 10 ms: the next wait starts only after an answer.
    const QJsonObject generated = run(DesktopQrLoginService::generateQrToken());
    backend.failNext("GET", kStatus, FakeFailure::delayed(150), -1);
    Listened out;
    QElapsedTimer clock;
    clock.start();
    QPointer<QrStatusPoll> poll = listen(generated, out, 10ms);
    spin(700);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(out.statuses.size(), 2);
    EXPECT_LE(backend.count("GET", kStatus), elapsed / 150 + 1);

    // Cancelling stops the loop; the check in flight emits nothing.
    poll->cancel();
    const qsizetype emitted = out.statuses.size();
    const int sent = backend.count("GET", kStatus);
    spin(400);
    EXPECT_EQ(out.statuses.size(), emitted);
    EXPECT_LE(backend.count("GET", kStatus), sent + 1);  // at most the one already on its way
    EXPECT_EQ(out.finished, 0);

    // Deleting a poll with a check in flight is safe.
    backend.clearFailures();
    backend.failNext("GET", kStatus, FakeFailure::delayed(100));
    QPointer<QrStatusPoll> gone = listen(generated, out, 5ms);
    spin(30);
    delete gone.data();
    spin(200);
    EXPECT_EQ(out.statuses.size(), emitted);
}

TEST_F(QrLoginTest, StatusAnswers)
{
    const QJsonObject g = run(DesktopQrLoginService::generateQrToken());
    const QString token = g.value("qr_token").toString();
    const QString secret = g.value("session_secret").toString();
    const auto check = [&] { return run(DesktopQrLoginService::checkQrStatus(token, secret)); };
    struct Case
    {
        const char *name;
        FakeFailure failure;
        QJsonObject expected;
    };
    const QList<Case> cases{
        {"unknown status", FakeFailure::withStatus(200, R"({"success": true, "status": "weird", "message": "Odd"})"),
         {{"success", false}, {"status", "error"}, {"message", "Odd"}}},
        {"pending but 500", FakeFailure::withStatus(500, R"({"success": true, "status": "pending"})"),
         {{"success", false}, {"status", "error"}, {"message", "Failed to check QR status"}}},
        {"success false", FakeFailure::withStatus(200, R"({"success": false, "status": "pending"})"),
         {{"success", false}, {"status", "error"}, {"message", "Failed to check QR status"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.failNext("GET", kStatus, c.failure);
        EXPECT_EQ(check(), c.expected);
    }
    backend.failNext("GET", kStatus, FakeFailure::withStatus(200, "<html>"));
    QJsonObject r = check();
    EXPECT_EQ(r.value("status").toString(), QStringLiteral("error")) << jsonText(r);
    EXPECT_TRUE(r.value("message").toString().startsWith(QStringLiteral("Network error: ")));
    // Qt resends a request once by itself when the connection closes before any answer.
    backend.failNext("GET", kStatus, FakeFailure::dropped(), -1);
    r = check();
    backend.clearFailures();
    EXPECT_EQ(r.value("status").toString(), QStringLiteral("error"));
    EXPECT_TRUE(r.value("message").toString().startsWith(QStringLiteral("Network error: ")));
    EXPECT_FALSE(r.value("message").toString().contains(secret));
    EXPECT_FALSE(CapturedLog::text().contains(secret));

    // The backend's own refusals: a wrong secret and a QR code that was used.
    EXPECT_EQ(run(DesktopQrLoginService::checkQrStatus(token, QStringLiteral("guess"))),
              (QJsonObject{{"success", false}, {"status", "error"}, {"message", "Invalid session secret."}}));
    expireQrLogin(backend, token);
    EXPECT_EQ(check(), (QJsonObject{{"success", false}, {"status", "expired"}, {"message", "QR code has expired"}}));

    // An error ends the polling too.
    backend.failNext("GET", kStatus, FakeFailure::withStatus(503, R"({"success": false, "message": "Down"})"));
    Listened out;
    listen(g, out, 10ms);
    ASSERT_TRUE(waitFor([&] { return out.finished > 0; }));
    EXPECT_EQ(out.statuses, QList<QJsonObject>{(QJsonObject{{"success", false}, {"status", "error"}, {"message", "Down"}})});
}

TEST_F(QrLoginTest, QueryValuesAreEncoded)
{
    // Characters that would split or end the query if joined as they are.
    qr().nextQrToken = QStringLiteral("a+b&c=d#e%f g/?");
    const QJsonObject g = run(DesktopQrLoginService::generateQrToken());
    const QString token = g.value("qr_token").toString();
    ASSERT_EQ(token, QStringLiteral("a+b&c=d#e%f g/?"));
    qr().requests[token].sessionSecret = QStringLiteral("s+e&c=r#e%t");
    EXPECT_EQ(run(DesktopQrLoginService::checkQrStatus(token, QStringLiteral("s+e&c=r#e%t"))),
              (QJsonObject{{"success", true}, {"status", "pending"}}));
    const FakeRequest sent = requestsTo("GET", kStatus).last();
    EXPECT_EQ(sent.query.queryItems(QUrl::FullyDecoded).size(), 2);
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("qr_token"), QUrl::FullyDecoded), token);
}

TEST_F(QrLoginTest, GenerateFailuresAndPayload)
{
    backend.failNext("POST", kGenerate, FakeFailure::withStatus(503, R"({"success": false, "message": "Busy"})"));
    EXPECT_EQ(run(DesktopQrLoginService::generateQrToken()), (QJsonObject{{"success", false}, {"message", "Busy"}}));
    backend.failNext("POST", kGenerate, FakeFailure::withStatus(200, R"({"success": false})"));
    EXPECT_EQ(run(DesktopQrLoginService::generateQrToken()),
              (QJsonObject{{"success", false}, {"message", "Failed to generate QR code"}}));
    backend.failNext("POST", kGenerate, FakeFailure::withStatus(200, R"({"success": true})"));
    EXPECT_TRUE(run(DesktopQrLoginService::generateQrToken()).value("message").toString().startsWith("Network error: "));
    backend.failNext("POST", kGenerate, FakeFailure::malformed());
    EXPECT_TRUE(run(DesktopQrLoginService::generateQrToken()).value("message").toString().startsWith("Network error: "));
    EnvConfig::setRuntimeOverride(QString::fromLatin1(DesktopQrLoginService::kOriginKey), closedOrigin());
    const QJsonObject refused = run(DesktopQrLoginService::generateQrToken());
    EXPECT_EQ(refused.value("success"), false);
    EXPECT_TRUE(refused.value("message").toString().startsWith("Network error: "));

    // The payload: four members in this order, no blanks, the number 1.
    EXPECT_EQ(DesktopQrLoginService::generateQrData(QStringLiteral("tok-1")),
              QStringLiteral(R"({"type":"qr_login","token":"tok-1","app":"orvanta","v":1})"));
    const QString odd = QStringLiteral("a\"b\\c");
    const QJsonObject parsed = QJsonDocument::fromJson(DesktopQrLoginService::generateQrData(odd).toUtf8()).object();
    EXPECT_EQ(parsed.value("token").toString(), odd);
    EXPECT_TRUE(parsed.value("v").isDouble());
}

TEST(QrOriginTest, TheOriginIsASettingWithTheProductionDefault)
{
    EnvConfig::resetForTesting();
    EXPECT_EQ(DesktopQrLoginService::origin(), QString::fromLatin1(DesktopQrLoginService::kProductionOrigin));
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(DesktopQrLoginService::origin(), QString::fromLatin1(DesktopQrLoginService::kProductionOrigin));
    EnvConfig::setRuntimeOverride(QString::fromLatin1(DesktopQrLoginService::kOriginKey), QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_EQ(DesktopQrLoginService::origin(), QStringLiteral("http://127.0.0.1:9"));
    EnvConfig::resetForTesting();
}

} // namespace
