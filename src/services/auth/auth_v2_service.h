#pragma once
// The backend's session management: list the devices signed in to the doctor's account, end
// one of them, end all but this one, sign out everywhere, and finish a sign-in that the
// backend refused for too many sessions by ending the picked sessions in the same call.
//
// The token is the REST client's bearer token (ApiService): getToken, saveToken and
// clearToken go straight through to it, so both always agree — a token cleared at sign-out
// can never be sent by a session call afterwards, whichever doctor signs in next.
//
// Results are JSON objects with "success" always; failures add "code" (upper-case text) and
// "message" (shown to the doctor). Nothing here throws; passwords and tokens never reach the
// log. All calls on the event loop thread.

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace orvanta {

class ApiService;

class AuthV2Service
{
public:
    static constexpr int kRequestTimeoutMs = 15000;

    // What logoutAll needs of the sign-in subsystem. Unset hooks are skipped.
    struct LogoutAllHooks
    {
        std::function<QCoro::Task<void>()> recordLogoutAll; // the audit trail; not awaited
        std::function<QCoro::Task<void>()> markSignedOut; // offline credentials' sign-out mark
        std::function<QCoro::Task<void>()> clearCurrentUser; // ends the doctor's session
        std::function<QCoro::Task<void>()> clearUserData; // the doctor's local data
    };

    struct Deps
    {
        // Holds the token; outlives this.
        ApiService &api;
        LogoutAllHooks logoutAll = {};
        // The time limit of the three session requests.
        std::chrono::milliseconds requestTimeout = std::chrono::milliseconds(kRequestTimeoutMs);
    };
    explicit AuthV2Service(Deps deps);

    // The bearer token, or nothing.
    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<void> saveToken(QString token);
    QCoro::Task<void> clearToken();

    // API_BASE_URL + "/api/mobile/auth/v2".
    QString authV2BaseUrl() const;

    // GET /api/mobile/auth/sessions (15 s). Success: "sessions" (list of session objects for
    // SessionModel::fromJson), "total", "max_allowed". Failures: UNAUTHENTICATED (no token),
    // SESSION_EXPIRED (401), INVALID_RESPONSE (body not a JSON object), the body's code else
    // FETCH_FAILED, NETWORK_ERROR (no answer, time-out).
    QCoro::Task<QJsonObject> getActiveSessions();
    // DELETE /api/mobile/auth/sessions/<id> (15 s). Success: "message". Failures as above with
    // REVOKE_FAILED.
    QCoro::Task<QJsonObject> revokeSession(int sessionId);
    // POST /api/mobile/auth/sessions/revoke-others (15 s). Success: "message", "revoked_count"
    // (0 when the body has none). Without a token the failure has a "message" and no "code";
    // otherwise as above with REVOKE_OTHERS_FAILED.
    QCoro::Task<QJsonObject> revokeOthers();

    // Signs this device out of every session: records "logout_all" in the audit trail, tells
    // the backend when a token exists, forgets the token, sets the offline sign-out mark and
    // clears the doctor's local data. True when done; false when the backend could not be
    // reached (the token is forgotten then too, the local data is kept).
    QCoro::Task<bool> logoutAll();

    // POST /api/mobile/auth/delete-sessions-and-login (not authorised). Success ("success"
    // true, the token saved when the body has one): "user", "token", "token_type",
    // "deleted_sessions", "active_sessions", "max_sessions", "message" (null when absent).
    // Refusal: "code" (else DELETE_FAILED), "message" (else "Failed to delete sessions"),
    // "active_sessions", "max_sessions". No answer: NETWORK_ERROR with the advice text. An
    // address the token may not go to: ApiService::insecureOriginRefusal, nothing sent.
    QCoro::Task<QJsonObject> deleteSessionsAndLogin(QString login, QString password, QList<int> sessionIds);

private:
    Deps _deps;
};

} // namespace orvanta
