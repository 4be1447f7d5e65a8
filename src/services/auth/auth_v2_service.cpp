#include "services/auth/auth_v2_service.h"

#include "services/api/api_request.h"
#include "services/api/api_service.h"
#include "services/api/network_error.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

namespace {

using namespace std::chrono_literals;

// The texts of one session request.
struct SessionCall
{
    const char *name;             // for the log
    const char *failureCode;      // when the body names none
    const char *failureMessage;   // when the body says none
    const char *networkMessage;   // no answer
    bool unauthenticatedHasCode;  // revokeOthers reports a missing token without a code
};

const SessionCall kFetch{"getActiveSessions", "FETCH_FAILED", "Unable to fetch sessions.",
                         "Unable to fetch sessions. Please check your connection and try again.", true};
const SessionCall kRevoke{"revokeSession", "REVOKE_FAILED", "Failed to revoke session",
                          "Unable to revoke session. Please check your connection and try again.", true};
const SessionCall kRevokeOthers{"revokeOthers", "REVOKE_OTHERS_FAILED", "Failed to logout from other devices",
                                "Unable to logout from other devices. Please check your connection.", false};

QJsonObject failure(const QString &code, const QString &message)
{
    QJsonObject out{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
    if (!code.isEmpty())
        out.insert(QStringLiteral("code"), code);
    return out;
}

QJsonValue present(const QJsonObject &body, const char *key)
{
    const QJsonValue v = body.value(QLatin1String(key));
    return v.isUndefined() ? QJsonValue() : v;
}

QJsonValue orText(const QJsonObject &body, const char *key, const char *fallback)
{
    const QJsonValue v = body.value(QLatin1String(key));
    return v.isUndefined() || v.isNull() ? QJsonValue(QString::fromUtf8(fallback)) : v;
}

QList<QPair<QByteArray, QByteArray>> jsonHeaders()
{
    return {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
}

struct SessionReply
{
    std::optional<QJsonObject> failure;  // the result map when the call failed
    QJsonObject body;                    // the answer's object when it succeeded
};

// The common part of the three session requests: token, request, 401, decoding.
QCoro::Task<SessionReply> sendSessionRequest(ApiService *api, std::chrono::milliseconds timeout, SessionCall call,
                                             QByteArray method, QString path)
{
    try {
        const std::optional<QString> token = co_await api->getToken();
        if (!token || token->isEmpty())
            co_return SessionReply{failure(call.unauthenticatedHasCode ? QStringLiteral("UNAUTHENTICATED") : QString(),
                                           QStringLiteral("Not authenticated")),
                                   {}};
        ApiRequest request;
        request.method = method;
        request.url = QUrl(apiBaseOrigin() + path);
        request.bearer = token;
        request.headers = {{"Accept", "application/json"}};
        if (method == "POST")
            request.body = QByteArray("");  // an empty body, not none
        request.timeout = timeout;
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        if (!reply.answered()) {
            const QString error = reply.timedOut ? QStringLiteral("Request timed out") : reply.errorString;
            qWarning().noquote() << QStringLiteral("AuthV2Service.%1 error: %2").arg(QLatin1String(call.name), error);
            co_return SessionReply{failure(QStringLiteral("NETWORK_ERROR"), QString::fromUtf8(call.networkMessage)), {}};
        }
        if (reply.status == 401)
            co_return SessionReply{failure(QStringLiteral("SESSION_EXPIRED"),
                                           QStringLiteral("Your session has expired. Please login again.")),
                                   {}};
        const std::optional<QJsonValue> json = reply.json();
        if (!json || !json->isObject())
            co_return SessionReply{failure(QStringLiteral("INVALID_RESPONSE"),
                                           QStringLiteral("Unexpected server response. Please try again.")),
                                   {}};
        const QJsonObject body = json->toObject();
        if (reply.status == 200 && body.value(QStringLiteral("success")).toBool(false))
            co_return SessionReply{std::nullopt, body};
        co_return SessionReply{QJsonObject{{QStringLiteral("success"), false},
                                           {QStringLiteral("code"), orText(body, "code", call.failureCode)},
                                           {QStringLiteral("message"), orText(body, "message", call.failureMessage)}},
                               {}};
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("AuthV2Service.%1 error: %2")
                                    .arg(QLatin1String(call.name), QString::fromUtf8(e.what()));
        co_return SessionReply{failure(QStringLiteral("NETWORK_ERROR"), QString::fromUtf8(call.networkMessage)), {}};
    }
}

// Started without waiting: the audit trail must not hold up the sign-out.
QCoro::Task<void> recordLogoutAll(std::function<QCoro::Task<void>()> hook)
{
    try {
        co_await hook();
    } catch (const std::exception &e) {
        qWarning().noquote() << "AuthV2Service.logoutAll: audit entry failed: " + QString::fromUtf8(e.what());
    }
}

} // namespace

AuthV2Service::AuthV2Service(Deps deps) : _deps(std::move(deps)) {}

QCoro::Task<std::optional<QString>> AuthV2Service::getToken() { co_return co_await _deps.api.getToken(); }

QCoro::Task<void> AuthV2Service::saveToken(QString token) { co_await _deps.api.saveToken(std::move(token)); }

QCoro::Task<void> AuthV2Service::clearToken() { co_await _deps.api.clearToken(); }

QString AuthV2Service::authV2BaseUrl() const
{
    return apiBaseOrigin() + QStringLiteral("/api/mobile/auth/v2");
}

QCoro::Task<QJsonObject> AuthV2Service::getActiveSessions()
{
    auto sent = sendSessionRequest(&_deps.api, _deps.requestTimeout, kFetch, "GET",
                                   QStringLiteral("/api/mobile/auth/sessions"));
    const SessionReply reply = co_await sent;
    if (reply.failure)
        co_return QJsonObject(*reply.failure);
    const QJsonObject &body = reply.body;
    co_return QJsonObject{{QStringLiteral("success"), true},
                          {QStringLiteral("sessions"), present(body, "sessions")},
                          {QStringLiteral("total"), present(body, "total")},
                          {QStringLiteral("max_allowed"), present(body, "max_allowed")}};
}

QCoro::Task<QJsonObject> AuthV2Service::revokeSession(int sessionId)
{
    // Always a plain number today; encoded as one segment all the same, so that no id can
    // ever reach another path.
    const std::optional<QString> segment = apiPathSegment(QString::number(sessionId));
    auto sent = sendSessionRequest(&_deps.api, _deps.requestTimeout, kRevoke, "DELETE",
                                   QStringLiteral("/api/mobile/auth/sessions/") + *segment);
    const SessionReply reply = co_await sent;
    if (reply.failure)
        co_return QJsonObject(*reply.failure);
    const QJsonObject &body = reply.body;
    co_return QJsonObject{{QStringLiteral("success"), true},
                          {QStringLiteral("message"), orText(body, "message", "Session revoked successfully")}};
}

QCoro::Task<QJsonObject> AuthV2Service::revokeOthers()
{
    auto sent = sendSessionRequest(&_deps.api, _deps.requestTimeout, kRevokeOthers, "POST",
                                   QStringLiteral("/api/mobile/auth/sessions/revoke-others"));
    const SessionReply reply = co_await sent;
    if (reply.failure)
        co_return QJsonObject(*reply.failure);
    const QJsonObject &body = reply.body;
    const QJsonValue count = body.value(QStringLiteral("revoked_count"));
    co_return QJsonObject{{QStringLiteral("success"), true},
                          {QStringLiteral("message"), orText(body, "message", "Logged out from all other devices")},
                          {QStringLiteral("revoked_count"), count.isUndefined() || count.isNull() ? QJsonValue(0) : count}};
}

QCoro::Task<bool> AuthV2Service::logoutAll()
{
    const LogoutAllHooks hooks = _deps.logoutAll;
    if (hooks.recordLogoutAll)
        recordLogoutAll(hooks.recordLogoutAll);

    bool reached = true;
    try {
        const std::optional<QString> token = co_await getToken();
        if (token && !token->isEmpty()) {
            ApiRequest request;
            request.method = "POST";
            request.url = QUrl(authV2BaseUrl() + QStringLiteral("/logout-all"));
            request.bearer = token;
            request.headers = {{"Accept", "application/json"}};
            request.body = QByteArray("");
            const ApiRawReply reply = co_await sendApiRequest(std::move(request));
            // Whatever the backend answered, this device signs out; only no answer at all
            // leaves the other sessions possibly alive, which the result reports.
            if (!reply.answered()) {
                qWarning().noquote() << "AuthV2Service.logoutAll: no answer: " + reply.errorString;
                reached = false;
            }
        }
        co_await clearToken();
    } catch (const std::exception &e) {
        qWarning().noquote() << "AuthV2Service.logoutAll error: " + QString::fromUtf8(e.what());
        reached = false;
    }
    if (!reached) {
        co_await clearToken();
        co_return false;
    }

    try {
        if (hooks.markSignedOut)
            co_await hooks.markSignedOut();
        if (hooks.clearUserData)
            co_await hooks.clearUserData();
        if (hooks.clearCurrentUser)
            co_await hooks.clearCurrentUser();
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ Error clearing local data on logout-all: " + QString::fromUtf8(e.what());
    }
    co_return true;
}

QCoro::Task<QJsonObject> AuthV2Service::deleteSessionsAndLogin(QString login, QString password, QList<int> sessionIds)
{
    try {
        QJsonArray ids;
        for (int id : sessionIds)
            ids.append(id);
        ApiRequest request;
        request.method = "POST";
        request.url = QUrl(apiBaseOrigin() + QStringLiteral("/api/mobile/auth/delete-sessions-and-login"));
        // The body carries the password: it goes only where the token may.
        if (!ApiService::mayCarryToken(request.url))
            co_return ApiService::insecureOriginRefusal();
        request.headers = jsonHeaders();
        // Built by hand to keep the backend's documented key order (QJsonObject sorts keys).
        const auto text = [](const QString &s) { return QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1); };
        request.body = "{\"login\":" + text(login) + ",\"password\":" + text(password)
                       + ",\"session_ids\":" + QJsonDocument(ids).toJson(QJsonDocument::Compact)
                       + ",\"device_name\":" + text(QString::fromLatin1(ApiService::kDeviceName))
                       + ",\"device_type\":\"desktop\"}";
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        if (!reply.answered()) {
            NetworkFailure f = NetworkFailure::fromReply(reply.error, reply.errorString);
            qWarning().noquote() << "AuthV2Service.deleteSessionsAndLogin error: " + f.printed;
            co_return QJsonObject{{QStringLiteral("success"), false},
                                  {QStringLiteral("code"), QStringLiteral("NETWORK_ERROR")},
                                  {QStringLiteral("message"), NetworkError::userMessage(f)}};
        }
        const std::optional<QJsonValue> json = reply.json();
        if (!json || !json->isObject()) {
            const NetworkFailure f = NetworkFailure::fromText(
                reply.body.trimmed().isEmpty() ? QStringLiteral("FormatException: empty response") : reply.jsonError());
            qWarning().noquote() << "AuthV2Service.deleteSessionsAndLogin error: " + f.printed;
            co_return QJsonObject{{QStringLiteral("success"), false},
                                  {QStringLiteral("code"), QStringLiteral("NETWORK_ERROR")},
                                  {QStringLiteral("message"), NetworkError::userMessage(f)}};
        }
        const QJsonObject body = json->toObject();
        if (reply.status == 200 && body.value(QStringLiteral("success")).toBool(false)) {
            const QJsonValue token = body.value(QStringLiteral("token"));
            if (token.isString() && !token.toString().isEmpty())
                co_await saveToken(token.toString());
            co_return QJsonObject{{QStringLiteral("success"), true},
                                  {QStringLiteral("user"), present(body, "user")},
                                  {QStringLiteral("token"), present(body, "token")},
                                  {QStringLiteral("token_type"), present(body, "token_type")},
                                  {QStringLiteral("deleted_sessions"), present(body, "deleted_sessions")},
                                  {QStringLiteral("active_sessions"), present(body, "active_sessions")},
                                  {QStringLiteral("max_sessions"), present(body, "max_sessions")},
                                  {QStringLiteral("message"), present(body, "message")}};
        }
        co_return QJsonObject{{QStringLiteral("success"), false},
                              {QStringLiteral("code"), orText(body, "code", "DELETE_FAILED")},
                              {QStringLiteral("message"), orText(body, "message", "Failed to delete sessions")},
                              {QStringLiteral("active_sessions"), present(body, "active_sessions")},
                              {QStringLiteral("max_sessions"), present(body, "max_sessions")}};
    } catch (const std::exception &e) {
        const NetworkFailure f = NetworkFailure::fromException(e);
        qWarning().noquote() << "AuthV2Service.deleteSessionsAndLogin error: " + f.printed;
        co_return QJsonObject{{QStringLiteral("success"), false},
                              {QStringLiteral("code"), QStringLiteral("NETWORK_ERROR")},
                              {QStringLiteral("message"), NetworkError::userMessage(f)}};
    }
}

} // namespace orvanta
