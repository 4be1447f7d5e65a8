#pragma once
// A local stand-in for the maker's backend: a real HTTP server (QtHttpServer) on 127.0.0.1
// with a port the system picks, running inside the test process on its event loop. Its
// state lives in memory and dies with it.
//
// - Routes: method + path pattern ("/api/v1/patients/{id}"); later routes win over earlier
//   ones for the same request, so a test can override an area's endpoint.
// - Authentication: routes marked so accept only "Authorization: Bearer <validToken()>" and
//   answer 401 {"success": false, "message": "Unauthenticated."} otherwise.
// - Failures on demand: failNext makes the next matching calls answer with a status, after
//   a delay, with a malformed body, or by dropping the connection without an answer.
// - Every request is recorded (method, path, query, headers, body) for assertions.
// - A POST carrying an "Idempotency-Key" header is applied once: a repeat with the same key
//   gets the first answer again without running the route a second time.
//
// Areas: each part of the backend lives in its own file (fake_backend_<area>.cpp) with a
// function `void registerFakeBackend<Area>(FakeBackend &)` that adds its routes and keeps
// its state in `backend.state<ItsState>()`. Areas listed in fake_backend_areas.cpp are
// installed by every FakeBackend; a test may also install one explicitly with install().

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace orvanta::test {

struct FakeRequest
{
    QByteArray method;                    // "GET", "POST", ...
    QString path;                         // decoded path, no query
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
    QHash<QString, QString> params;       // "{name}" segments of the matched pattern

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    // The bearer token of the Authorization header, empty when there is none.
    QString bearerToken() const;
    // The body as a JSON object (empty when it is not one).
    QJsonObject json() const;
};

struct FakeReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;

    static FakeReply json(int status, const QJsonValue &value);
    // {"success": true, "data": data, "message": message}
    static FakeReply envelope(const QJsonValue &data, const QString &message = QStringLiteral("OK"), int status = 200);
    // {"success": false, "message": message}
    static FakeReply failure(int status, const QString &message);
    static FakeReply text(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
};

// What failNext does to a matching call. Fields combine: the delay comes first, then the
// connection is dropped, or a malformed body is sent, or the status (with `body`, default a
// failure envelope) is answered; with none of those the route answers normally.
struct FakeFailure
{
    int status = 0;
    QByteArray body;
    int delayMs = 0;
    bool malformedBody = false;
    bool dropConnection = false;
    // Runs the route (its effect happens) and then drops the connection unanswered.
    bool dropAfterHandling = false;

    static FakeFailure withStatus(int status, QByteArray body = {});
    static FakeFailure delayed(int ms);
    static FakeFailure malformed();
    static FakeFailure dropped();
    static FakeFailure droppedAfterHandling();
};

class FakeBackend : public QAbstractHttpServer
{
public:
    using Handler = std::function<FakeReply(const FakeRequest &)>;
    using AreaRegistrar = void (*)(FakeBackend &);

    explicit FakeBackend(QObject *parent = nullptr);
    ~FakeBackend() override;

    // Listens on 127.0.0.1 at a port the system picks; false when it cannot.
    bool start();
    quint16 port() const { return _port; }
    // "http://127.0.0.1:<port>": what API_BASE_URL is set to in tests.
    QString origin() const;
    QUrl url(const QString &pathAndQuery) const;

    // The token that authenticated routes accept.
    void setValidToken(const QString &token) { _validToken = token; }
    QString validToken() const { return _validToken; }

    void route(const QByteArray &method, const QString &pattern, Handler handler, bool requiresAuth = true);
    // Adds an area's routes once (later calls with the same registrar do nothing).
    void install(AreaRegistrar registrar);

    // The next `times` calls matching method and pattern fail as described (times -1: all).
    void failNext(const QByteArray &method, const QString &pattern, FakeFailure failure, int times = 1);
    void clearFailures() { _failures.clear(); }

    QList<FakeRequest> requests() const { return _requests; }
    int count(const QByteArray &method, const QString &pattern) const;
    void clearRequests() { _requests.clear(); }

    // Per-area in-memory state, created on first use.
    template<typename S>
    S &state()
    {
        auto it = _states.find(std::type_index(typeid(S)));
        if (it == _states.end())
            it = _states.emplace(std::type_index(typeid(S)), std::make_shared<S>()).first;
        return *std::any_cast<std::shared_ptr<S>>(it->second);
    }

    // True when a path matches a pattern; fills `params` with its "{name}" segments.
    static bool matches(const QString &pattern, const QString &path, QHash<QString, QString> *params = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route
    {
        QByteArray method;
        QString pattern;
        Handler handler;
        bool requiresAuth;
    };
    struct PendingFailure
    {
        QByteArray method;
        QString pattern;
        FakeFailure failure;
        int remaining;
    };

    void respond(QTcpSocket *socket, const FakeReply &reply);
    FakeReply dispatch(FakeRequest &request);
    FakeReply dispatchOnce(FakeRequest &request);

    quint16 _port = 0;
    QString _validToken = QStringLiteral("test-token");
    std::vector<Route> _routes;
    std::vector<AreaRegistrar> _installed;
    std::vector<PendingFailure> _failures;
    QList<FakeRequest> _requests;
    QHash<QByteArray, FakeReply> _idempotentReplies;
    std::unordered_map<std::type_index, std::any> _states;
};

// Areas installed by every FakeBackend (fake_backend_areas.cpp).
const std::vector<FakeBackend::AreaRegistrar> &fakeBackendAreas();

} // namespace orvanta::test
