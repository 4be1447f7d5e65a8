#pragma once
// Keeps one WebSocket open to the backend's broadcaster (Pusher channels protocol 7) while a
// doctor is signed in, subscribes to the doctor's private channel, and turns each change
// notice ("patients.dirty", "prescription.synced") into a call of the poke callback.
//
// The link is kept alive as the protocol asks: after a quiet spell (the shorter of our own
// bound and the broadcaster's activity_timeout) a "pusher:ping" goes out, and when nothing
// answers within the pong timeout the link counts as dead and is opened again. The
// broadcaster's own "pusher:ping" is answered with "pusher:pong"; its "pusher:error" and
// "pusher:subscription_error" are logged. How a closed link is reopened follows the close
// code (or the code of the "pusher:error" before it): 4000-4099 not at all until the next
// start, 4100-4199 after a back-off that doubles up to a bound, 4200-4299 at once; any
// other failure or close after the reconnect wait. The channel is authorised through the
// backend's broadcasting endpoint with the bearer token (one attempt; a refusal waits for
// the next reconnect). Event loop thread only.

#include <QJsonObject>
#include <QElapsedTimer>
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

class ApiService;

class SyncPokeService : public QObject
{
    Q_OBJECT
public:
    using PokeCallback = std::function<QCoro::Task<void>(std::optional<QString> reason)>;

    struct Timing
    {
        // After a failure, or a close the broadcaster gave no protocol code for.
        std::chrono::milliseconds reconnect = std::chrono::seconds(5);
        // The longest quiet spell before a ping; the broadcaster's activity_timeout may
        // shorten it.
        std::chrono::milliseconds activity = std::chrono::seconds(25);
        // How long a ping waits for any message before the link counts as dead.
        std::chrono::milliseconds pongTimeout = std::chrono::seconds(30);
        // The longest back-off the broadcaster's 4100-4199 codes grow to.
        std::chrono::milliseconds maxBackoff = std::chrono::minutes(5);
    };

    struct Deps
    {
        // Authorises the private channel with the bearer token; outlives this.
        ApiService &api;
        Timing timing = {};
    };
    explicit SyncPokeService(Deps deps, QObject *parent = nullptr);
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
    // The wait of the pending reconnect; nothing when none is pending.
    std::optional<std::chrono::milliseconds> pendingReconnectDelay() const;
    // The quiet spell after which the open link sends a ping.
    std::chrono::milliseconds activityInterval() const { return _activityInterval; }

Q_SIGNALS:
    // For observers and tests: the subscribe message went out.
    void subscribeSent(const QString &channel);

private:
    QCoro::Task<void> connectSocket();
    QCoro::Task<void> onMessage(QString text);
    QCoro::Task<void> subscribePrivate();
    void onConnected(const QJsonObject &data);
    void onBroadcasterError(const QJsonObject &message);
    void noteActivity();
    void onQuiet();
    void onClosed();
    void scheduleReconnect(std::chrono::milliseconds delay);
    void dropSocket();
    void send(const QJsonObject &message);

    ApiService &_api;
    Timing _timing;
    std::unique_ptr<QWebSocket> _socket;
    QTimer _reconnectTimer;
    QTimer _activityTimer;
    QTimer _pongTimer;
    std::chrono::milliseconds _activityInterval;
    // The current back-off for 4100-4199; zero until the broadcaster asks for one.
    std::chrono::milliseconds _backoff{0};
    // Since the latest connection was established.
    QElapsedTimer _connectedAt;
    // The code of the latest "pusher:error" on this connection.
    std::optional<int> _errorCode;
    bool _connecting = false;
    bool _stopped = false;
    std::optional<int> _doctorId;
    QString _socketId;
    PokeCallback _callback;
};

} // namespace orvanta
