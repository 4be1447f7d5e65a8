#pragma once
// A local stand-in for the backend's broadcaster: a WebSocket server on 127.0.0.1 speaking
// the Pusher channels protocol 7 — connection established with a socket id, private-channel
// subscribe checked against an HMAC-SHA256 signature of "socket_id:channel" under the app
// secret, ping/pong, and channel events pushed by the test.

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
    // Closes every connection (the clients see the server drop them).
    void dropAll();

    int connectionCount() const { return int(_sockets.size()); }
    QStringList subscribedChannels() const;
    int refusedSubscriptions() const { return _refused; }
    int pings() const { return _pings; }
    int connectionsAccepted() const { return _accepted; }

Q_SIGNALS:
    void subscribed(const QString &channel);
    void subscriptionRefused(const QString &channel);

private:
    void onConnection();
    void onText(QWebSocket *socket, const QString &text);
    void sendJson(QWebSocket *socket, const QJsonObject &message);

    QString _appKey;
    QString _appSecret;
    QWebSocketServer _server;
    QHash<QWebSocket *, QString> _sockets;  // socket -> socket id
    QHash<QWebSocket *, QSet<QString>> _channels;
    int _nextId = 1;
    int _refused = 0;
    int _pings = 0;
    int _accepted = 0;
};

// The broadcasting auth endpoint of the fake backend: POST /api/broadcasting/auth with a
// form channel_name, socket_id; signs private-doctor.<id> channels.
struct FakeBroadcastingState
{
    QString appKey = QStringLiteral("test-app-key");
    QString appSecret = QStringLiteral("test-app-secret");
    int refuseWithStatus = 0;  // answer this status instead of signing
    bool emptyAuth = false;    // answer {"auth": ""}
};
void registerFakeBackendBroadcasting(FakeBackend &backend);

} // namespace orvanta::test
