#include "services/api/api_service.h"

#include "services/api/http_client_factory.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QTime>
#include <QDebug>
#include <QHostAddress>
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

struct State
{
    std::optional<QString> token;
    bool migrationStarted = false;
    ApiService::TokenSource offlineSource;
    std::function<void()> tokenExpiryListener;
    std::chrono::milliseconds backoffUnit = 1000ms;
    std::chrono::milliseconds getTimeout = 30s;
    std::chrono::milliseconds postTimeout = 60s;
};

State &state()
{
    static State s;
    return s;
}

const QString kTokenKey = QString::fromLatin1(ApiService::kTokenKey);

// What a log line may show of a URL: no user info, no query (it can carry patient ids).
QString forLog(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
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

struct ReplyGuard
{
    QNetworkReply *reply;
    ~ReplyGuard()
    {
        if (reply) {
            if (!reply->isFinished())
                reply->abort();
            reply->deleteLater();
        }
    }
};

QCoro::Task<void> wait(std::chrono::milliseconds delay)
{
    co_await QCoro::sleepFor(delay);
}

QCoro::Task<void> writeStoredToken(QString token)
{
    state().token = token;
    try {
        co_await SecureKeyStore::instance().write(kTokenKey, token);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ApiService: secure storage write failed; token kept in memory only:" << e.what();
    }
    // Never leave a token in the plain preference, whatever the keychain did.
    Preferences::instance().remove(kTokenKey);
}

QCoro::Task<void> migrateTokenIfNeeded()
{
    const std::optional<QString> legacy = Preferences::instance().getString(kTokenKey);
    if (!legacy || legacy->isEmpty())
        co_return;
    state().token = *legacy;
    try {
        co_await SecureKeyStore::instance().write(kTokenKey, *legacy);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ApiService: token migration could not reach the keychain; token kept in memory only:"
                             << e.what();
    }
    // Deleted at once either way: a token in plain preferences is readable by anyone who
    // can read the file.
    if (!Preferences::instance().remove(kTokenKey))
        qWarning().noquote() << "ApiService: token migration error: the legacy preference could not be removed";
}

QCoro::Task<std::optional<QString>> readStoredToken()
{
    try {
        const std::optional<QString> value = co_await SecureKeyStore::instance().read(kTokenKey);
        if (value && !value->isEmpty())
            co_return value;
    } catch (const std::exception &e) {
        qWarning().noquote() << "ApiService: secure storage read failed:" << e.what();
    }
    co_return std::nullopt;
}

} // namespace

