#pragma once
// Browser sign-in, the desktop side of a device-code grant: ask the backend for a device code
// and a short user code, open the verification page, then poll until the doctor approved or
// denied the request in the browser, the request expired, or the local count-down ran out.
//
// One instance per sign-in attempt, owned by the dialog that shows the code; it can be
// started again after any end. Requests go to API_BASE_URL on the shared HTTP client.
//
// Polling: a periodic timer at the backend's interval. A tick that finds a poll still in
// flight counts down but sends nothing, so polls never overlap. Once polling has stopped
// (success, terminal error, expiry, cancel, a new start or the instance's end) no callback is
// called and a late approval is not stored.
//
// All calls on the event loop thread.

#include "services/auth/auth_token_result.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

class QTimer;

namespace orvanta {

class ApiService;

// A sign-in failure meant for the doctor; its text form is the message alone.
class DeviceAuthException : public std::runtime_error
{
public:
    explicit DeviceAuthException(const QString &message)
        : std::runtime_error(message.toStdString())
        , _message(message)
    {
    }
    QString message() const { return _message; }

private:
    QString _message;
};

struct DeviceAuthResult
{
    QString deviceCode;
    QString userCode;
    QString verificationUri;
    QString verificationUriComplete;
    int expiresIn = 300;  // seconds
    int interval = 5;     // seconds
};

class DeviceAuthService : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        // How long one "second" of the poll timer and its count-down lasts.
        std::chrono::milliseconds second = std::chrono::seconds(1);
        // The time limits of the authorize and token requests.
        std::chrono::milliseconds authorizeTimeout = std::chrono::seconds(15);
        std::chrono::milliseconds tokenTimeout = std::chrono::seconds(10);
    };
    struct Deps
    {
        // Keeps the approved token; outlives this.
        ApiService &api;
        Timing timing = {};
    };
    explicit DeviceAuthService(Deps deps, QObject *parent = nullptr);
    ~DeviceAuthService() override;

    // POST /api/device/authorize (15 s). Throws DeviceAuthException: the body's "message"
    // (else "Failed to start authorization") when refused, the network advice text when the
    // request fails or its answer is unusable (a success without the four texts included).
    QCoro::Task<DeviceAuthResult> startAuth();

    // Opens the complete verification address in the system browser; true. Throws
    // "No verification URL available" without one, "Could not open browser. Please visit: "
    // + the verification address when opening throws or the system opened nothing.
    QCoro::Task<bool> openBrowser();

    using SuccessCallback = std::function<void(const AuthTokenResult &)>;
    using ErrorCallback = std::function<void(const QString &)>;
    using TickCallback = std::function<void(int secondsLeft)>;
    // Stops a running poll and starts a new one: every `interval` seconds the count-down
    // advances; below `expiresIn` onTick gets the seconds left and a poll is sent, at
    // `expiresIn` polling stops with onError("Session expired. Please try again."). An
    // approval stops polling and calls onSuccess (the token is already saved); a denied,
    // expired or used request stops it and calls onError with its message.
    void startPolling(SuccessCallback onSuccess, ErrorCallback onError, TickCallback onTick);

    // One poll: POST /api/device/token (10 s). The result (token saved through the REST
    // client) when approved; nothing while pending or on a network or decoding failure
    // (logged); throws DeviceAuthException for no pending request ("No active authorization
    // session"), "Session expired. Please try again.", "Authorization was denied." and
    // "This session has already been used.".
    QCoro::Task<std::optional<AuthTokenResult>> pollForToken();

    // Tells the backend to drop a pending request (failures ignored), then _cleanup. Never throws.
    QCoro::Task<void> cancel();

    // Stops polling and forgets the device code, user code and both addresses; expiresIn and
    // interval keep their values.
    void _cleanup();

    std::optional<QString> deviceCode() const { return _deviceCode; }
    std::optional<QString> userCode() const { return _userCode; }
    std::optional<QString> verificationUri() const { return _verificationUri; }
    std::optional<QString> verificationUriComplete() const { return _verificationUriComplete; }
    int expiresIn() const { return _expiresIn; }
    int interval() const { return _interval; }
    bool isPolling() const;

    static QString getPlatform();    // "macos", what the backend knows desktop clients by
    static QString getDeviceName();  // "<machine model> (<computer name>)"
    static QString getAppVersion();  // the application's version, else "1.0.0"

    // Opens an address in the browser; the system's by default. Tests replace it.
    using BrowserOpener = std::function<bool(const QUrl &)>;
    void setBrowserOpener(BrowserOpener opener) { _openUrl = std::move(opener); }

    static constexpr const char *kClientId = "orvanta-rx-desktop";
    static constexpr const char *kGenericDeviceName = "Orvanta RX Desktop";

private:
    QCoro::Task<void> pollOnce(quint64 run);

    std::optional<QString> _deviceCode;
    std::optional<QString> _userCode;
    std::optional<QString> _verificationUri;
    std::optional<QString> _verificationUriComplete;
    int _expiresIn = 300;
    int _interval = 5;
    QTimer *_pollTimer = nullptr;

    int _elapsed = 0;
    bool _pollInFlight = false;
    quint64 _pollingRun = 0;  // one per startPolling: whose callbacks a poll answers
    SuccessCallback _onSuccess;
    ErrorCallback _onError;
    TickCallback _onTick;
    BrowserOpener _openUrl;
    ApiService &_api;
    Timing _timing;
};

} // namespace orvanta
