#include "support/backend/fake_backend.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace orvanta::test {

namespace {

QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "UNKNOWN";
    }
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

// The backend's own health endpoint; no token needed.
void registerCoreRoutes(FakeBackend &backend)
{
    backend.route(
        "GET", QStringLiteral("/api/status/health"),
        [](const FakeRequest &) { return FakeReply::json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}}); },
        false);
}

} // namespace

QString FakeRequest::bearerToken() const
{
    const QByteArray auth = header("authorization");
    if (!auth.startsWith("Bearer "))
        return {};
    return QString::fromUtf8(auth.mid(7));
}

QJsonObject FakeRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

FakeReply FakeReply::json(int status, const QJsonValue &value)
{
    FakeReply r;
    r.status = status;
    if (value.isObject())
        r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A scalar: serialise through a one-element array and strip the brackets.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        r.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return r;
}

FakeReply FakeReply::envelope(const QJsonValue &data, const QString &message, int status)
{
    return json(status, QJsonObject{{QStringLiteral("success"), true},
                                    {QStringLiteral("data"), data},
                                    {QStringLiteral("message"), message}});
}

FakeReply FakeReply::failure(int status, const QString &message)
{
    return json(status, QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}});
}

FakeReply FakeReply::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    FakeReply r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

FakeFailure FakeFailure::withStatus(int status, QByteArray body)
{
    FakeFailure f;
    f.status = status;
    f.body = std::move(body);
    return f;
}

FakeFailure FakeFailure::delayed(int ms)
{
    FakeFailure f;
    f.delayMs = ms;
    return f;
}

FakeFailure FakeFailure::malformed()
{
    FakeFailure f;
    f.malformedBody = true;
    return f;
}

FakeFailure FakeFailure::dropped()
{
    FakeFailure f;
    f.dropConnection = true;
    return f;
}

FakeFailure FakeFailure::droppedAfterHandling()
{
    FakeFailure f;
    f.dropAfterHandling = true;
    return f;
}

FakeBackend::FakeBackend(QObject *parent) : QAbstractHttpServer(parent)
{
    install(&registerCoreRoutes);
    for (AreaRegistrar area : fakeBackendAreas())
        install(area);
}

FakeBackend::~FakeBackend() = default;

bool FakeBackend::start()
{
    _port = listen(QHostAddress::LocalHost, 0);
    return _port != 0;
}

QString FakeBackend::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(_port);
}

QUrl FakeBackend::url(const QString &pathAndQuery) const
{
    return QUrl(origin() + pathAndQuery);
}

void FakeBackend::route(const QByteArray &method, const QString &pattern, Handler handler, bool requiresAuth)
{
    _routes.push_back(Route{method.toUpper(), pattern, std::move(handler), requiresAuth});
}

void FakeBackend::install(AreaRegistrar registrar)
{
    if (std::find(_installed.begin(), _installed.end(), registrar) != _installed.end())
        return;
    _installed.push_back(registrar);
    registrar(*this);
}

void FakeBackend::failNext(const QByteArray &method, const QString &pattern, FakeFailure failure, int times)
{
    _failures.push_back(PendingFailure{method.toUpper(), pattern, std::move(failure), times});
}

int FakeBackend::count(const QByteArray &method, const QString &pattern) const
{
    return int(std::count_if(_requests.cbegin(), _requests.cend(), [&](const FakeRequest &r) {
        return r.method == method.toUpper() && matches(pattern, r.path);
    }));
}

bool FakeBackend::matches(const QString &pattern, const QString &path, QHash<QString, QString> *params)
{
    const QStringList want = pattern.split(QLatin1Char('/'));
    const QStringList got = path.split(QLatin1Char('/'));
    if (want.size() != got.size())
        return false;
    QHash<QString, QString> found;
    for (qsizetype i = 0; i < want.size(); ++i) {
        const QString &w = want[i];
        if (w.size() > 2 && w.startsWith(QLatin1Char('{')) && w.endsWith(QLatin1Char('}'))) {
            if (got[i].isEmpty())
                return false;
            found.insert(w.mid(1, w.size() - 2), got[i]);
        } else if (w != got[i]) {
            return false;
        }
    }
    if (params)
        *params = found;
    return true;
}

FakeReply FakeBackend::dispatch(FakeRequest &request)
{
    // Later routes win: a test's own route overrides an area's.
    for (auto it = _routes.rbegin(); it != _routes.rend(); ++it) {
        if (it->method != request.method || !matches(it->pattern, request.path, &request.params))
            continue;
        if (it->requiresAuth && (request.bearerToken().isEmpty() || request.bearerToken() != _validToken))
            return FakeReply::failure(401, QStringLiteral("Unauthenticated."));
        return it->handler(request);
    }
    return FakeReply::failure(404, QStringLiteral("Not found."));
}

FakeReply FakeBackend::dispatchOnce(FakeRequest &request)
{
    const QByteArray key = request.header("idempotency-key");
    if (request.method != "POST" || key.isEmpty())
        return dispatch(request);
    if (auto it = _idempotentReplies.constFind(key); it != _idempotentReplies.cend())
        return *it;
    FakeReply reply = dispatch(request);
    _idempotentReplies.insert(key, reply);
    return reply;
}

bool FakeBackend::handleRequest(const QHttpServerRequest &raw, QTcpSocket *socket)
{
    FakeRequest request;
    request.method = methodName(raw.method());
    request.path = raw.url().path();
    request.query = raw.query();
    for (const auto &[name, value] : raw.headers())
        request.headers.insert(name.toLower(), value);
    request.body = raw.body();
    _requests.append(request);

    std::optional<FakeFailure> failure;
    for (auto it = _failures.begin(); it != _failures.end(); ++it) {
        if (it->method == request.method && matches(it->pattern, request.path)) {
            failure = it->failure;
            if (it->remaining > 0 && --it->remaining == 0)
                _failures.erase(it);
            break;
        }
    }

    auto answer = [this, request, failure, socket = QPointer<QTcpSocket>(socket)]() mutable {
        if (!socket)
            return;
        if (failure && failure->dropConnection) {
            socket->abort();
            return;
        }
        if (failure && failure->malformedBody) {
            respond(socket, FakeReply::text(200, "{\"success\": true, \"data\": [", "application/json"));
            return;
        }
        if (failure && failure->status != 0) {
            FakeReply reply = failure->body.isEmpty()
                                  ? FakeReply::failure(failure->status, QStringLiteral("Injected failure"))
                                  : FakeReply::text(failure->status, failure->body, "application/json");
            respond(socket, reply);
            return;
        }
        FakeReply reply = dispatchOnce(request);
        if (failure && failure->dropAfterHandling) {
            socket->abort();
            return;
        }
        respond(socket, reply);
    };
    if (failure && failure->delayMs > 0)
        QTimer::singleShot(failure->delayMs, this, answer);
    else
        answer();
    return true;
}

void FakeBackend::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    respond(socket, FakeReply::failure(404, QStringLiteral("Not found.")));
}

void FakeBackend::respond(QTcpSocket *socket, const FakeReply &reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    // One request per connection keeps delayed and dropped answers independent.
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace orvanta::test
