#pragma once
// A stand-in for the local print service: a real HTTP server on 127.0.0.1 at a port the system
// picks, answering each path as scripted and recording what reached it. A scripted answer can
// be held back forever, to see a client give up; the stub notes when such a request's
// connection ends.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>

class QTcpSocket;

namespace orvanta::test {

struct StubAnswer
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    // Never answered: the client must give up.
    bool hold = false;

    // {"success": true, "data": data}
    static StubAnswer ok(const QJsonValue &data);
    static StubAnswer raw(int status, QByteArray body, QByteArray contentType = "application/json");
    static StubAnswer held();
};

struct StubRequest
{
    QByteArray method;
    QString path;
    QByteArray body;
};

class StubPrintService : public QAbstractHttpServer
{
public:
    static constexpr const char *kServiceName = "orvanta-local-print";

    // Answers health (naming the service), an empty printer list and a completed job until
    // told otherwise.
    explicit StubPrintService(QObject *parent = nullptr);

    bool start();
    quint16 port() const { return _port; }

    void answer(const QString &path, StubAnswer answer) { _answers.insert(path, std::move(answer)); }
    // Two printers, the second the default.
    void offerTwoPrinters();
    // The job answer with this "status" (pages printed 2 when "COMPLETED").
    void jobStatus(const QString &status);

    QList<StubRequest> requests() const { return _requests; }
    int count(const QString &path) const;
    // Held requests whose connection the client closed.
    int endedHeldRequests() const { return _endedHeld; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    quint16 _port = 0;
    QHash<QString, StubAnswer> _answers;
    QList<StubRequest> _requests;
    QList<QPointer<QTcpSocket>> _held;
    int _endedHeld = 0;
};

} // namespace orvanta::test
