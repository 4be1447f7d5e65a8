// Session management and the token it shares with the REST client, against the fake backend.
#include "auth_test_support.h"

#include "models/auth/session_model.h"
#include "services/api/network_error.h"
#include "services/auth/auth_v2_service.h"
#include "services/auth/desktop_qr_login_service.h"
#include "services/config/preferences.h"
#include "services/config/user_data_isolation_service.h"
#include "services/session/doctor_session_holder.h"

#include <QJsonArray>
#include <QTcpServer>

using namespace orvanta;
using namespace orvanta::test;
using namespace std::chrono_literals;

namespace {

const QString kLogin = QStringLiteral("dr.rahman@example.com");
const QString kPassword = QStringLiteral("correct horse");
const QString kSessions = QStringLiteral("/api/mobile/auth/sessions");

class AuthV2Test : public AuthFlowFixture
{
protected:
    QJsonObject passwordSignIn() { return run(api.login(kLogin, kPassword)); }
    QList<SessionModel> listed()
    {
        const QJsonObject r = run(service.getActiveSessions());
        EXPECT_EQ(r.value("success"), true) << r.value("message").toString().toStdString();
        QList<SessionModel> out;
        for (const QJsonValue &v : r.value("sessions").toArray())
            out.append(SessionModel::fromJson(v.toObject()));
        return out;
    }
    static QString closedOrigin()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

    AuthV2Service service{{api}};
};

TEST_F(AuthV2Test, ListsRevokesOneAndRevokesTheOthers)
{
    const int tablet = sessions().addOther(QStringLiteral("iPad Pro"));
    ASSERT_EQ(passwordSignIn().value("success"), true);

    const QJsonObject all = run(service.getActiveSessions());
    EXPECT_EQ(all.value("total").toInt(), 3);
    EXPECT_EQ(all.value("max_allowed").toInt(), 3);
    QList<SessionModel> list = listed();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const SessionModel &s) { return s.isCurrent; }), 1);
    const auto current = std::find_if(list.begin(), list.end(), [](const SessionModel &s) { return s.isCurrent; });
    EXPECT_EQ(current->device, QString::fromLatin1(ApiService::kDeviceName));
    const int currentId = current->id;  // `list` is replaced below

    // The request carried the stored token.
    EXPECT_EQ(requestsTo("GET", kSessions).last().bearerToken(), kToken);

    EXPECT_EQ(run(service.revokeSession(tablet)),
              (QJsonObject{{"success", true}, {"message", "Session revoked."}}));
    list = listed();
    EXPECT_EQ(list.size(), 2);
    EXPECT_FALSE(std::any_of(list.begin(), list.end(), [&](const SessionModel &s) { return s.id == tablet; }));

    // The backend's refusals come through with its code and message.
    EXPECT_EQ(run(service.revokeSession(currentId)),
              (QJsonObject{{"success", false},
                           {"code", "CANNOT_REVOKE_CURRENT"},
                           {"message", "This device's session ends with sign-out."}}));
    EXPECT_EQ(run(service.revokeSession(999)).value("code").toString(), QStringLiteral("SESSION_NOT_FOUND"));

    const QJsonObject others = run(service.revokeOthers());
    EXPECT_EQ(others.value("success"), true);
    EXPECT_EQ(others.value("revoked_count").toInt(), 1);
    list = listed();
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list.first().isCurrent);
}

