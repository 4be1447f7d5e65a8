#include "services/api/api_service.h"

#include "services/api/api_request.h"
#include "services/api/http_client_factory.h"
#include "services/api/network_error.h"
#include "services/api/reply_guard.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrlQuery>
#include <QUuid>

namespace orvanta {

namespace {

using namespace std::chrono_literals;

const QString kTokenKey = QString::fromLatin1(ApiService::kTokenKey);

// What a log line may show of a URL: no user info, no query (it can carry patient ids).
QString forLog(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

// Failures that happen before any byte of the request left this machine.
bool failedBeforeSending(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

bool isSocketError(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

bool isRetryStatus(int status)
{
    return status == 429 || status == 502 || status == 503 || status == 504;
}

// The body as text by the answer's charset: UTF-8 for JSON without one, the named charset
// when known, Latin-1 otherwise.
QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray charset;
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).trimmed().replace('"', "");
    }
    if (charset.isEmpty()) {
        if (contentType.toLower().contains("json"))
            return QString::fromUtf8(body);
        return QString::fromLatin1(body);
    }
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return QString::fromLatin1(body);
    return decoder.decode(body);
}

// JSON of any kind, top-level scalars included; nothing for text that is not JSON.
std::optional<QJsonValue> parseJson(const QString &text)
{
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (utf8.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    // QJsonDocument takes objects and arrays only: read a scalar as a one-element array.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + utf8 + "]", &error);
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    return std::nullopt;
}

QCoro::Task<void> wait(std::chrono::milliseconds delay)
{
    co_await QCoro::sleepFor(delay);
}

} // namespace

bool ApiService::mayCarryToken(const QUrl &url)
{
    const QUrl backend(EnvConfig::apiBaseUrl());
    if (!url.isValid() || !backend.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != backend.scheme().toLower() || url.host().compare(backend.host(), Qt::CaseInsensitive) != 0
        || effectivePort(url) != effectivePort(backend))
        return false;
    return EnvConfig::isSecureOrigin(url);
}

QJsonObject ApiService::insecureOriginRefusal()
{
    return QJsonObject{{QStringLiteral("success"), false},
                       {QStringLiteral("code"), QStringLiteral("INSECURE_ORIGIN")},
                       {QStringLiteral("message"), QString::fromLatin1(kInsecureOriginMessage)}};
}

ApiService::ApiService(Deps deps) : _deps(deps) {}

QCoro::Task<void> ApiService::writeStoredToken(QString token)
{
    _token = token;
    try {
        co_await _deps.keychain.write(kTokenKey, token);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ApiService: secure storage write failed; token kept in memory only:" << e.what();
    }
    // Never leave a token in the plain preference, whatever the keychain did.
    _deps.preferences.remove(kTokenKey);
}

QCoro::Task<void> ApiService::migrateTokenIfNeeded()
{
    const std::optional<QString> legacy = _deps.preferences.getString(kTokenKey);
    if (!legacy || legacy->isEmpty())
        co_return;
    _token = *legacy;
    try {
        co_await _deps.keychain.write(kTokenKey, *legacy);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ApiService: token migration could not reach the keychain; token kept in memory only:"
                             << e.what();
    }
    // Deleted at once either way: a token in plain preferences is readable by anyone who
    // can read the file.
    if (!_deps.preferences.remove(kTokenKey))
        qWarning().noquote() << "ApiService: token migration error: the legacy preference could not be removed";
}

QCoro::Task<std::optional<QString>> ApiService::storedToken()
{
    try {
        const std::optional<QString> value = co_await _deps.keychain.read(kTokenKey);
        if (value && !value->isEmpty())
            co_return value;
    } catch (const std::exception &e) {
        qWarning().noquote() << "ApiService: secure storage read failed:" << e.what();
    }
    co_return std::nullopt;
}

std::chrono::milliseconds ApiService::backoffDelay(int attempt) const
{
    const qint64 base = _deps.timing.backoffUnit.count() << attempt;
    const int m = QTime::currentTime().msec();
    const qint64 jitter = qint64(double(base) * 0.2 * double(m % 100) / 100.0);
    return std::chrono::milliseconds(base + jitter);
}

void ApiService::setOfflineTokenSource(TokenSource source) { _offlineSource = std::move(source); }

QCoro::Task<std::optional<QString>> ApiService::getToken()
{
    if (_token)
        co_return std::optional<QString>(_token); // a copy: QCoro moves from an lvalue it returns
    if (!_migrationStarted) {
        _migrationStarted = true;
        co_await migrateTokenIfNeeded();
        if (_token)
            co_return std::optional<QString>(_token); // a copy: QCoro moves from an lvalue it returns
    }
    if (auto stored = co_await storedToken()) {
        _token = stored;
        co_return std::optional<QString>(_token); // a copy: QCoro moves from an lvalue it returns
    }
    if (_offlineSource) {
        std::optional<QString> offline;
        try {
            offline = co_await _offlineSource();
        } catch (const std::exception &e) {
            qWarning().noquote() << "ApiService: offline token lookup failed:" << e.what();
        }
        if (offline && !offline->isEmpty()) {
            co_await writeStoredToken(*offline);
            co_return std::optional<QString>(_token); // a copy: QCoro moves from an lvalue it returns
        }
    }
    co_return std::optional<QString>(_token); // a copy: QCoro moves from an lvalue it returns
}

QCoro::Task<void> ApiService::saveToken(QString token)
{
    co_await writeStoredToken(std::move(token));
}

void ApiService::setTokenExpiryListener(std::function<void()> listener) { _tokenExpiryListener = std::move(listener); }

void ApiService::handleResponseStatus(int statusCode)
{
    if (statusCode != 401)
        return;
    _token.reset();
    if (_tokenExpiryListener)
        _tokenExpiryListener();
}

QCoro::Task<void> ApiService::clearToken()
{
    _token.reset();
    try {
        co_await _deps.keychain.remove(kTokenKey);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ApiService: could not delete the keychain token:" << e.what();
    }
    _deps.preferences.remove(kTokenKey);
}

QCoro::Task<ApiResponse> ApiService::send(Method method, QString urlText, QMap<QString, QString> queryParameters,
                                          QJsonObject body, QByteArray callerKey)
{
    const Timing &timing = _deps.timing;
    const bool isPost = method == Method::Post;
    const bool isPut = method == Method::Put;
    const bool hasBody = isPost || isPut;
    QUrl url(urlText);
    if (method == Method::Get && !queryParameters.isEmpty()) {
        QUrlQuery query;
        for (auto it = queryParameters.cbegin(); it != queryParameters.cend(); ++it)
            query.addQueryItem(QString(it.key()).replace(QLatin1Char('+'), QStringLiteral("%2B")),
                               QString(it.value()).replace(QLatin1Char('+'), QStringLiteral("%2B")));
        url.setQuery(query);
    }
    const QByteArray payload = hasBody ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray();
    // A PUT waits as long as a GET.
    const auto timeout = isPost ? timing.postTimeout : timing.getTimeout;
    const char *op = isPost ? "ApiService.post" : isPut ? "ApiService.put" : "ApiService.get";
    // The HTTP layer may send a POST again by itself when the connection closes before any
    // answer; the key lets the backend apply it once.
    const QByteArray idempotencyKey = !isPost ? QByteArray()
        : !callerKey.isEmpty()                ? callerKey
                                              : QUuid::createUuid().toByteArray(QUuid::WithoutBraces);

    for (int n = 0; n < 4; ++n) {
        const std::optional<QString> token = co_await getToken();

        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        const bool carriesToken = token && !token->isEmpty() && ApiService::mayCarryToken(url);
        if (carriesToken)
            request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
        request.setRawHeader("Accept", "application/json");
        if (hasBody)
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (isPost)
            request.setRawHeader("Idempotency-Key", idempotencyKey);

        QNetworkAccessManager &client = HttpClientFactory::shared();
        QNetworkReply *reply = isPost ? client.post(request, payload)
                               : isPut ? client.put(request, payload)
                                       : client.get(request);
        ReplyGuard guard(reply);
        const bool finished = co_await qCoro(reply).waitForFinished(timeout);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool last = n == 3;

        if (!finished || status == 0) {
            QString error;
            bool retry = !isPost;
            if (!finished) {
                error = QStringLiteral("Request timed out after %1 ms").arg(timeout.count());
            } else {
                const auto code = reply->error();
                error = reply->errorString();
                if (isSocketError(code))
                    error = QStringLiteral("No internet connection: ") + error;
                retry = retry || failedBeforeSending(code);
            }
            qDebug().noquote() << op << forLog(url) << "failed on attempt" << n + 1 << ":" << error;
            if (!retry || last)
                co_return ApiResponse{0, std::nullopt, error};
            co_await wait(backoffDelay(n));
            continue;
        }

        const QByteArray raw = reply->readAll();
        const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const QString text = decodeBody(raw, contentType);
        const std::optional<QJsonValue> data = parseJson(text);
        if (!data && !raw.trimmed().isEmpty()) {
            qDebug().noquote() << op << forLog(url) << "answered" << status << "with a body that is not JSON";
            // An unreadable answer (a proxy's error page, a cut-off body) is a failed attempt,
            // except a 2xx to a GET or POST, which the server did carry out. A POST is not
            // sent again: it reached the server.
            const bool succeeded = status >= 200 && status < 300;
            if (isPut || !succeeded) {
                QJsonParseError parseError;
                QJsonDocument::fromJson(text.trimmed().toUtf8(), &parseError);
                const QString error = QStringLiteral("Invalid JSON in response: ") + parseError.errorString();
                if (last || isPost)
                    co_return ApiResponse{0, std::nullopt, error};
                co_await wait(backoffDelay(n));
                continue;
            }
        }

        if (!isPost && isRetryStatus(status) && !last) {
            qDebug().noquote() << op << forLog(url) << "answered" << status << "— retrying";
            co_await wait(backoffDelay(n));
            continue;
        }
        // The backend refused our token: whoever is signed in is signed out, whichever call
        // noticed it first.
        if (status == 401 && carriesToken)
            handleResponseStatus(401);
        co_return ApiResponse{status, data, std::nullopt};
    }
    Q_UNREACHABLE();
    co_return ApiResponse{};
}

QCoro::Task<ApiResponse> ApiService::get(QString url, QMap<QString, QString> queryParameters)
{
    try {
        co_return co_await send(Method::Get, std::move(url), std::move(queryParameters), {});
    } catch (const std::exception &e) {
        co_return ApiResponse{0, std::nullopt, QString::fromUtf8(e.what())};
    }
}

QCoro::Task<ApiResponse> ApiService::post(QString url, QJsonObject body, QByteArray idempotencyKey)
{
    try {
        co_return co_await send(Method::Post, std::move(url), {}, std::move(body), std::move(idempotencyKey));
    } catch (const std::exception &e) {
        co_return ApiResponse{0, std::nullopt, QString::fromUtf8(e.what())};
    }
}

QCoro::Task<ApiResponse> ApiService::put(QString url, QJsonObject body)
{
    try {
        co_return co_await send(Method::Put, std::move(url), {}, std::move(body));
    } catch (const std::exception &e) {
        co_return ApiResponse{0, std::nullopt, QString::fromUtf8(e.what())};
    }
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getPatientByPatientId(QString patientId)
{
    try {
        const std::optional<QString> token = co_await getToken();
        QString base = EnvConfig::apiBaseUrl();
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        QUrl url(base + QStringLiteral("/api/") + EnvConfig::apiVersion() + QStringLiteral("/patients"));
        if (!token || token->isEmpty() || !mayCarryToken(url))
            co_return std::nullopt;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("patient_id"),
                           QString(patientId).replace(QLatin1Char('+'), QStringLiteral("%2B")));
        url.setQuery(query);
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
        request.setRawHeader("Accept", "application/json");
        QNetworkReply *reply = HttpClientFactory::shared().get(request);
        ReplyGuard guard(reply);
        co_await qCoro(reply).waitForFinished(_deps.timing.getTimeout);
        if (!reply->isFinished() || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            co_return std::nullopt;
        const std::optional<QJsonValue> data = parseJson(
            decodeBody(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()));
        if (!data || !data->isObject())
            co_return std::nullopt;
        const QJsonObject envelope = data->toObject();
        const QJsonArray list = envelope.value(QStringLiteral("data")).toArray();
        if (envelope.value(QStringLiteral("success")).toBool(false) && !list.isEmpty() && list.first().isObject())
            co_return list.first().toObject();
        co_return std::nullopt;
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching patient:" << e.what();
        co_return std::nullopt;
    }
}

QString ApiService::rxBaseUrl()
{
    return apiBaseOrigin() + QStringLiteral("/api/rx");
}

namespace {

QJsonValue copied(const QJsonObject &body, const char *key)
{
    const QJsonValue v = body.value(QLatin1String(key));
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

QJsonObject networkErrorResult(const NetworkFailure &failure)
{
    const QString category = NetworkError::category(failure);
    qWarning().noquote() << QStringLiteral("🔒 API login error [") + category + QStringLiteral("]: ") + failure.printed;
    return QJsonObject{{QStringLiteral("success"), false},
                       {QStringLiteral("code"), QStringLiteral("NETWORK_ERROR")},
                       {QStringLiteral("message"), NetworkError::userMessage(failure)},
                       {QStringLiteral("network_category"), category}};
}

NetworkFailure failureOf(const ApiRawReply &reply)
{
    if (reply.timedOut) {
        NetworkFailure f = NetworkFailure::fromText(reply.errorString);
        f.kind = NetworkFailure::Kind::Timeout;
        return f;
    }
    return NetworkFailure::fromReply(reply.error, reply.errorString);
}

} // namespace

QCoro::Task<QJsonObject> ApiService::login(QString login, QString password)
{
    try {
        ApiRequest request;
        request.method = "POST";
        request.url = QUrl(EnvConfig::authBaseUrl() + QStringLiteral("/login"));
        // The password goes only where the token may.
        if (!mayCarryToken(request.url))
            co_return insecureOriginRefusal();
        request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
        request.body = QJsonDocument(QJsonObject{{QStringLiteral("login"), login},
                                                 {QStringLiteral("password"), password},
                                                 {QStringLiteral("device_name"), QString::fromLatin1(kDeviceName)},
                                                 {QStringLiteral("device_type"), QStringLiteral("desktop")}})
                           .toJson(QJsonDocument::Compact);
        request.timeout = _deps.timing.loginTimeout;
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        if (!reply.answered())
            co_return networkErrorResult(failureOf(reply));
        if (reply.status >= 500)
            co_return QJsonObject{{QStringLiteral("success"), false},
                                  {QStringLiteral("code"), QStringLiteral("NETWORK_ERROR")},
                                  {QStringLiteral("message"),
                                   QStringLiteral("Server error. Please try again or use offline mode.")}};
        const std::optional<QJsonValue> json = reply.json();
        if (!json)
            co_return networkErrorResult(NetworkFailure::fromText(
                reply.body.trimmed().isEmpty() ? QStringLiteral("FormatException: empty response") : reply.jsonError()));
        // A JSON answer that is not an object reads as one without any key.
        const QJsonObject body = json->toObject();
        const bool succeeded = body.value(QStringLiteral("success")).toBool(false);

        if (reply.status == 200 && succeeded) {
            const QJsonValue token = body.value(QStringLiteral("token"));
            if (!token.isString())
                co_return networkErrorResult(NetworkFailure::fromText(
                    QStringLiteral("TypeError: the sign-in answer carries no token text")));
            co_await saveToken(token.toString());
            co_return QJsonObject{{QStringLiteral("success"), true},
                                  {QStringLiteral("user"), copied(body, "user")},
                                  {QStringLiteral("token"), token},
                                  {QStringLiteral("token_type"), copied(body, "token_type")},
                                  {QStringLiteral("active_sessions"), copied(body, "active_sessions")},
                                  {QStringLiteral("max_sessions"), copied(body, "max_sessions")}};
        }
        if (reply.status == 429)
            co_return QJsonObject{{QStringLiteral("success"), false},
                                  {QStringLiteral("code"), copied(body, "code")},
                                  {QStringLiteral("message"), copied(body, "message")},
                                  {QStringLiteral("active_sessions"), copied(body, "active_sessions")},
                                  {QStringLiteral("max_sessions"), copied(body, "max_sessions")},
                                  {QStringLiteral("cooldown_until"), copied(body, "cooldown_until")},
                                  {QStringLiteral("sessions"), copied(body, "sessions")}};
        const QJsonValue code = body.value(QStringLiteral("code"));
        const QJsonValue message = body.value(QStringLiteral("message"));
        co_return QJsonObject{
            {QStringLiteral("success"), false},
            {QStringLiteral("code"), code.isUndefined() || code.isNull() ? QJsonValue(QStringLiteral("UNKNOWN_ERROR")) : code},
            {QStringLiteral("message"),
             message.isUndefined() || message.isNull() ? QJsonValue(QStringLiteral("Login failed")) : message}};
    } catch (const std::exception &e) {
        co_return networkErrorResult(NetworkFailure::fromException(e));
    }
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getCurrentUser()
{
    try {
        const std::optional<QString> token = co_await getToken();
        if (!token || token->isEmpty())
            co_return std::nullopt;
        ApiRequest request;
        request.url = QUrl(EnvConfig::authBaseUrl() + QStringLiteral("/me"));
        request.bearer = token;
        request.headers = {{"Accept", "application/json"}};
        request.timeout = _deps.timing.checkTimeout;
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        if (!reply.answered()) {
            qDebug().noquote() << "ApiService.getCurrentUser: no answer:" << reply.errorString;
            co_return std::nullopt;
        }
        handleResponseStatus(reply.status);
        if (reply.status != 200)
            co_return std::nullopt;
        const QJsonObject body = reply.json().value_or(QJsonValue()).toObject();
        const QJsonValue data = body.value(QStringLiteral("data"));
        if (body.value(QStringLiteral("success")).toBool(false) && data.isObject())
            co_return data.toObject();
        co_return std::nullopt;
    } catch (const std::exception &e) {
        qDebug().noquote() << "ApiService.getCurrentUser failed:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<AuthProbeResult> ApiService::probeAuthSession()
{
    try {
        const std::optional<QString> token = co_await getToken();
        if (!token || token->isEmpty())
            co_return AuthProbeResult::invalid;
        ApiRequest request;
        request.url = QUrl(EnvConfig::authBaseUrl() + QStringLiteral("/check"));
        request.bearer = token;
        request.headers = {{"Accept", "application/json"}};
        request.timeout = _deps.timing.checkTimeout;
        const ApiRawReply reply = co_await sendApiRequest(std::move(request));
        if (!reply.answered())
            co_return AuthProbeResult::unreachable;
        if (reply.status == 200) {
            const std::optional<QJsonValue> json = reply.json();
            co_return json && json->isObject() && json->toObject().value(QStringLiteral("success")).toBool(false)
                ? AuthProbeResult::valid
                : AuthProbeResult::invalid;
        }
        co_return reply.status < 500 ? AuthProbeResult::invalid : AuthProbeResult::unreachable;
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("probeAuthSession: unreachable (%1)").arg(QString::fromUtf8(e.what()));
        co_return AuthProbeResult::unreachable;
    }
}

QCoro::Task<bool> ApiService::logout()
{
    bool ok = true;
    try {
        const std::optional<QString> token = co_await getToken();
        if (token && !token->isEmpty()) {
            ApiRequest request;
            request.method = "POST";
            request.url = QUrl(EnvConfig::authBaseUrl() + QStringLiteral("/logout"));
            request.bearer = token;
            request.headers = {{"Accept", "application/json"}};
            const ApiRawReply reply = co_await sendApiRequest(std::move(request));
            if (!reply.answered()) {
                qWarning().noquote() << "ApiService.logout: request failed:" << reply.errorString;
                ok = false;
            }
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "ApiService.logout failed:" << e.what();
        ok = false;
    }
    co_await clearToken();
    co_return ok;
}

} // namespace orvanta
