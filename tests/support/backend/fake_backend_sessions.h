#pragma once
// Sessions, browser (device-code) sign-in and QR sign-in areas of the fake backend. Installed
// together with the sign-in area: backend.install(registerFakeBackendAuth) brings them all.
//
// Sessions: the account's signed-in devices. The session of this client is the one holding
// backend.validToken(); every sign-in from it (password, delete-sessions-and-login, an
// approved device code, a confirmed QR code) replaces that session rather than adding one, so
// repeated sign-ins in one test do not fill the account. A password sign-in is refused with 429
// MAX_SESSIONS_REACHED (listing the other sessions) when the other sessions already reach
// FakeAuthState::maxSessions, or always while FakeAuthState::sessionsFull is set. Ending this
// client's own session (revoke of the current one is refused; logout-all ends it) gives
// validToken() a new value, so the old token then gets 401 everywhere.
//
//   GET    /api/mobile/auth/sessions                 list, "total", "max_allowed"
//   DELETE /api/mobile/auth/sessions/{id}            404 SESSION_NOT_FOUND, 422 CANNOT_REVOKE_CURRENT
//   POST   /api/mobile/auth/sessions/revoke-others   "revoked_count"
//   POST   /api/mobile/auth/v2/logout-all            every session ends
//   POST   /api/mobile/auth/delete-sessions-and-login  ends the listed sessions and signs in
//
// Device code (RFC 8628 in JSON with a "success" flag):
//   POST /api/device/authorize      device and user codes, FakeDeviceAuthState's expiry and interval
//   POST /api/device/token          "authorization_pending" until approved, then the token
//                                   once; "access_denied", "expired_token", "token_used"
//   POST /api/device/cancel/{code}  drops the request
//   GET  /device?code=..            the verification page, with approve and deny buttons that
//                                   POST /device/approve and /device/deny (form "code")
//
// QR:
//   POST /api/mobile/auth/qr/generate   "data" with "qr_token", "session_secret", "expires_at",
//                                       "expires_in_seconds"
//   GET  /api/mobile/auth/qr/status     "pending", "confirmed" (with "data" token and user,
//                                       once), "expired"; 403 for a wrong secret, 404 unknown
//   POST /api/test/qr/confirm           form or JSON "qr_token": what the phone does
//
// Tests confirm, deny or expire requests with the functions at the end.

#include "support/backend/fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvanta::test {

struct FakeSession
{
    int id = 0;
    QString device;
    QString lastUsed;   // ISO 8601
    QString createdAt;  // ISO 8601
    QString token;      // the bearer token that belongs to it
};

struct FakeSessionsState
{
    // One other device is signed in from the start.
    QList<FakeSession> sessions{FakeSession{7, QStringLiteral("Clinic PC"), QStringLiteral("2026-12-17T08:00:00Z"),
                                            QStringLiteral("2026-12-01T08:00:00Z"), QStringLiteral("clinic-pc-token")}};
    int nextId = 100;
    int logoutAlls = 0;

    // Adds another device's session; its id.
    int addOther(const QString &device, const QString &lastUsed = QStringLiteral("2026-12-16T10:00:00Z"));
    // Sessions whose token is not `token`.
    QList<FakeSession> others(const QString &token) const;
    // The backend's session objects, "is_current" for the one holding `currentToken`.
    QJsonArray toJson(const QString &currentToken) const;
    const FakeSession *find(int id) const;
};

struct FakeDeviceRequest
{
    QString deviceCode;
    QString userCode;
    QString deviceName;
    QString status = QStringLiteral("pending");  // pending, approved, denied, used
    QDateTime expiresAt;
};

struct FakeDeviceAuthState
{
    // What the authorize answer offers; tests shorten them (whole seconds, as the backend sends).
    QJsonValue expiresIn = 300;
    QJsonValue interval = 5;
    QHash<QString, FakeDeviceRequest> requests;  // by device code
    QJsonObject lastAuthorizeBody;
    QString lastUserCode;
    int cancels = 0;
    int nextCode = 1;
};

struct FakeQrRequest
{
    QString qrToken;
    QString sessionSecret;
    QString status = QStringLiteral("pending");  // pending, confirmed, consumed, expired
    QDateTime expiresAt;
};

struct FakeQrLoginState
{
    int expiresInSeconds = 120;
    QHash<QString, FakeQrRequest> requests;  // by QR token
    QString nextQrToken;                     // when set, the next generate hands out this token
    QString lastQrToken;
    int statusChecks = 0;
};

void registerFakeBackendSessions(FakeBackend &backend);
void registerFakeBackendDeviceAuth(FakeBackend &backend);
void registerFakeBackendQrLogin(FakeBackend &backend);

// Signs this client in: replaces its session (the one holding validToken) by a new one.
void fakeSignInSession(FakeBackend &backend, const QString &device);
// The 429 answer of a sign-in refused for too many sessions.
FakeReply fakeMaxSessionsReply(FakeBackend &backend);

// What the doctor does in the browser, by user code; false for an unknown code.
bool approveDeviceRequest(FakeBackend &backend, const QString &userCode);
bool denyDeviceRequest(FakeBackend &backend, const QString &userCode);
bool expireDeviceRequest(FakeBackend &backend, const QString &userCode);
// What the phone does; false for an unknown QR token.
bool confirmQrLogin(FakeBackend &backend, const QString &qrToken);
bool expireQrLogin(FakeBackend &backend, const QString &qrToken);

} // namespace orvanta::test
