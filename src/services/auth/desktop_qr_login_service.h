#pragma once
// QR sign-in, the desktop side: ask the backend for a one-time QR token and session secret,
// build the text the QR image encodes, and check every 2 s until the phone confirmed the
// sign-in, the token expired or a check failed.
//
// The requests go to the QR origin, the setting "QR_LOGIN_ORIGIN" (default the maker's
// production origin, whatever API_BASE_URL says), on a one-off HTTP client with default
// settings, without the bearer token. The query of the status check is URL-encoded. Neither
// the QR token nor the session secret reaches the log. An origin that is neither https nor
// this machine (EnvConfig::isSecureOrigin) gets no request: the calls fail with a message.
//
// Nothing here throws; failures are maps with "success" false and a "message".

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <chrono>

class QTimer;

namespace orvanta {

// The status checks of one QR token, one at a time: wait the period, check, emit the map, and
// go on only while its "status" is "pending". It starts by itself (connect right after
// creating it: nothing is emitted before the event loop runs) and ends after the first other
// status with `finished`. cancel() or deleting it stops the loop; a check in flight then
// emits nothing.
class QrStatusPoll : public QObject
{
    Q_OBJECT
public:
    QrStatusPoll(QString qrToken, QString sessionSecret, std::chrono::milliseconds period, QObject *parent = nullptr);
    ~QrStatusPoll() override;

    void cancel();
    bool isActive() const { return _active; }

Q_SIGNALS:
    void status(const QJsonObject &statusMap);
    void finished();

private:
    void scheduleNext();
    QCoro::Task<void> checkOnce();

    QString _qrToken;
    QString _sessionSecret;
    QTimer *_timer;
    bool _active = true;
};

class DesktopQrLoginService
{
public:
    DesktopQrLoginService() = delete;

    // POST /api/mobile/auth/qr/generate. {"success": true, "qr_token", "session_secret",
    // "expires_at", "expires_in_seconds"} from the answer's "data"; {"success": false,
    // "message": the body's, else "Failed to generate QR code"}; on a network or decoding
    // failure "message" is "Network error: " + the error.
    static QCoro::Task<QJsonObject> generateQrToken();

    // {"type":"qr_login","token":<qrToken>,"app":"orvanta","v":1}, compact, in that order.
    static QString generateQrData(const QString &qrToken);

    // GET /api/mobile/auth/qr/status?qr_token=..&session_secret=.. One of
    // {"success": true, "status": "pending"},
    // {"success": true, "status": "confirmed", "token", "user"},
    // {"success": false, "status": "expired", "message": "QR code has expired"},
    // {"success": false, "status": "error", "message": the body's, else "Failed to check QR
    // status", or "Network error: " + the error}.
    static QCoro::Task<QJsonObject> checkQrStatus(QString qrToken, QString sessionSecret);

    // The status stream (see QrStatusPoll), owned by `parent`.
    static QrStatusPoll *pollQrStatus(const QString &qrToken, const QString &sessionSecret, QObject *parent,
                                      std::chrono::milliseconds period = kPollPeriod);

    // The origin the QR requests go to, without trailing slashes.
    static QString origin();

    static constexpr std::chrono::milliseconds kPollPeriod{2000};
    static constexpr const char *kOriginKey = "QR_LOGIN_ORIGIN";
    static constexpr const char *kProductionOrigin = "https://api.orvanta-rx.example";
};

} // namespace orvanta
