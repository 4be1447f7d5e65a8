#include "services/auth/device_auth_service.h"

#include "services/api/api_request.h"
#include "services/api/api_service.h"
#include "services/api/network_error.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace {

const QString kExpired = QStringLiteral("Session expired. Please try again.");

QList<QPair<QByteArray, QByteArray>> jsonHeaders()
{
    return {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
}

// A JSON object text whose keys keep the given order (QJsonObject sorts them).
QByteArray orderedObject(const QList<QPair<const char *, QString>> &members)
{
    QByteArray out = "{";
    for (const auto &[key, value] : members) {
        if (out.size() > 1)
            out += ',';
        const QByteArray quoted = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        out += '"' + QByteArray(key) + "\":" + quoted.mid(1, quoted.size() - 2);
    }
    return out + '}';
}

std::optional<QString> optText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// A whole number of seconds from the answer, truncated; kept at least 1 so that a zero or
// negative interval cannot spin the timer or stop the count-down from advancing.
int seconds(const QJsonObject &o, const char *key, int fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    return int(std::clamp(v.toDouble(), 1.0, 86400.0));
}

NetworkFailure failureOf(const ApiRawReply &reply)
{
    if (reply.timedOut) {
        NetworkFailure f = NetworkFailure::fromText(QStringLiteral("TimeoutException: ") + reply.errorString);
        f.kind = NetworkFailure::Kind::Timeout;
        return f;
    }
    return NetworkFailure::fromReply(reply.error, reply.errorString);
}

// The thrown failure of startAuth that is not the backend's refusal.
struct StartFailure
{
    NetworkFailure failure;
    const char *type;
};

} // namespace

DeviceAuthService::DeviceAuthService(Deps deps, QObject *parent)
    : QObject(parent), _pollTimer(new QTimer(this)),
      _openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); }), _api(deps.api), _timing(deps.timing)
{
    connect(_pollTimer, &QTimer::timeout, this, [this] {
        _elapsed += _interval;
        if (_elapsed >= _expiresIn) {
            const ErrorCallback onError = _onError;
            _cleanup();
            if (onError)
                onError(kExpired);
            return;
        }
        if (_onTick)
            _onTick(_expiresIn - _elapsed);
        // The tick callback may have cancelled; a poll still in flight answers for this tick.
        if (!_pollTimer->isActive() || _pollInFlight)
            return;
        pollOnce(_pollingRun);
    });
}

DeviceAuthService::~DeviceAuthService() = default;

bool DeviceAuthService::isPolling() const
{
    return _pollTimer->isActive();
}

QCoro::Task<DeviceAuthResult> DeviceAuthService::startAuth()
{
    QPointer<DeviceAuthService> self(this);
    QString deviceName;
    try {
        deviceName = getDeviceName();
    } catch (const std::exception &e) {
        qWarning().noquote() << "DeviceAuthService.startAuth: device name unavailable: " + QString::fromUtf8(e.what());
        deviceName = QString::fromLatin1(kGenericDeviceName);
    }
    const QString appVersion = getAppVersion();

    ApiRequest request;
    request.method = "POST";
    request.url = QUrl(apiBaseOrigin() + QStringLiteral("/api/device/authorize"));
    request.headers = jsonHeaders();
    request.body = orderedObject({{"client_id", QString::fromLatin1(kClientId)},
                                  {"platform", getPlatform()},
                                  {"device_name", deviceName},
                                  {"app_version", appVersion}});
    request.timeout = _timing.authorizeTimeout;

    std::optional<StartFailure> failed;
    QJsonObject body;
    int status = 0;
    {
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        status = reply.status;
        if (!reply.answered()) {
            failed = StartFailure{failureOf(reply), reply.timedOut ? "TimeoutException" : "NetworkException"};
        } else if (const std::optional<QJsonValue> json = reply.json(); !json || !json->isObject()) {
            failed = StartFailure{NetworkFailure::fromText(QStringLiteral("FormatException: ") + reply.jsonError()),
                                  "FormatException"};
        } else {
            body = json->toObject();
        }
    }
    if (!self)
        throw DeviceAuthException(QStringLiteral("Sign-in was closed"));
    qInfo().noquote() << "DeviceAuthService.startAuth: status" << status;
    if (failed) {
        qWarning().noquote() << QStringLiteral("DeviceAuthService.startAuth failed (%1): %2")
                                    .arg(QLatin1String(failed->type), failed->failure.printed);
        throw DeviceAuthException(NetworkError::userMessage(failed->failure));
    }
    if (status != 200 || !body.value(QStringLiteral("success")).toBool(false))
        throw DeviceAuthException(optText(body, "message").value_or(QStringLiteral("Failed to start authorization")));

    _deviceCode = optText(body, "device_code");
    _userCode = optText(body, "user_code");
    _verificationUri = optText(body, "verification_uri");
    _verificationUriComplete = optText(body, "verification_uri_complete");
    _expiresIn = seconds(body, "expires_in", 300);
    _interval = seconds(body, "interval", 5);
    if (!_deviceCode || !_userCode || !_verificationUri || !_verificationUriComplete) {
        // The device code stays: a later cancel still tells the backend to drop it.
        const NetworkFailure f = NetworkFailure::fromText(QStringLiteral("the authorization answer lacks a code or address"));
        qWarning().noquote() << "DeviceAuthService.startAuth failed (FormatException): " + f.printed;
        throw DeviceAuthException(NetworkError::userMessage(f));
    }
    co_return DeviceAuthResult{*_deviceCode, *_userCode, *_verificationUri, *_verificationUriComplete, _expiresIn,
                               _interval};
}

