#include "services/sync/sync_poke_service.h"

#include "services/api/api_service.h"
#include "services/api/http_client_factory.h"
#include "services/api/reply_guard.h"
#include "services/config/env_config.h"
#include "utils/json_text_form.h"

#include <QCoroNetworkReply>
#include <QCoroWebSocket>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>

namespace orvanta {

namespace {

constexpr std::chrono::milliseconds kOpenTimeout{15000};

// "data" arrives either as an object or as the JSON text of one.
QJsonObject dataObject(const QJsonObject &message)
{
    const QJsonValue data = message.value(QLatin1String("data"));
    if (data.isObject())
        return data.toObject();
    if (data.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(data.toString().toUtf8());
        if (doc.isObject())
            return doc.object();
    }
    return {};
}

} // namespace

SyncPokeService::SyncPokeService(Deps deps, QObject *parent)
    : QObject(parent), _api(deps.api), _timing(deps.timing), _activityInterval(deps.timing.activity)
{
    _reconnectTimer.setSingleShot(true);
    _activityTimer.setSingleShot(true);
    _pongTimer.setSingleShot(true);
    _pongTimer.setInterval(_timing.pongTimeout);
    connect(&_reconnectTimer, &QTimer::timeout, this, [this] { connectSocket(); });
    connect(&_activityTimer, &QTimer::timeout, this, &SyncPokeService::onQuiet);
    connect(&_pongTimer, &QTimer::timeout, this, [this] {
        qWarning().noquote() << "SyncPokeService.ping: no answer within the pong timeout — reconnecting";
        scheduleReconnect(std::chrono::milliseconds(0));
    });
}

SyncPokeService::~SyncPokeService()
{
    _stopped = true;
    dropSocket();
}

std::optional<std::chrono::milliseconds> SyncPokeService::pendingReconnectDelay() const
{
    if (!_reconnectTimer.isActive())
        return std::nullopt;
    return _reconnectTimer.intervalAsDuration();
}

QUrl SyncPokeService::connectionUrl()
{
    QUrl url;
    url.setScheme(EnvConfig::reverbScheme() == QLatin1String("http") ? QStringLiteral("ws") : QStringLiteral("wss"));
    url.setHost(EnvConfig::reverbHost());
    url.setPort(EnvConfig::reverbPort());
    url.setPath(QStringLiteral("/app/") + EnvConfig::reverbAppKey());
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("protocol"), QStringLiteral("7"));
    q.addQueryItem(QStringLiteral("client"), QStringLiteral("orvanta-rx"));
    q.addQueryItem(QStringLiteral("version"), QStringLiteral("1.0"));
    url.setQuery(q);
    return url;
}

QString SyncPokeService::channelName(int doctorId)
{
    return QStringLiteral("private-doctor.") + QString::number(doctorId);
}

bool SyncPokeService::isOpen() const
{
    return _socket && _socket->state() == QAbstractSocket::ConnectedState;
}

QCoro::Task<void> SyncPokeService::start(int doctorId, PokeCallback callback)
{
    _stopped = false;
    _backoff = std::chrono::milliseconds(0);
    _doctorId = doctorId;
    _callback = std::move(callback);
    if (!EnvConfig::enableSyncPoke())
        co_return;
    if (_socket) {
        _reconnectTimer.stop();
        dropSocket();
    }
    auto connecting = connectSocket();
    co_await connecting;
}

QCoro::Task<void> SyncPokeService::stop()
{
    _stopped = true;
    _reconnectTimer.stop();
    dropSocket();
    _connecting = false;
    co_return;
}

void SyncPokeService::dropSocket()
{
    _activityTimer.stop();
    _pongTimer.stop();
    _activityInterval = _timing.activity;
    _socketId.clear();
    _errorCode.reset();
    if (!_socket)
        return;
    QWebSocket *socket = _socket.release();
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
}

