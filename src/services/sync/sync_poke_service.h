#pragma once
// Keeps one WebSocket open to the backend's broadcaster (Pusher channels protocol 7) while a
// doctor is signed in, subscribes to the doctor's private channel, and turns each change
// notice ("patients.dirty", "prescription.synced") into a call of the poke callback.
//
// Reconnects 5 s after any failure or close, for as long as it is not stopped; pings every
// 25 s. The channel is authorised through the backend's broadcasting endpoint with the
// bearer token (one attempt; a refusal waits for the next reconnect). Event loop thread only.

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace orvanta {

class SyncPokeService : public QObject
{
    Q_OBJECT
public:
    using PokeCallback = std::function<QCoro::Task<void>(std::optional<QString> reason)>;

    static SyncPokeService &instance();
    explicit SyncPokeService(QObject *parent = nullptr);
    ~SyncPokeService() override;

    // Remembers the doctor and the callback and, with the switch on, connects. A start while
    // a socket is open replaces that connection.
    QCoro::Task<void> start(int doctorId, PokeCallback callback);
    // Stops for good until the next start: no socket, no timers, no reconnect.
    QCoro::Task<void> stop();

    // ws(s)://REVERB_HOST:REVERB_PORT/app/REVERB_APP_KEY?protocol=7&client=orvanta-rx&version=1.0
    static QUrl connectionUrl();
    static QString channelName(int doctorId);

    bool isOpen() const;
    QString socketId() const { return _socketId; }
    bool reconnectPending() const { return _reconnectTimer.isActive(); }

    void setTimingForTesting(std::chrono::milliseconds ping, std::chrono::milliseconds reconnect);

Q_SIGNALS:
    // For observers and tests: the subscribe message went out.
    void subscribeSent(const QString &channel);

private:
    QCoro::Task<void> connectSocket();
    QCoro::Task<void> onMessage(QString text);
    QCoro::Task<void> subscribePrivate();
    void scheduleReconnect();
    void dropSocket();
    void send(const QJsonObject &message);

    std::unique_ptr<QWebSocket> _socket;
    QTimer _reconnectTimer;
    QTimer _pingTimer;
    bool _connecting = false;
    bool _stopped = false;
    std::optional<int> _doctorId;
    QString _socketId;
    PokeCallback _callback;
};

} // namespace orvanta
