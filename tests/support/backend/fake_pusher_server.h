#pragma once
// A local stand-in for the backend's broadcaster: a WebSocket server on 127.0.0.1 speaking
// the Pusher channels protocol 7 as strictly as the real one:
// - a connection must name the app key ("/app/<key>") and protocol 7; otherwise it gets
//   "pusher:error" with the protocol's code (4001 unknown app, 4007 unsupported protocol
//   version) and is closed with that code;
// - "pusher:connection_established" carries the socket id and the activity timeout;
// - "pusher:subscribe" of a private channel is checked against the HMAC-SHA256 signature
//   of "socket_id:channel" under the app secret ("pusher:subscription_error" otherwise);
//   "pusher:unsubscribe" ends the subscription;
// - "pusher:ping" is answered with "pusher:pong" (unless a test turns that off), and the
//   server can ping its clients and counts their pongs;
// - a test can close every connection with a protocol close code, after the matching
//   "pusher:error", and push channel events.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWebSocketServer>

class QWebSocket;

namespace orvanta::test {

class FakeBackend;

class FakePusherServer : public QObject
{
    Q_OBJECT
public:
    // The protocol's error codes this server uses.
    static constexpr int kUnknownApp = 4001;
    static constexpr int kUnsupportedProtocol = 4007;

    FakePusherServer(QString appKey, QString appSecret, QObject *parent = nullptr);
    ~FakePusherServer() override;

    bool start();
    quint16 port() const;
    QString appKey() const { return _appKey; }

    // "key:hex(hmac_sha256(secret, socket_id + ':' + channel))", as the auth endpoint signs.
    static QString signature(const QString &appKey, const QString &appSecret, const QString &socketId,
                             const QString &channel);

    // Sends an event to every connection subscribed to `channel`; the count reached.
    int push(const QString &channel, const QString &event, const QString &dataJsonText);
    // Drops every connection without a close frame (the clients see the link fail).
    void dropAll();
    // Sends "pusher:error" with `code` to every connection, then closes it with that code.
    void closeAll(int code, const QString &message);
    // Sends "pusher:ping" to every connection.
    void pingAll();

    // The activity timeout (seconds) announced to new connections; 30 by default.
    void setActivityTimeout(int seconds) { _activityTimeout = seconds; }
    // Whether pings are answered; a silent server looks like a dead link.
    void setAnswerPings(bool answer) { _answerPings = answer; }

    int connectionCount() const { return int(_sockets.size()); }
    QStringList subscribedChannels() const;
    int refusedSubscriptions() const { return _refused; }
    int pings() const { return _pings; }
    int pongs() const { return _pongs; }
    int connectionsAccepted() const { return _accepted; }
    int connectionsRefused() const { return _refusedConnections; }

Q_SIGNALS:
    void subscribed(const QString &channel);
    void subscriptionRefused(const QString &channel);

private:
    void onConnection();
    void refuse(QWebSocket *socket, int code, const QString &message);
    void onText(QWebSocket *socket, const QString &text);
    void subscribe(QWebSocket *socket, const QJsonObject &data);
    void sendJson(QWebSocket *socket, const QJsonObject &message);

    QString _appKey;
    QString _appSecret;
    QWebSocketServer _server;
    QHash<QWebSocket *, QString> _sockets;  // socket -> socket id
    QHash<QWebSocket *, QSet<QString>> _channels;
    int _nextId = 1;
    int _refused = 0;
    int _pings = 0;
    int _pongs = 0;
    int _accepted = 0;
    int _refusedConnections = 0;
    int _activityTimeout = 30;
    bool _answerPings = true;
};

// The broadcasting auth endpoint of the fake backend: POST /api/broadcasting/auth with a
// form channel_name, socket_id; signs only the channel of the user the token belongs to,
// "private-doctor.<userId>" (403 for any other).
struct FakeBroadcastingState
{
    QString appKey = QStringLiteral("test-app-key");
    QString appSecret = QStringLiteral("test-app-secret");
    int userId = 42; // whose token the backend's valid token is
    int refuseWithStatus = 0;  // answer this status instead of signing
    bool emptyAuth = false;    // answer {"auth": ""}
};
void registerFakeBackendBroadcasting(FakeBackend &backend);

} // namespace orvanta::test