TEST_F(AuthV2Test, SessionRequestFailures)
{
    // Without a token nothing is sent; revokeOthers reports it without a code.
    EXPECT_EQ(run(service.getActiveSessions()),
              (QJsonObject{{"success", false}, {"code", "UNAUTHENTICATED"}, {"message", "Not authenticated"}}));
    EXPECT_EQ(run(service.revokeSession(7)),
              (QJsonObject{{"success", false}, {"code", "UNAUTHENTICATED"}, {"message", "Not authenticated"}}));
    EXPECT_EQ(run(service.revokeOthers()), (QJsonObject{{"success", false}, {"message", "Not authenticated"}}));
    EXPECT_TRUE(backend.requests().isEmpty());

    signIn();
    const QJsonObject expired{{"success", false},
                              {"code", "SESSION_EXPIRED"},
                              {"message", "Your session has expired. Please login again."}};
    const QJsonObject invalid{{"success", false},
                              {"code", "INVALID_RESPONSE"},
                              {"message", "Unexpected server response. Please try again."}};
    struct Case
    {
        const char *name;
        FakeFailure failure;
        QJsonObject fetch, revoke, others;
    };
    const QList<Case> cases{
        {"401 without JSON", FakeFailure::withStatus(401, "<html>nope</html>"), expired, expired, expired},
        {"JSON list", FakeFailure::withStatus(200, "[1, 2]"), invalid, invalid, invalid},
        {"not JSON", FakeFailure::withStatus(200, "oops"), invalid, invalid, invalid},
        {"refused without code",
         FakeFailure::withStatus(200, R"({"success": false, "message": "Backend says no"})"),
         {{"success", false}, {"code", "FETCH_FAILED"}, {"message", "Backend says no"}},
         {{"success", false}, {"code", "REVOKE_FAILED"}, {"message", "Backend says no"}},
         {{"success", false}, {"code", "REVOKE_OTHERS_FAILED"}, {"message", "Backend says no"}}},
        {"refused bare", FakeFailure::withStatus(500, R"({})"),
         {{"success", false}, {"code", "FETCH_FAILED"}, {"message", "Unable to fetch sessions."}},
         {{"success", false}, {"code", "REVOKE_FAILED"}, {"message", "Failed to revoke session"}},
         {{"success", false}, {"code", "REVOKE_OTHERS_FAILED"}, {"message", "Failed to logout from other devices"}}},
        {"dropped", FakeFailure::dropped(),
         {{"success", false},
          {"code", "NETWORK_ERROR"},
          {"message", "Unable to fetch sessions. Please check your connection and try again."}},
         {{"success", false},
          {"code", "NETWORK_ERROR"},
          {"message", "Unable to revoke session. Please check your connection and try again."}},
         {{"success", false},
          {"code", "NETWORK_ERROR"},
          {"message", "Unable to logout from other devices. Please check your connection."}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every attempt: Qt resends a request once by itself when the connection drops.
        backend.failNext("GET", kSessions, c.failure, -1);
        QJsonObject r = run(service.getActiveSessions());
        EXPECT_EQ(r, c.fetch) << jsonText(r);
        backend.failNext("DELETE", kSessions + "/{id}", c.failure, -1);
        r = run(service.revokeSession(7));
        EXPECT_EQ(r, c.revoke) << jsonText(r);
        backend.failNext("POST", kSessions + "/revoke-others", c.failure, -1);
        r = run(service.revokeOthers());
        EXPECT_EQ(r, c.others) << jsonText(r);
        backend.clearFailures();
    }
    // An expired session changes nothing here: the token stays until the doctor is signed out.
    EXPECT_EQ(run(service.getToken()), std::optional<QString>(kToken));

    // No answer within the time limit.
    AuthV2Service impatient{{.api = api, .requestTimeout = 150ms}};
    backend.failNext("GET", kSessions, FakeFailure::delayed(1500));
    EXPECT_EQ(run(impatient.getActiveSessions()).value("code").toString(), QStringLiteral("NETWORK_ERROR"));
    EXPECT_TRUE(CapturedLog::text().contains(QStringLiteral("Request timed out")));

    // A success without "revoked_count" counts 0.
    backend.failNext("POST", kSessions + "/revoke-others", FakeFailure::withStatus(200, R"({"success": true})"));
    EXPECT_EQ(run(service.revokeOthers()), (QJsonObject{{"success", true},
                                                        {"message", "Logged out from all other devices"},
                                                        {"revoked_count", 0}}));
    EXPECT_FALSE(CapturedLog::text().contains(kToken));
}

TEST_F(AuthV2Test, TooManySessionsSignsInAfterRemovingSessions)
{
    sessions().addOther(QStringLiteral("Android phone"));
    sessions().addOther(QStringLiteral("Reception laptop"));

    const QJsonObject refused = passwordSignIn();
    ASSERT_EQ(refused.value("code").toString(), QStringLiteral("MAX_SESSIONS_REACHED"));
    const QJsonArray offered = refused.value("sessions").toArray();
    ASSERT_EQ(offered.size(), 3);
    EXPECT_FALSE(run(service.getToken()).has_value());
    const int picked = SessionModel::fromJson(offered.at(1).toObject()).id;

    const QJsonObject result = run(service.deleteSessionsAndLogin(kLogin, kPassword, {picked}));
    EXPECT_EQ(result.value("success"), true);
    EXPECT_EQ(result.value("token").toString(), kToken);
    EXPECT_EQ(result.value("token_type").toString(), QStringLiteral("Bearer"));
    EXPECT_EQ(result.value("deleted_sessions").toInt(), 1);
    EXPECT_EQ(result.value("active_sessions").toInt(), 3);
    EXPECT_EQ(result.value("max_sessions").toInt(), 3);
    EXPECT_EQ(result.value("user").toObject().value("name").toString(), QStringLiteral("Dr. Rahman"));
    EXPECT_TRUE(result.value("message").isString());
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), kToken);

    // The request, as the backend documents it: key order, the desktop label, no token.
    const FakeRequest sent = requestsTo("POST", "/api/mobile/auth/delete-sessions-and-login").last();
    EXPECT_EQ(sent.body, QByteArray(R"({"login":"dr.rahman@example.com","password":"correct horse","session_ids":[)")
                             + QByteArray::number(picked)
                             + R"(],"device_name":"Orvanta RX Desktop","device_type":"desktop"})");
    EXPECT_TRUE(sent.bearerToken().isEmpty());

    // Signed in: the session list works with the new token and shows this device.
    QList<SessionModel> list = listed();
    EXPECT_EQ(list.size(), 3);
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const SessionModel &s) { return s.isCurrent; }));
    EXPECT_FALSE(std::any_of(list.begin(), list.end(), [&](const SessionModel &s) { return s.id == picked; }));
}

