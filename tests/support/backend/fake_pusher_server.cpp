#include "support/backend/fake_pusher_server.h"

#include "support/backend/fake_backend.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>
#include <QWebSocket>

namespace orvanta::test {

FakePusherServer::FakePusherServer(QString appKey, QString appSecret, QObject *parent)
    : QObject(parent),
      _appKey(std::move(appKey)),
      _appSecret(std::move(appSecret)),
      _server(QStringLiteral("fake-broadcaster"), QWebSocketServer::NonSecureMode)
{
    connect(&_server, &QWebSocketServer::newConnection, this, &FakePusherServer::onConnection);
}

FakePusherServer::~FakePusherServer()
{
    dropAll();
    _server.close();
}

bool FakePusherServer::start()
{
    return _server.listen(QHostAddress::LocalHost, 0);
}

quint16 FakePusherServer::port() const
{
    return _server.serverPort();
}

QString FakePusherServer::signature(const QString &appKey, const QString &appSecret, const QString &socketId,
                                    const QString &channel)
{
    const QByteArray mac = QMessageAuthenticationCode::hash((socketId + QLatin1Char(':') + channel).toUtf8(),
                                                            appSecret.toUtf8(), QCryptographicHash::Sha256);
    return appKey + QLatin1Char(':') + QString::fromLatin1(mac.toHex());
}

void FakePusherServer::sendJson(QWebSocket *socket, const QJsonObject &message)
{
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void FakePusherServer::refuse(QWebSocket *socket, int code, const QString &message)
{
    ++_refusedConnections;
    sendJson(
        socket,
        {{QStringLiteral("event"), QStringLiteral("pusher:error")},
         {QStringLiteral("data"), QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("code"), code}}}});
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    socket->close(QWebSocketProtocol::CloseCode(code), message);
}

void FakePusherServer::onConnection()
{
    while (QWebSocket *socket = _server.nextPendingConnection()) {
        const QUrl url = socket->requestUrl();
        const QUrlQuery query(url);
        if (url.path() != QStringLiteral("/app/") + _appKey) {
            refuse(socket, kUnknownApp, QStringLiteral("Application does not exist"));
            continue;
        }
        if (query.queryItemValue(QStringLiteral("protocol")) != QLatin1String("7")) {
            refuse(socket, kUnsupportedProtocol, QStringLiteral("Unsupported protocol version"));
            continue;
        }
        ++_accepted;
        const QString id = QStringLiteral("%1.%2").arg(1000 + _nextId).arg(_nextId * 7919);
        ++_nextId;
        _sockets.insert(socket, id);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &t) { onText(socket, t); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            _sockets.remove(socket);
            _channels.remove(socket);
            socket->deleteLater();
        });
        const QJsonObject data{{QStringLiteral("socket_id"), id},
                               {QStringLiteral("activity_timeout"), _activityTimeout}};
        sendJson(socket, {{QStringLiteral("event"), QStringLiteral("pusher:connection_established")},
                          {QStringLiteral("data"), QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))}});
    }
}

void FakePusherServer::onText(QWebSocket *socket, const QString &text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString event = message.value(QLatin1String("event")).toString();
    const QJsonObject data = message.value(QLatin1String("data")).toObject();
    if (event == QLatin1String("pusher:ping")) {
        ++_pings;
        if (_answerPings)
            sendJson(
                socket,
                {{QStringLiteral("event"), QStringLiteral("pusher:pong")}, {QStringLiteral("data"), QJsonObject{}}});
    } else if (event == QLatin1String("pusher:pong")) {
        ++_pongs;
    } else if (event == QLatin1String("pusher:subscribe")) {
        subscribe(socket, data);
    } else if (event == QLatin1String("pusher:unsubscribe")) {
        _channels[socket].remove(data.value(QLatin1String("channel")).toString());
    }
}

