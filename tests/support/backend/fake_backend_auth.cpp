#include "support/backend/fake_backend_api2.h"
#include "support/backend/fake_backend_sessions.h"

namespace orvanta::test {

QString decodedParam(const FakeRequest &request, const QString &name)
{
    // The backend decodes the path before matching, so this is the id as the client meant it.
    return request.params.value(name);
}

void registerFakeBackendAuth(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    const QString base = QStringLiteral("/api/mobile/auth");
    backend.route(
        "POST", base + QStringLiteral("/login"),
        [b](const FakeRequest &r) {
            auto &s = b->state<FakeAuthState>();
            const QJsonObject body = r.json();
            if (body.value(QStringLiteral("login")).toString() != s.login ||
                body.value(QStringLiteral("password")).toString() != s.password)
                return FakeReply::json(401, QJsonObject{{QStringLiteral("success"), false},
                                                        {QStringLiteral("code"), QStringLiteral("INVALID_CREDENTIALS")},
                                                        {QStringLiteral("message"),
                                                         QStringLiteral("The provided credentials are incorrect.")}});
            if (s.sessionsFull || b->state<FakeSessionsState>().others(b->validToken()).size() >= s.maxSessions)
                return fakeMaxSessionsReply(*b);
            fakeSignInSession(*b, body.value(QStringLiteral("device_name")).toString());
            s.activeSessions = int(b->state<FakeSessionsState>().sessions.size());
            return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                    {QStringLiteral("token"), b->validToken()},
                                                    {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                                    {QStringLiteral("user"), s.user},
                                                    {QStringLiteral("active_sessions"), s.activeSessions},
                                                    {QStringLiteral("max_sessions"), s.maxSessions}});
        },
        false);
    backend.route("GET", base + QStringLiteral("/me"),
                  [b](const FakeRequest &) { return FakeReply::envelope(b->state<FakeAuthState>().user); });
    backend.route("GET", base + QStringLiteral("/check"),
                  [](const FakeRequest &) { return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}}); });
    backend.route("POST", base + QStringLiteral("/logout"), [b](const FakeRequest &) {
        ++b->state<FakeAuthState>().logouts;
        auto &sessions = b->state<FakeSessionsState>().sessions;
        sessions.removeIf([b](const FakeSession &x) { return x.token == b->validToken(); });
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}});
    });

    backend.install(registerFakeBackendSessions);
    backend.install(registerFakeBackendDeviceAuth);
    backend.install(registerFakeBackendQrLogin);
}

} // namespace orvanta::test
