#include "support/print_service/stub_print_service.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

namespace orvanta::test {

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

void respond(QTcpSocket *socket, const StubAnswer &a)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
    if (!a.contentType.isEmpty())
        out += "Content-Type: " + a.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace

StubAnswer StubAnswer::ok(const QJsonValue &data)
{
    return raw(200, QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson(QJsonDocument::Compact));
}

StubAnswer StubAnswer::raw(int status, QByteArray body, QByteArray contentType)
{
    StubAnswer a;
    a.status = status;
    a.body = std::move(body);
    a.contentType = std::move(contentType);
    return a;
}

StubAnswer StubAnswer::held()
{
    StubAnswer a;
    a.hold = true;
    return a;
}

StubPrintService::StubPrintService(QObject *parent) : QAbstractHttpServer(parent)
{
    answer("/api/print/health", StubAnswer::ok(QJsonObject{{"service", QString::fromLatin1(kServiceName)}}));
    answer("/api/print/printers", StubAnswer::ok(QJsonArray()));
    jobStatus("COMPLETED");
}

bool StubPrintService::start()
{
    _port = listen(QHostAddress::LocalHost, 0);
    return _port != 0;
}

void StubPrintService::offerTwoPrinters()
{
    answer("/api/print/printers",
           StubAnswer::ok(QJsonArray{QJsonObject{{"name", "Front desk"}, {"isOnline", true}},
                                     QJsonObject{{"name", "Consult room"}, {"isDefault", true}, {"isOnline", true}}}));
}

void StubPrintService::jobStatus(const QString &status)
{
    QJsonObject record{{"jobId", "job-1"}, {"status", status}};
    if (status == QLatin1String("COMPLETED"))
        record.insert("pagesPrinted", 2);
    answer("/api/print/jobs", StubAnswer::ok(record));
}

int StubPrintService::count(const QString &path) const
{
    int n = 0;
    for (const StubRequest &r : _requests)
        n += r.path == path ? 1 : 0;
    return n;
}

bool StubPrintService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QByteArray method = request.method() == QHttpServerRequest::Method::Post ? "POST" : "GET";
    _requests.append({method, request.url().path(), request.body()});
    const auto it = _answers.constFind(request.url().path());
    if (it == _answers.cend()) {
        respond(socket, StubAnswer::raw(404, "{}"));
        return true;
    }
    if (it->hold) {
        _held.append(socket);
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this] { ++_endedHeld; });
        return true;
    }
    respond(socket, *it);
    return true;
}

void StubPrintService::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    respond(socket, StubAnswer::raw(404, "{}"));
}

} // namespace orvanta::test