void FakePusherServer::subscribe(QWebSocket *socket, const QJsonObject &data)
{
    const QString channel = data.value(QLatin1String("channel")).toString();
    const QString expected = signature(_appKey, _appSecret, _sockets.value(socket), channel);
    if (data.value(QLatin1String("auth")).toString() != expected) {
        ++_refused;
        sendJson(socket,
                 {{QStringLiteral("event"), QStringLiteral("pusher:subscription_error")},
                  {QStringLiteral("channel"), channel},
                  {QStringLiteral("data"),
                   QJsonObject{{QStringLiteral("type"), QStringLiteral("AuthError")},
                               {QStringLiteral("error"), QStringLiteral("Invalid signature")},
                               {QStringLiteral("status"), 401}}}});
        Q_EMIT subscriptionRefused(channel);
        return;
    }
    _channels[socket].insert(channel);
    sendJson(socket, {{QStringLiteral("event"), QStringLiteral("pusher_internal:subscription_succeeded")},
                      {QStringLiteral("channel"), channel},
                      {QStringLiteral("data"), QStringLiteral("{}")}});
    Q_EMIT subscribed(channel);
}

int FakePusherServer::push(const QString &channel, const QString &event, const QString &dataJsonText)
{
    int reached = 0;
    for (auto it = _channels.cbegin(); it != _channels.cend(); ++it) {
        if (!it.value().contains(channel))
            continue;
        QJsonObject message{{QStringLiteral("event"), event}, {QStringLiteral("channel"), channel}};
        if (!dataJsonText.isNull())
            message.insert(QStringLiteral("data"), dataJsonText);
        sendJson(it.key(), message);
        ++reached;
    }
    return reached;
}

void FakePusherServer::dropAll()
{
    const auto sockets = _sockets.keys();
    for (QWebSocket *socket : sockets)
        socket->abort();
}

void FakePusherServer::closeAll(int code, const QString &message)
{
    const auto sockets = _sockets.keys();
    for (QWebSocket *socket : sockets) {
        sendJson(socket,
                 {{QStringLiteral("event"), QStringLiteral("pusher:error")},
                  {QStringLiteral("data"),
                   QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("code"), code}}}});
        socket->close(QWebSocketProtocol::CloseCode(code), message);
    }
}

void FakePusherServer::pingAll()
{
    for (auto it = _sockets.cbegin(); it != _sockets.cend(); ++it)
        sendJson(it.key(),
                 {{QStringLiteral("event"), QStringLiteral("pusher:ping")}, {QStringLiteral("data"), QJsonObject{}}});
}

QStringList FakePusherServer::subscribedChannels() const
{
    QStringList out;
    for (const auto &set : _channels)
        for (const QString &c : set)
            out << c;
    out.sort();
    return out;
}

void registerFakeBackendBroadcasting(FakeBackend &backend)
{
    backend.route("POST", QStringLiteral("/api/broadcasting/auth"), [&backend](const FakeRequest &request) {
        const FakeBroadcastingState &state = backend.state<FakeBroadcastingState>();
        if (state.refuseWithStatus)
            return FakeReply::failure(state.refuseWithStatus, QStringLiteral("Forbidden."));
        if (!request.header("content-type").startsWith("application/x-www-form-urlencoded"))
            return FakeReply::failure(415, QStringLiteral("Form body expected."));
        const QUrlQuery form(QString::fromUtf8(request.body));
        const QString channel = form.queryItemValue(QStringLiteral("channel_name"), QUrl::FullyDecoded);
        const QString socketId = form.queryItemValue(QStringLiteral("socket_id"), QUrl::FullyDecoded);
        // A doctor's token opens his own channel only.
        if (channel != QStringLiteral("private-doctor.%1").arg(state.userId) || socketId.isEmpty())
            return FakeReply::failure(403, QStringLiteral("Forbidden."));
        const QString auth = state.emptyAuth ? QString()
                                             : FakePusherServer::signature(state.appKey, state.appSecret, socketId, channel);
        return FakeReply::json(200, QJsonObject{{QStringLiteral("auth"), auth}});
    });
}

} // namespace orvanta::test

#include "moc_fake_pusher_server.cpp"