QCoro::Task<void> SyncPokeService::connectSocket()
{
    if (_stopped || _connecting || !_doctorId || !EnvConfig::enableSyncPoke())
        co_return;
    _connecting = true;
    const QUrl url = connectionUrl();
    qInfo().noquote() << "📡 Sync poke connecting to" << url.host() << url.port();

    // The broadcaster speaks first, possibly in the same packet as the handshake answer:
    // the message handlers are in place before the socket opens.
    dropSocket();
    _socket = std::make_unique<QWebSocket>(QString(), QWebSocketProtocol::VersionLatest);
    QWebSocket *socket = _socket.get();
    QPointer<QWebSocket> guard(socket);
    connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) { onMessage(text); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &bytes) {
        // Not text: read it as UTF-8; malformed bytes are a parse error.
        const QString text = QString::fromUtf8(bytes);
        if (text.toUtf8() != bytes) {
            qWarning().noquote() << "📡 Sync poke message parse error: invalid UTF-8";
            return;
        }
        onMessage(text);
    });
    // The service may go while the socket opens or the channel is authorised (a test's, or the
    // program's at exit): every step after a wait checks it is still there.
    const QPointer<SyncPokeService> self(this);
    auto opening = qCoro(socket).open(url, kOpenTimeout);
    const bool opened = co_await opening;
    if (!self)
        co_return;
    if (!guard || _socket.get() != socket || _stopped) {
        // Stopped (or replaced) while the socket was opening.
        if (guard && _socket.get() == socket)
            dropSocket();
        _connecting = false;
        co_return;
    }
    if (!opened) {
        qWarning().noquote() << QStringLiteral("📡 Sync poke connect failed: ") + socket->errorString();
        _connecting = false;
        scheduleReconnect(_timing.reconnect);
        co_return;
    }
    connect(_socket.get(), QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this](QAbstractSocket::SocketError) {
        if (_socket)
            qWarning().noquote() << QStringLiteral("📡 Sync poke socket error: ") + _socket->errorString();
        scheduleReconnect(_timing.reconnect);
    });
    connect(_socket.get(), &QWebSocket::disconnected, this, &SyncPokeService::onClosed);
    noteActivity();
    _connecting = false;
}

// --- keeping the link alive --------------------------------------------------------------

// Any message shows the link lives: the quiet spell starts again and a pending ping is
// answered.
void SyncPokeService::noteActivity()
{
    _pongTimer.stop();
    if (_socket)
        _activityTimer.start(_activityInterval);
}

void SyncPokeService::onQuiet()
{
    send(
        QJsonObject{{QStringLiteral("event"), QStringLiteral("pusher:ping")}, {QStringLiteral("data"), QJsonObject{}}});
    _pongTimer.start();
}

void SyncPokeService::onConnected(const QJsonObject &data)
{
    _socketId = lenient::scalarText(data.value(QLatin1String("socket_id")));
    // The broadcaster closes a link quiet for longer than its activity timeout.
    const int announced = data.value(QLatin1String("activity_timeout")).toInt(0);
    if (announced > 0)
        _activityInterval = std::min(_activityInterval, std::chrono::milliseconds(std::chrono::seconds(announced)));
    _connectedAt.start();
    noteActivity();
    qInfo().noquote() << QStringLiteral("📡 Sync poke connected (socket_id=") + _socketId + QStringLiteral(")");
}

void SyncPokeService::onBroadcasterError(const QJsonObject &message)
{
    const QJsonObject data = dataObject(message);
    const QJsonValue code = data.value(QLatin1String("code"));
    if (code.isDouble())
        _errorCode = code.toInt();
    qWarning().noquote() << QStringLiteral("SyncPokeService.onMessage: broadcaster error %1: %2")
                                .arg(code.isDouble() ? QString::number(code.toInt()) : QStringLiteral("-"),
                                     data.value(QLatin1String("message")).toString().left(200));
}

// The close code says how to come back: 4000-4099 not at all, 4100-4199 after a back-off,
// 4200-4299 at once; anything else after the reconnect wait.
void SyncPokeService::onClosed()
{
    int code = _socket ? int(_socket->closeCode()) : 0;
    if ((code < 4000 || code > 4299) && _errorCode)
        code = *_errorCode;
    if (code >= 4000 && code <= 4099) {
        qWarning().noquote() << QStringLiteral("SyncPokeService.onClosed: closed with %1 — not reconnecting").arg(code);
        dropSocket();
        return;
    }
    if (code >= 4100 && code <= 4199) {
        // A link that held for longer than the longest back-off starts the back-off afresh.
        const bool heldLong = _connectedAt.isValid() && _connectedAt.elapsed() > _timing.maxBackoff.count();
        _backoff = _backoff.count() == 0 || heldLong ? _timing.reconnect : std::min(_backoff * 2, _timing.maxBackoff);
        qInfo().noquote() << QStringLiteral("SyncPokeService.onClosed: closed with %1 — reconnecting after %2 ms")
                                 .arg(code)
                                 .arg(_backoff.count());
        scheduleReconnect(_backoff);
        return;
    }
    if (code >= 4200 && code <= 4299) {
        qInfo().noquote() << QStringLiteral("SyncPokeService.onClosed: closed with %1 — reconnecting now").arg(code);
        scheduleReconnect(std::chrono::milliseconds(0));
        return;
    }
    scheduleReconnect(_timing.reconnect);
}

