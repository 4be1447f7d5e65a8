#include "support/backend/fake_backend_sessions.h"

#include "support/backend/fake_backend_api2.h"

#include <QUuid>

#include <algorithm>

namespace orvanta::test {

namespace {

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

FakeReply failure(int status, const QString &code, const QString &message)
{
    return FakeReply::json(status, QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("code"), code},
                                               {QStringLiteral("message"), message}});
}

// The current session ends: its token must stop working everywhere.
void rotateToken(FakeBackend &backend)
{
    backend.setValidToken(QStringLiteral("tok-") + QUuid::createUuid().toString(QUuid::Id128));
}

} // namespace

int FakeSessionsState::addOther(const QString &device, const QString &lastUsed)
{
    const int id = nextId++;
    sessions.append(FakeSession{id, device, lastUsed, QStringLiteral("2026-12-01T09:00:00Z"),
                                QStringLiteral("other-token-%1").arg(id)});
    return id;
}

QList<FakeSession> FakeSessionsState::others(const QString &token) const
{
    QList<FakeSession> out;
    for (const FakeSession &s : sessions)
        if (s.token != token)
            out.append(s);
    return out;
}

QJsonArray FakeSessionsState::toJson(const QString &currentToken) const
{
    QJsonArray out;
    for (const FakeSession &s : sessions)
        out.append(QJsonObject{{QStringLiteral("id"), s.id},
                               {QStringLiteral("device"), s.device},
                               {QStringLiteral("device_name"), s.device},
                               {QStringLiteral("last_used"), s.lastUsed},
                               {QStringLiteral("created_at"), s.createdAt},
                               {QStringLiteral("is_current"), s.token == currentToken}});
    return out;
}

const FakeSession *FakeSessionsState::find(int id) const
{
    for (const FakeSession &s : sessions)
        if (s.id == id)
            return &s;
    return nullptr;
}

void fakeSignInSession(FakeBackend &backend, const QString &device)
{
    auto &state = backend.state<FakeSessionsState>();
    const QString token = backend.validToken();
    state.sessions.removeIf([&token](const FakeSession &s) { return s.token == token; });
    const QString now = nowText();
    state.sessions.append(FakeSession{state.nextId++, device.isEmpty() ? QStringLiteral("Unknown device") : device,
                                      now, now, token});
}

FakeReply fakeMaxSessionsReply(FakeBackend &backend)
{
    const auto &auth = backend.state<FakeAuthState>();
    const auto &state = backend.state<FakeSessionsState>();
    const QList<FakeSession> others = state.others(backend.validToken());
    FakeSessionsState listed;
    listed.sessions = others;
    const int active = std::max(int(others.size()), auth.sessionsFull ? auth.maxSessions : 0);
    return FakeReply::json(
        429, QJsonObject{{QStringLiteral("success"), false},
                         {QStringLiteral("code"), QStringLiteral("MAX_SESSIONS_REACHED")},
                         {QStringLiteral("message"), QStringLiteral("You are signed in on too many devices.")},
                         {QStringLiteral("active_sessions"), active},
                         {QStringLiteral("max_sessions"), auth.maxSessions},
                         {QStringLiteral("cooldown_until"), QStringLiteral("2026-12-17T12:00:00Z")},
                         {QStringLiteral("sessions"), listed.toJson(QString())}});
}

void registerFakeBackendSessions(FakeBackend &backend)
{
    FakeBackend *b = &backend;
    const QString base = QStringLiteral("/api/mobile/auth/sessions");

    backend.route("GET", base, [b](const FakeRequest &) {
        const auto &state = b->state<FakeSessionsState>();
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                {QStringLiteral("sessions"), state.toJson(b->validToken())},
                                                {QStringLiteral("total"), int(state.sessions.size())},
                                                {QStringLiteral("max_allowed"), b->state<FakeAuthState>().maxSessions}});
    });

    backend.route("DELETE", base + QStringLiteral("/{id}"), [b](const FakeRequest &r) {
        auto &state = b->state<FakeSessionsState>();
        bool ok = false;
        const int id = r.params.value(QStringLiteral("id")).toInt(&ok);
        const FakeSession *session = ok ? state.find(id) : nullptr;
        if (!session)
            return failure(404, QStringLiteral("SESSION_NOT_FOUND"), QStringLiteral("Session not found."));
        if (session->token == b->validToken())
            return failure(422, QStringLiteral("CANNOT_REVOKE_CURRENT"),
                           QStringLiteral("This device's session ends with sign-out."));
        state.sessions.removeIf([id](const FakeSession &s) { return s.id == id; });
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                {QStringLiteral("message"), QStringLiteral("Session revoked.")}});
    });

    backend.route("POST", base + QStringLiteral("/revoke-others"), [b](const FakeRequest &) {
        auto &state = b->state<FakeSessionsState>();
        const QString token = b->validToken();
        const int revoked = int(state.sessions.removeIf([&token](const FakeSession &s) { return s.token != token; }));
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                {QStringLiteral("message"),
                                                 QStringLiteral("Logged out from %1 other device(s).").arg(revoked)},
                                                {QStringLiteral("revoked_count"), revoked}});
    });

    backend.route("POST", QStringLiteral("/api/mobile/auth/v2/logout-all"), [b](const FakeRequest &) {
        auto &state = b->state<FakeSessionsState>();
        state.sessions.clear();
        ++state.logoutAlls;
        rotateToken(*b);
        return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                {QStringLiteral("message"), QStringLiteral("Logged out everywhere.")}});
    });

    backend.route(
        "POST", QStringLiteral("/api/mobile/auth/delete-sessions-and-login"),
        [b](const FakeRequest &r) {
            const auto &auth = b->state<FakeAuthState>();
            auto &state = b->state<FakeSessionsState>();
            const QJsonObject body = r.json();
            if (body.value(QStringLiteral("login")).toString() != auth.login
                || body.value(QStringLiteral("password")).toString() != auth.password)
                return failure(401, QStringLiteral("INVALID_CREDENTIALS"),
                               QStringLiteral("The provided credentials are incorrect."));
            const QJsonArray ids = body.value(QStringLiteral("session_ids")).toArray();
            if (ids.isEmpty())
                return failure(422, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("Select at least one session."));
            int deleted = 0;
            for (const QJsonValue &id : ids) {
                const int n = id.toInt(-1);
                deleted += int(state.sessions.removeIf([n](const FakeSession &s) { return s.id == n; }));
            }
            if (state.others(b->validToken()).size() >= auth.maxSessions) {
                FakeReply full = fakeMaxSessionsReply(*b);
                return full;
            }
            fakeSignInSession(*b, body.value(QStringLiteral("device_name")).toString());
            return FakeReply::json(
                200, QJsonObject{{QStringLiteral("success"), true},
                                 {QStringLiteral("user"), auth.user},
                                 {QStringLiteral("token"), b->validToken()},
                                 {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                 {QStringLiteral("deleted_sessions"), deleted},
                                 {QStringLiteral("active_sessions"), int(state.sessions.size())},
                                 {QStringLiteral("max_sessions"), auth.maxSessions},
                                 {QStringLiteral("message"), QStringLiteral("Signed in after ending %1 session(s).").arg(deleted)}});
        },
        false);
}

} // namespace orvanta::test
