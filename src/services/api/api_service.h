#pragma once
// The backend's REST client: get and post with the bearer token, JSON in and out, a
// timeout per attempt, retries with a growing delay, and one ApiResponse per call; never
// throws. It also owns the bearer token: memory, then the keychain item "auth_token", then
// the offline sign-in's cached token. A token left in the legacy preference "auth_token"
// is moved into the keychain and the preference deleted at once; when the keychain cannot
// take it, the token lives in memory only and the preference is still deleted, so it never
// stays on disk in the clear.
//
// Where the token goes: only to requests whose origin (scheme, host, port) is the
// configured backend's (API_BASE_URL), and only over https unless that host is loopback.
// Redirects are followed only within the same origin. No URL query, body or token is
// written to the log.
//
// Retries: up to 4 attempts. A GET is retried after a 429, 502, 503 or 504 answer and after
// a transport failure or timeout. A POST is retried only when it failed before the request
// left (connection refused, host not found, proxy unreachable): once sent it may have been
// applied, and sending it again could store it twice. Each POST carries an
// "Idempotency-Key" (one per call) because Qt's HTTP layer itself may resend a request once
// when the connection closes before any answer. Delays 1, 2, 4 s plus up to 19.8 %.
// A 2xx answer to a GET or POST whose body is not JSON is a success without data. Any other
// answer whose body is not JSON is a failed attempt: retried as above, ending with status 0
// and the decoder's text.
//
// PUT is retried like GET (after 429, 502, 503, 504 and after any failure, the request being
// idempotent); an answer whose body is not JSON counts as a failed attempt.
//
// Sign-in endpoints under EnvConfig::authBaseUrl go out once each, never retried: login,
// getCurrentUser, probeAuthSession, logout. They report through their results and never throw.
//
// One object per process, built by the composition root and handed to what talks to the
// backend; it holds the token cache, so two objects would each read the keychain on their
// own. All calls on the event loop thread; the object outlives every call it starts.

#include "services/api/api_response.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace orvanta {

class Preferences;
class SecureKeyStore;

// The outcome of the stored-token check at start.
enum class AuthProbeResult { valid, invalid, unreachable };

class ApiService
{
public:
    using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

    struct Timing
    {
        // The first retry's wait; later ones double it.
        std::chrono::milliseconds backoffUnit = std::chrono::seconds(1);
        // Per attempt; a PUT waits as long as a GET.
        std::chrono::milliseconds getTimeout = std::chrono::seconds(30);
        std::chrono::milliseconds postTimeout = std::chrono::seconds(60);
        // The sign-in call, and the /me and /check calls.
        std::chrono::milliseconds loginTimeout = std::chrono::seconds(10);
        std::chrono::milliseconds checkTimeout = std::chrono::seconds(12);
    };

    struct Deps
    {
        // Where an older version left the token in the clear ("auth_token").
        Preferences &preferences;
        SecureKeyStore &keychain;
        Timing timing = {};
    };
    // Both outlive this.
    explicit ApiService(Deps deps);
    ApiService(const ApiService &) = delete;
    ApiService &operator=(const ApiService &) = delete;

    QCoro::Task<ApiResponse> get(QString url, QMap<QString, QString> queryParameters = {});
    // `idempotencyKey`: the caller's key for one logical operation, sent by each of its
    // retries; empty for a new key per call.
    QCoro::Task<ApiResponse> post(QString url, QJsonObject body, QByteArray idempotencyKey = {});
    QCoro::Task<ApiResponse> put(QString url, QJsonObject body);

    // Sign-in. Refused before anything is sent when the sign-in address may not carry the
    // token (insecureOriginRefusal). Always "success"; on success also "user", "token", "token_type",
    // "active_sessions", "max_sessions" (the token is saved first); on 429 "code", "message",
    // "active_sessions", "max_sessions", "cooldown_until", "sessions"; on other refusals
    // "code" (else "UNKNOWN_ERROR") and "message" (else "Login failed"); on 5xx and on
    // failures without a usable answer "code" "NETWORK_ERROR" and "message", the latter also
    // "network_category". Keys missing from the answer are copied as null.
    QCoro::Task<QJsonObject> login(QString login, QString password);
    // The backend's user object ("data" of GET /me), or nothing. A 401 ends the session
    // through handleResponseStatus.
    QCoro::Task<std::optional<QJsonObject>> getCurrentUser();
    // GET /check: valid, invalid (no token, refused, unreadable 200) or unreachable (no
    // answer, 5xx). Leaves the token alone.
    QCoro::Task<AuthProbeResult> probeAuthSession();
    // POST /logout when a token exists, then clearToken; false when the request failed.
    QCoro::Task<bool> logout();

    // API_BASE_URL + "/api/rx".
    static QString rxBaseUrl();

    // The bearer token, or nothing when no source holds one.
    QCoro::Task<std::optional<QString>> getToken();
    // Stores a token obtained at sign-in (memory and keychain).
    QCoro::Task<void> saveToken(QString token);
    // Forgets the token everywhere: memory, keychain item and legacy preference.
    QCoro::Task<void> clearToken();
    // The keychain's token, past the memory: nothing when absent, empty or unreadable.
    QCoro::Task<std::optional<QString>> storedToken();

    // For 401: forgets the cached token and calls the token-expiry listener; other statuses
    // do nothing. The current-user check calls it; get and post never do.
    void handleResponseStatus(int statusCode);
    void setTokenExpiryListener(std::function<void()> listener);

    // The backend's patient object for a display patient id, or nothing.
    QCoro::Task<std::optional<QJsonObject>> getPatientByPatientId(QString patientId);

    // True when a request to `url` may carry the bearer token (see above); a password goes
    // nowhere else either.
    static bool mayCarryToken(const QUrl &url);
    // {"success": false, "code": "INSECURE_ORIGIN", "message": kInsecureOriginMessage}: the
    // answer of a sign-in that would send the password where the token may not go.
    static QJsonObject insecureOriginRefusal();
    static constexpr const char *kInsecureOriginMessage
        = "The server address is not secure, so the password was not sent. The address must begin with https.";
    // Wait before attempt n + 1: 2^n backoff units plus jitter from the millisecond field of now.
    std::chrono::milliseconds backoffDelay(int attempt) const;

    // The offline sign-in's cached token, the last source getToken asks. Set by sign-in.
    void setOfflineTokenSource(TokenSource source);

    static constexpr const char *kTokenKey = "auth_token";
    // Sent as "device_name" at sign-in.
    static constexpr const char *kDeviceName = "Orvanta RX Desktop";

private:
    enum class Method {
        Get,
        Post,
        Put
    };
    QCoro::Task<ApiResponse> send(Method method, QString urlText, QMap<QString, QString> queryParameters,
                                  QJsonObject body, QByteArray callerKey = {});
    QCoro::Task<void> writeStoredToken(QString token);
    QCoro::Task<void> migrateTokenIfNeeded();

    Deps _deps;
    std::optional<QString> _token;
    bool _migrationStarted = false;
    TokenSource _offlineSource;
    std::function<void()> _tokenExpiryListener;
};

} // namespace orvanta