bool ApiService::mayCarryToken(const QUrl &url)
{
    const QUrl backend(EnvConfig::apiBaseUrl());
    if (!url.isValid() || !backend.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != backend.scheme().toLower() || url.host().compare(backend.host(), Qt::CaseInsensitive) != 0 ||
        effectivePort(url) != effectivePort(backend))
        return false;
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

std::chrono::milliseconds ApiService::backoffDelay(int attempt)
{
    const qint64 base = state().backoffUnit.count() << attempt;
    const int m = QTime::currentTime().msec();
    const qint64 jitter = qint64(double(base) * 0.2 * double(m % 100) / 100.0);
    return std::chrono::milliseconds(base + jitter);
}

void ApiService::setOfflineTokenSource(TokenSource source)
{
    state().offlineSource = std::move(source);
}

void ApiService::resetForTesting()
{
    State &s = state();
    s.token.reset();
    s.migrationStarted = false;
    s.offlineSource = nullptr;
    s.tokenExpiryListener = nullptr;
    s.backoffUnit = 1000ms;
    s.getTimeout = 30s;
    s.postTimeout = 60s;
}

void ApiService::setTimingForTesting(std::chrono::milliseconds backoffUnit, std::chrono::milliseconds getTimeout,
                                     std::chrono::milliseconds postTimeout)
{
    state().backoffUnit = backoffUnit;
    state().getTimeout = getTimeout;
    state().postTimeout = postTimeout;
}

QCoro::Task<std::optional<QString>> ApiService::getToken()
{
    State &s = state();
    if (s.token)
        co_return std::optional<QString>(s.token);  // a copy: QCoro moves from an lvalue it returns
    if (!s.migrationStarted) {
        s.migrationStarted = true;
        co_await migrateTokenIfNeeded();
        if (s.token)
            co_return std::optional<QString>(s.token);  // a copy: QCoro moves from an lvalue it returns
    }
    if (auto stored = co_await readStoredToken()) {
        s.token = stored;
        co_return std::optional<QString>(s.token);  // a copy: QCoro moves from an lvalue it returns
    }
    if (s.offlineSource) {
        std::optional<QString> offline;
        try {
            offline = co_await s.offlineSource();
        } catch (const std::exception &e) {
            qWarning().noquote() << "ApiService: offline token lookup failed:" << e.what();
        }
        if (offline && !offline->isEmpty()) {
            co_await writeStoredToken(*offline);
            co_return std::optional<QString>(s.token);  // a copy: QCoro moves from an lvalue it returns
        }
    }
    co_return std::optional<QString>(s.token);  // a copy: QCoro moves from an lvalue it returns
}

QCoro::Task<void> ApiService::saveToken(QString token)
{
    co_await writeStoredToken(std::move(token));
}

void ApiService::setTokenExpiryListener(std::function<void()> listener)
{
    state().tokenExpiryListener = std::move(listener);
}

void ApiService::handleResponseStatus(int statusCode)
{
    if (statusCode != 401)
        return;
    state().token.reset();
    if (state().tokenExpiryListener)
        state().tokenExpiryListener();
}

QCoro::Task<void> ApiService::clearToken()
{
    state().token.reset();
    try {
        co_await SecureKeyStore::instance().remove(kTokenKey);
    } catch (const std::exception &e) {
        qWarning().noquote() << "ApiService: could not delete the keychain token:" << e.what();
    }
    Preferences::instance().remove(kTokenKey);
}

namespace {

QCoro::Task<ApiResponse> send(bool isPost, QString urlText, QMap<QString, QString> queryParameters, QJsonObject body)
{
    const State &s = state();
    QUrl url(urlText);
    if (!isPost && !queryParameters.isEmpty()) {
        QUrlQuery query;
        for (auto it = queryParameters.cbegin(); it != queryParameters.cend(); ++it)
            query.addQueryItem(QString(it.key()).replace(QLatin1Char('+'), QStringLiteral("%2B")),
                               QString(it.value()).replace(QLatin1Char('+'), QStringLiteral("%2B")));
        url.setQuery(query);
    }
    const QByteArray payload = isPost ? QJsonDocument(body).toJson(QJsonDocument::Compact) : QByteArray();
    const auto timeout = isPost ? s.postTimeout : s.getTimeout;
    const char *op = isPost ? "ApiService.post" : "ApiService.get";
    // The HTTP layer may send a POST again by itself when the connection closes before any
    // answer; the key lets the backend apply it once.
    const QByteArray idempotencyKey = isPost ? QUuid::createUuid().toByteArray(QUuid::WithoutBraces) : QByteArray();

    for (int n = 0; n < 4; ++n) {
        ApiService api;
        const std::optional<QString> token = co_await api.getToken();

        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        if (token && !token->isEmpty() && ApiService::mayCarryToken(url))
            request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
        request.setRawHeader("Accept", "application/json");
        if (isPost) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            request.setRawHeader("Idempotency-Key", idempotencyKey);
        }

        QNetworkAccessManager &client = HttpClientFactory::shared();
        QNetworkReply *reply = isPost ? client.post(request, payload) : client.get(request);
        ReplyGuard guard{reply};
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
            co_await wait(ApiService::backoffDelay(n));
            continue;
        }

        const QByteArray raw = reply->readAll();
        const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const std::optional<QJsonValue> data = parseJson(decodeBody(raw, contentType));
        if (!data && !raw.trimmed().isEmpty())
            qDebug().noquote() << op << forLog(url) << "answered" << status << "with a body that is not JSON";

        if (!isPost && isRetryStatus(status) && !last) {
            qDebug().noquote() << op << forLog(url) << "answered" << status << "— retrying";
            co_await wait(ApiService::backoffDelay(n));
            continue;
        }
        co_return ApiResponse{status, data, std::nullopt};
    }
    Q_UNREACHABLE();
    co_return ApiResponse{};
}

} // namespace

QCoro::Task<ApiResponse> ApiService::get(QString url, QMap<QString, QString> queryParameters)
{
    try {
        co_return co_await send(false, std::move(url), std::move(queryParameters), {});
    } catch (const std::exception &e) {
        co_return ApiResponse{0, std::nullopt, QString::fromUtf8(e.what())};
    }
}

QCoro::Task<ApiResponse> ApiService::post(QString url, QJsonObject body)
{
    try {
        co_return co_await send(true, std::move(url), {}, std::move(body));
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
        ReplyGuard guard{reply};
        co_await qCoro(reply).waitForFinished(state().getTimeout);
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

} // namespace orvanta
