#include "services/deep_link/single_instance.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanta {

namespace {

const QLatin1String kSocketName("orvanta-rx.sock");
const QLatin1String kLockName("orvanta-rx.lock");
const QByteArray kShow("show");
const QByteArray kLinkPrefix("link ");
const QByteArray kAnswer("ok");

// A folder of this user alone: a real directory (no link), owned by us, closed to others.
bool isPrivateFolder(const QString &path)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Our own folder, made (or tightened to) 0700; false when something else sits there.
bool makePrivateFolder(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return isPrivateFolder(path);
}

std::optional<uid_t> peerUserOf(qintptr descriptor)
{
    struct ucred cred
    {};
    socklen_t length = sizeof cred;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0
        || length != sizeof cred)
        return std::nullopt;
    return cred.uid;
}

} // namespace

SingleInstance::SingleInstance(Options options, QObject *parent) : QObject(parent), _options(std::move(options))
{
    if (!_options.peerUser)
        _options.peerUser = ::geteuid();
}

SingleInstance::~SingleInstance()
{
    if (_server)
        _server->close();
}

QString SingleInstance::defaultFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
        const QString own = QDir(cache).filePath(QStringLiteral("orvanta-rx"));
        if (makePrivateFolder(own))
            return own;
    }
    return {};
}

QString SingleInstance::socketPath() const { return QDir(_options.folder).filePath(kSocketName); }
QString SingleInstance::lockPath() const { return QDir(_options.folder).filePath(kLockName); }

SingleInstance::Claim SingleInstance::claim()
{
    if (_server)
        return Claim::owner;
    if (_options.folder.isEmpty() || !isPrivateFolder(_options.folder)) {
        qWarning() << "SingleInstance.claim: no private folder for the instance socket; this launch runs on its own";
        return Claim::unavailable;
    }
    _lock = std::make_unique<QLockFile>(lockPath());
    // Held as long as the owner runs, however long that is; only a dead owner's lock is stale.
    _lock->setStaleLockTime(0);
    if (!_lock->tryLock(0)) {
        const QLockFile::LockError error = _lock->error();
        _lock.reset();
        if (error == QLockFile::LockFailedError)
            return Claim::running;
        qWarning() << "SingleInstance.claim: the instance lock cannot be taken, error" << int(error);
        return Claim::unavailable;
    }
    ::chmod(QFile::encodeName(lockPath()).constData(), 0600);
    // The lock is ours: a socket file still here belongs to an owner that is gone.
    QFile::remove(socketPath());
    auto *server = new QLocalServer(this);
    // Bound in place: with access options Qt binds elsewhere and renames over the path, which
    // would silently take the socket from a live owner.
    server->setSocketOptions(QLocalServer::NoOptions);
    if (!server->listen(socketPath())) {
        qWarning().noquote() << "SingleInstance.claim: cannot listen:" << server->errorString();
        delete server;
        _lock.reset();
        return Claim::unavailable;
    }
    ::chmod(QFile::encodeName(socketPath()).constData(), 0600);
    _server = server;
    connect(_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    qInfo() << "SingleInstance.claim: this launch is the running instance";
    return Claim::owner;
}

bool SingleInstance::peerAllowed(qintptr descriptor) const
{
    const std::optional<uid_t> peer = peerUserOf(descriptor);
    return peer && *peer == *_options.peerUser;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        if (!peerAllowed(socket->socketDescriptor())) {
            qWarning() << "SingleInstance.accept: refused a connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // A launch that connects and never asks must not hold a socket for ever.
        QTimer::singleShot(_options.answerTimeout, socket, [socket] { socket->abort(); });
    }
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLinkBytes + kLinkPrefix.size() + 1) {
            qWarning() << "SingleInstance.read: request too long, dropped";
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->readLine(kMaxLinkBytes + kLinkPrefix.size() + 2).trimmed();
    std::optional<QUrl> link;
    if (line.startsWith(kLinkPrefix)) {
        const QUrl url(QString::fromUtf8(line.mid(kLinkPrefix.size())), QUrl::StrictMode);
        if (!url.isValid()) {
            qWarning() << "SingleInstance.read: a second launch sent an invalid link";
            socket->abort();
            return;
        }
        link = url;
    } else if (line != kShow) {
        qWarning() << "SingleInstance.read: unknown request dropped";
        socket->abort();
        return;
    }
    // Answered first, so the second launch can end while this one opens the link.
    socket->write(kAnswer + '\n');
    socket->flush();
    socket->disconnectFromServer();
    qInfo() << "SingleInstance.read: a second launch handed over" << (link ? "a link" : "nothing but itself");
    if (link)
        Q_EMIT linkReceived(*link);
    Q_EMIT showRequested();
}

bool SingleInstance::handOver(const std::optional<QUrl> &link)
{
    const QByteArray request = (link ? kLinkPrefix + link->toEncoded() : kShow) + '\n';
    if (request.size() > kMaxLinkBytes + kLinkPrefix.size() + 1)
        return false;
    const QDeadlineTimer deadline(_options.answerTimeout);
    const auto left = [&deadline] { return int(std::max<qint64>(1, deadline.remainingTime())); };
    QLocalSocket socket;
    // The owner takes the lock a moment before it listens: keep trying until the deadline.
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(left()))
            break;
        socket.abort();
        if (deadline.hasExpired()) {
            qWarning() << "SingleInstance.handOver: the running instance did not answer";
            return false;
        }
        QThread::msleep(50);
    }
    if (!peerAllowed(socket.socketDescriptor())) {
        qWarning() << "SingleInstance.handOver: the instance socket belongs to another user; nothing sent";
        return false;
    }
    socket.write(request);
    if (!socket.waitForBytesWritten(left()))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(left()))
            return false;
    }
    return socket.readLine().trimmed() == kAnswer;
}

} // namespace orvanta