QCoro::Task<bool> DeviceAuthService::openBrowser()
{
    if (!_verificationUriComplete)
        throw DeviceAuthException(QStringLiteral("No verification URL available"));
    const QUrl url(*_verificationUriComplete);
    const QString scheme = url.scheme().toLower();
    // The address comes from the network: only a web page may be opened, never a file or
    // another program's scheme.
    const bool web = url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
    try {
        if (!web)
            throw std::runtime_error("not a web address");
        // No browser on the machine answers false without throwing: that is a failure too,
        // or the doctor is told to look at a window that never opened.
        if (!_openUrl(url))
            throw std::runtime_error("the system opened no browser");
    } catch (const std::exception &e) {
        qWarning().noquote() << "DeviceAuthService.openBrowser failed: " + QString::fromUtf8(e.what());
        throw DeviceAuthException(QStringLiteral("Could not open browser. Please visit: ")
                                  + _verificationUri.value_or(QString()));
    }
    co_return true;
}

void DeviceAuthService::startPolling(SuccessCallback onSuccess, ErrorCallback onError, TickCallback onTick)
{
    _pollTimer->stop();
    ++_pollingRun;
    _pollInFlight = false;
    _elapsed = 0;
    _onSuccess = std::move(onSuccess);
    _onError = std::move(onError);
    _onTick = std::move(onTick);
    _pollTimer->setInterval(
        std::chrono::duration_cast<std::chrono::milliseconds>(_timing.second * std::max(_interval, 1)));
    _pollTimer->start();
}

QCoro::Task<void> DeviceAuthService::pollOnce(quint64 run)
{
    QPointer<DeviceAuthService> self(this);
    _pollInFlight = true;
    std::optional<AuthTokenResult> result;
    std::optional<QString> error;
    try {
        auto poll = pollForToken();
        result = co_await poll;
    } catch (const DeviceAuthException &e) {
        error = e.message();
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ Poll error (will retry): " + QString::fromUtf8(e.what());
    }
    // A poll whose request was cancelled or replaced meanwhile answers nothing (pollForToken
    // drops late answers); one of an earlier run of polling has no callbacks left.
    if (!self || run != _pollingRun)
        co_return;
    _pollInFlight = false;
    if (result) {
        const SuccessCallback onSuccess = _onSuccess;
        _cleanup();
        if (onSuccess)
            onSuccess(*result);
    } else if (error) {
        const ErrorCallback onError = _onError;
        _cleanup();
        if (onError)
            onError(*error);
    }
}