TEST_F(AuthV2Test, DeleteSessionsAndLoginRefusalsAndThePasswordStaysOutOfTheLog)
{
    const QString secret = QStringLiteral("pw-9f3c-never-logged");
    QJsonObject r = run(service.deleteSessionsAndLogin(kLogin, secret, {7}));
    EXPECT_EQ(r, (QJsonObject{{"success", false},
                              {"code", "INVALID_CREDENTIALS"},
                              {"message", "The provided credentials are incorrect."},
                              {"active_sessions", QJsonValue()},
                              {"max_sessions", QJsonValue()}})) << jsonText(r);

    // A refusal without code or message.
    backend.failNext("POST", "/api/mobile/auth/delete-sessions-and-login",
                     FakeFailure::withStatus(422, R"({"success": false, "active_sessions": 3, "max_sessions": 3})"));
    EXPECT_EQ(run(service.deleteSessionsAndLogin(kLogin, secret, {7})),
              (QJsonObject{{"success", false},
                           {"code", "DELETE_FAILED"},
                           {"message", "Failed to delete sessions"},
                           {"active_sessions", 3},
                           {"max_sessions", 3}}));

    // A success that carries no token stores nothing.
    backend.failNext("POST", "/api/mobile/auth/delete-sessions-and-login",
                     FakeFailure::withStatus(200, R"({"success": true, "user": {"id": 42}})"));
    r = run(service.deleteSessionsAndLogin(kLogin, secret, {7}));
    EXPECT_EQ(r.value("success"), true);
    EXPECT_TRUE(r.value("token").isNull());
    EXPECT_TRUE(r.value("deleted_sessions").isNull());
    EXPECT_FALSE(keychain->entries.contains(QStringLiteral("auth_token")));

    // A body that is not JSON, a dropped connection and nobody listening: the network advice.
    backend.failNext("POST", "/api/mobile/auth/delete-sessions-and-login", FakeFailure::withStatus(200, "<html>"));
    r = run(service.deleteSessionsAndLogin(kLogin, secret, {7}));
    EXPECT_EQ(r.value("code").toString(), QStringLiteral("NETWORK_ERROR"));
    EXPECT_FALSE(r.value("message").toString().isEmpty());
    backend.failNext("POST", "/api/mobile/auth/delete-sessions-and-login", FakeFailure::dropped(), -1);
    EXPECT_EQ(run(service.deleteSessionsAndLogin(kLogin, secret, {7})).value("code").toString(),
              QStringLiteral("NETWORK_ERROR"));
    backend.clearFailures();
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), closedOrigin());
    r = run(service.deleteSessionsAndLogin(kLogin, secret, {7}));
    EXPECT_EQ(r,
              (QJsonObject{{"success", false},
                           {"code", "NETWORK_ERROR"},
                           {"message", NetworkError::userMessage(NetworkFailure::fromReply(
                                           QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused")))}}))
        << jsonText(r);

    EXPECT_FALSE(CapturedLog::text().isEmpty());
    EXPECT_FALSE(CapturedLog::text().contains(secret));
}

// The password, the QR session secret and the tokens they bring back go only over https or to
// this machine. 0.0.0.0 reaches the local backend but is no loopback address: it stands for any
// host over plain http, so a request that slipped through would show up here.
TEST_F(AuthV2Test, SecretsGoOnlyWhereTheTokenMay)
{
    QUrl plain(backend.origin());
    plain.setHost(QStringLiteral("0.0.0.0"));
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), plain.toString());
    EnvConfig::setRuntimeOverride(QString::fromLatin1(DesktopQrLoginService::kOriginKey), plain.toString());
    const QJsonObject refusal{{"success", false},
                              {"code", "INSECURE_ORIGIN"},
                              {"message", QString::fromLatin1(ApiService::kInsecureOriginMessage)}};

    EXPECT_EQ(passwordSignIn(), refusal);
    EXPECT_EQ(run(service.deleteSessionsAndLogin(kLogin, kPassword, {7})), refusal);
    const QJsonObject generated = run(DesktopQrLoginService::generateQrToken());
    EXPECT_EQ(generated.value("success"), false);
    EXPECT_TRUE(generated.value("message").toString().contains("https"));
    EXPECT_EQ(run(DesktopQrLoginService::checkQrStatus("qr", "secret")).value("status"), "error");
    EXPECT_TRUE(backend.requests().isEmpty()) << "nothing was sent";
}

TEST_F(AuthV2Test, LogoutAllSignsThisDeviceOutEverywhere)
{
    int audits = 0;
    int marks = 0;
    DoctorSessionHolder doctor;
    UserDataIsolationService isolation({Preferences::instance(), doctor});
    AuthV2Service everywhere(
        {api,
         AuthV2Service::LogoutAllHooks{[&audits]() -> QCoro::Task<void> {
                                           ++audits;
                                           co_return;
                                       },
                                       [&marks]() -> QCoro::Task<void> {
                                           ++marks;
                                           co_return;
                                       },
                                       [&isolation]() { return isolation.setCurrentUser(std::nullopt); }}});

    ASSERT_EQ(passwordSignIn().value("success"), true);
    run(isolation.setCurrentUser(QStringLiteral("42")));
    EXPECT_TRUE(run(everywhere.logoutAll()));
    const FakeRequest sent = requestsTo("POST", "/api/mobile/auth/v2/logout-all").last();
    EXPECT_EQ(sent.bearerToken(), kToken);
    EXPECT_EQ(sessions().logoutAlls, 1);
    EXPECT_FALSE(run(everywhere.getToken()).has_value());
    EXPECT_FALSE(keychain->entries.contains(QStringLiteral("auth_token")));
    EXPECT_EQ(audits, 1);
    EXPECT_EQ(marks, 1);
    EXPECT_FALSE(doctor.current());

    // Without a token nothing is sent, and this device still signs out.
    backend.clearRequests();
    EXPECT_TRUE(run(everywhere.logoutAll()));
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(marks, 2);

    // The backend out of reach: the token goes, the rest stays for another try.
    signIn();
    run(isolation.setCurrentUser(QStringLiteral("42")));
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), closedOrigin());
    EXPECT_FALSE(run(everywhere.logoutAll()));
    EXPECT_FALSE(keychain->entries.contains(QStringLiteral("auth_token")));
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(doctor.userId(), std::optional<QString>(QStringLiteral("42")));
    EXPECT_EQ(audits, 3);
}

TEST_F(AuthV2Test, TheTokenIsTheRestClientsToken)
{
    run(service.saveToken(QStringLiteral("tok-a")));
    EXPECT_EQ(run(api.getToken()), std::optional<QString>(QStringLiteral("tok-a")));
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), QStringLiteral("tok-a"));

    // A sign-out through the REST client alone is seen here at once: no session call can
    // carry the signed-out doctor's token afterwards.
    run(api.clearToken());
    EXPECT_FALSE(run(service.getToken()).has_value());
    EXPECT_EQ(run(service.getActiveSessions()).value("code").toString(), QStringLiteral("UNAUTHENTICATED"));

    run(api.saveToken(QStringLiteral("tok-b")));
    EXPECT_EQ(run(service.getToken()), std::optional<QString>(QStringLiteral("tok-b")));
    run(service.clearToken());
    EXPECT_FALSE(run(api.getToken()).has_value());

    EXPECT_EQ(service.authV2BaseUrl(), backend.origin() + QStringLiteral("/api/mobile/auth/v2"));
}

TEST_F(AuthV2Test, AnOldTokenInThePreferencesMovesToTheKeychain)
{
    Preferences::instance().setString(QStringLiteral("auth_token"), QStringLiteral("legacy-token"));
    EXPECT_EQ(run(service.getToken()), std::optional<QString>(QStringLiteral("legacy-token")));
    EXPECT_EQ(keychain->entries.value(QStringLiteral("auth_token")), QStringLiteral("legacy-token"));
    // Not left in the clear on disk.
    EXPECT_FALSE(Preferences::instance().getString(QStringLiteral("auth_token")).has_value());
}

TEST_F(AuthV2Test, SessionIdIsOnePathSegment)
{
    RawRequestLineServer server;
    EnvConfig::setRuntimeOverride(QStringLiteral("API_BASE_URL"), server.origin());
    signIn();
    run(service.revokeSession(-12));
    ASSERT_EQ(server.lines.size(), 1);
    EXPECT_EQ(server.lines.first(), QByteArray("DELETE /api/mobile/auth/sessions/-12 HTTP/1.1"));
}

} // namespace