void SyncPokeService::send(const QJsonObject &message)
{
    if (!isOpen())
        return;
    _socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

QCoro::Task<void> SyncPokeService::onMessage(QString text)
{
    try {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (!doc.isObject())
            throw std::runtime_error(error.error != QJsonParseError::NoError ? error.errorString().toStdString()
                                                                            : "message is not a JSON object");
        const QJsonObject message = doc.object();
        const QJsonValue eventValue = message.value(QLatin1String("event"));
        if (!eventValue.isString())
            co_return;
        noteActivity();
        QString event = eventValue.toString();
        if (event == QLatin1String("pusher:connection_established")) {
            onConnected(dataObject(message));
            auto subscribing = subscribePrivate();
            co_await subscribing;
            co_return;
        }
        if (event == QLatin1String("pusher:ping")) {
            send(QJsonObject{{QStringLiteral("event"), QStringLiteral("pusher:pong")},
                             {QStringLiteral("data"), QJsonObject{}}});
            co_return;
        }
        if (event == QLatin1String("pusher:error")) {
            onBroadcasterError(message);
            co_return;
        }
        if (event == QLatin1String("pusher:subscription_error")) {
            const QJsonObject data = dataObject(message);
            qWarning().noquote() << QStringLiteral("SyncPokeService.onMessage: subscription to %1 refused (%2 %3)")
                                        .arg(message.value(QLatin1String("channel")).toString(),
                                             lenient::scalarText(data.value(QLatin1String("status"))),
                                             data.value(QLatin1String("type")).toString());
            co_return;
        }
        if (event == QLatin1String("pusher:pong") || event == QLatin1String("pusher_internal:subscription_succeeded"))
            co_return;
        if (event.startsWith(QLatin1Char('.')))
            event.remove(0, 1);
        if (event != QLatin1String("patients.dirty") && event != QLatin1String("prescription.synced"))
            co_return;
        QString reason = lenient::scalarText(dataObject(message).value(QLatin1String("reason")));
        if (reason.isEmpty() && !dataObject(message).value(QLatin1String("reason")).isString())
            reason = event;
        if (_callback) {
            PokeCallback callback = _callback;  // a start during the await must not free it
            auto poke = callback(reason);
            co_await poke;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("📡 Sync poke message parse error: ") + QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> SyncPokeService::subscribePrivate()
{
    try {
        if (!_doctorId || _socketId.isEmpty())
            co_return;
        const QString socketId = _socketId;
        const QString channel = channelName(*_doctorId);
        const QPointer<SyncPokeService> self(this);
        auto gettingToken = _api.getToken();
        const std::optional<QString> token = co_await gettingToken;
        if (!self || !token || token->isEmpty())
            co_return;
        QString base = EnvConfig::apiBaseUrl();
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        const QUrl url(base + QStringLiteral("/api/broadcasting/auth"));
        if (!ApiService::mayCarryToken(url)) {
            qWarning().noquote() << "📡 Sync poke auth failed: the backend origin may not carry the token";
            co_return;
        }
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
        request.setRawHeader("Accept", "application/json");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(15000);
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("channel_name"), channel);
        form.addQueryItem(QStringLiteral("socket_id"), socketId);
        const QByteArray body = form.query(QUrl::FullyEncoded).toUtf8();
        const ReplyGuard reply(HttpClientFactory::shared().post(request, body));
        QNetworkReply *raw = reply.get();
        auto finishing = qCoro(raw).waitForFinished();
        co_await finishing;
        if (!self)
            co_return;
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray answer = raw->readAll();
        if (status != 200) {
            qWarning().noquote() << QStringLiteral("📡 Sync poke auth failed (%1): ").arg(status) +
                                        QString::fromUtf8(answer.left(500));
            co_return;
        }
        const QJsonObject json = QJsonDocument::fromJson(answer).object();
        const QString auth = json.value(QLatin1String("auth")).toString();
        if (auth.isEmpty())
            co_return;
        // The socket may have changed while we waited: subscribe only on the one we asked for.
        if (!isOpen() || _socketId != socketId)
            co_return;
        QJsonObject data{{QStringLiteral("channel"), channel}, {QStringLiteral("auth"), auth}};
        if (json.contains(QLatin1String("channel_data")))
            data.insert(QStringLiteral("channel_data"), json.value(QLatin1String("channel_data")));
        send(QJsonObject{{QStringLiteral("event"), QStringLiteral("pusher:subscribe")}, {QStringLiteral("data"), data}});
        qInfo().noquote() << QStringLiteral("📡 Sync poke subscribed: ") + channel;
        Q_EMIT subscribeSent(channel);
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("📡 Sync poke subscribe failed: ") + QString::fromUtf8(e.what());
    }
}

void SyncPokeService::scheduleReconnect(std::chrono::milliseconds delay)
{
    dropSocket();
    if (_stopped)
        return;
    _reconnectTimer.start(delay);
}

} // namespace orvanta