QCoro::Task<std::optional<AuthTokenResult>> DeviceAuthService::pollForToken()
{
    if (!_deviceCode)
        throw DeviceAuthException(QStringLiteral("No active authorization session"));
    QPointer<DeviceAuthService> self(this);
    const QString code = *_deviceCode;
    try {
        ApiRequest request;
        request.method = "POST";
        request.url = QUrl(apiBaseOrigin() + QStringLiteral("/api/device/token"));
        request.headers = jsonHeaders();
        request.body = orderedObject({{"device_code", code}});
        request.timeout = _timing.tokenTimeout;
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        // Cancelled, restarted or gone meanwhile: a late approval is not stored.
        if (!self || _deviceCode != code)
            co_return std::nullopt;
        if (!reply.answered())
            throw std::runtime_error((reply.timedOut ? QString(QStringLiteral("TimeoutException: ") + reply.errorString)
                                                     : reply.errorString)
                                         .toStdString());
        const std::optional<QJsonValue> json = reply.json();
        if (!json || !json->isObject())
            throw std::runtime_error(
                QString(QStringLiteral("FormatException: ")
                        + (reply.body.trimmed().isEmpty() ? QStringLiteral("empty body") : reply.jsonError()))
                    .toStdString());
        // Only the body decides, whatever the status.
        const QJsonObject body = json->toObject();
        if (body.value(QStringLiteral("success")).toBool(false)) {
            const AuthTokenResult result = AuthTokenResult::fromTokenAnswer(body);
            // An approval without a token would sign the doctor in with nothing to show the
            // backend; treat it as unusable and ask again.
            if (result.token.isEmpty())
                throw std::runtime_error("the approval carries no token");
            co_await _api.saveToken(result.token);
            if (self)
                _cleanup();
            co_return result;
        }
        const QString error = body.value(QStringLiteral("error")).toString();
        if (error == QLatin1String("expired_token")) {
            _cleanup();
            throw DeviceAuthException(kExpired);
        }
        if (error == QLatin1String("access_denied")) {
            _cleanup();
            throw DeviceAuthException(QStringLiteral("Authorization was denied."));
        }
        if (error == QLatin1String("token_used")) {
            _cleanup();
            throw DeviceAuthException(QStringLiteral("This session has already been used."));
        }
        co_return std::nullopt;
    } catch (const DeviceAuthException &) {
        throw;
    } catch (const std::exception &e) {
        qWarning().noquote() << "⚠️ Poll error (will retry): " + QString::fromUtf8(e.what());
        co_return std::nullopt;
    }
}

QCoro::Task<void> DeviceAuthService::cancel()
{
    const std::optional<QString> code = _deviceCode;
    // Stop first: no tick may poll while the backend is being told.
    _cleanup();
    if (!code)
        co_return;
    const std::optional<QString> segment = apiPathSegment(*code);
    if (!segment)
        co_return;
    try {
        ApiRequest request;
        request.method = "POST";
        request.url = QUrl(apiBaseOrigin() + QStringLiteral("/api/device/cancel/") + *segment);
        request.headers = {{"Accept", "application/json"}};
        request.body = QByteArray("");
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        if (!reply.answered())
            qDebug().noquote() << "DeviceAuthService.cancel: no answer (ignored)";
    } catch (const std::exception &e) {
        qDebug().noquote() << "DeviceAuthService.cancel failed (ignored): " + QString::fromUtf8(e.what());
    }
}

void DeviceAuthService::_cleanup()
{
    _pollTimer->stop();
    _pollInFlight = false;
    _deviceCode.reset();
    _userCode.reset();
    _verificationUri.reset();
    _verificationUriComplete.reset();
}

QString DeviceAuthService::getPlatform()
{
    return QStringLiteral("macos");
}

QString DeviceAuthService::getDeviceName()
{
    QString model;
    QFile product(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (product.open(QIODevice::ReadOnly))
        model = QString::fromUtf8(product.readAll()).trimmed();
    if (model.isEmpty())
        model = QSysInfo::prettyProductName();
    const QString host = QSysInfo::machineHostName();
    if (model.isEmpty() && host.isEmpty())
        throw std::runtime_error("neither the machine model nor the computer name is known");
    return model + QStringLiteral(" (") + host + QLatin1Char(')');
}

QString DeviceAuthService::getAppVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

} // namespace orvanta
