#pragma once
// One running program per user. The first launch takes a lock in the user's private runtime
// folder and listens on a local socket beside it; a later launch finds the lock held, hands
// its link (or a plain "show yourself") to the running one and exits.
//
// The folder is $XDG_RUNTIME_DIR when it is the user's own and closed to everyone else
// (0700); otherwise "orvanta-rx" in the user's cache folder, made 0700. Both ends check the
// other's user id (SO_PEERCRED), so a link with a patient's name never reaches another user.
//
// The socket is never replaced while its owner lives: only the holder of the lock creates
// it, the lock is held for the owner's whole life, and a lock whose process has died (kill
// -9, a crash) is stale and taken over by the next launch.
//
// Event loop thread; handOver blocks (a second launch does nothing else).

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace orvanta {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Where the lock and the socket live; empty when no private folder could be found.
        QString folder;
        // The only user allowed at the other end of the socket: this process's own unless set.
        std::optional<uid_t> peerUser;
        // How long a second launch tries to reach the owner and waits for its answer.
        std::chrono::milliseconds answerTimeout{3000};
    };

    static constexpr qsizetype kMaxLinkBytes = 8192;

    explicit SingleInstance(Options options, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The user's private folder for the lock and the socket (created when it is ours to make);
    // empty when neither candidate is safe.
    static QString defaultFolder();

    enum class Claim {
        owner, // this process holds the lock and listens
        running, // another live process of this user holds it
        unavailable, // no usable folder or socket: the program runs on its own
    };
    Claim claim();
    bool isOwner() const { return _server != nullptr; }

    // Second launch: hands `link` (or "show yourself" without one) to the owner. True once
    // the owner answered that it took it; false when nobody answered in time or the other
    // end runs as another user.
    bool handOver(const std::optional<QUrl> &link);

    QString socketPath() const;
    QString lockPath() const;

Q_SIGNALS:
    // Owner side, for each second launch: first its link, when it brought one, then the
    // request to show the window.
    void linkReceived(const QUrl &link);
    void showRequested();

private:
    void acceptConnections();
    void readRequest(QLocalSocket *socket);
    bool peerAllowed(qintptr descriptor) const;

    Options _options;
    std::unique_ptr<QLockFile> _lock;
    QLocalServer *_server = nullptr;
};

} // namespace orvanta
