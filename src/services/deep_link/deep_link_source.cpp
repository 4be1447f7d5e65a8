#include "services/deep_link/deep_link_source.h"

#include <QDebug>
#include <QDir>
#include <QLocalSocket>
#include <QSaveFile>

namespace orvanta {

LocalSocketLinkSource::LocalSocketLinkSource(QStringList arguments, QString serverName, QObject *parent)
    : DeepLinkSource(parent), _arguments(std::move(arguments)), _serverName(std::move(serverName))
{
    connect(&_server, &QLocalServer::newConnection, this, &LocalSocketLinkSource::acceptConnection);
}

std::optional<QUrl> LocalSocketLinkSource::start()
{
    // Only this user may hand us links.
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!_server.listen(_serverName)) {
        // A socket file left by a crashed instance: nobody answers on it, so it can go.
        QLocalSocket probe;
        probe.connectToServer(_serverName);
        if (!probe.waitForConnected(200)) {
            QLocalServer::removeServer(_serverName);
            if (!_server.listen(_serverName))
                Q_EMIT streamError(_server.errorString());
        } else {
            Q_EMIT streamError(QStringLiteral("another instance is listening"));
        }
    }
    return linkInArguments(_arguments);
}

void LocalSocketLinkSource::acceptConnection()
{
    while (QLocalSocket *socket = _server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxLinkBytes) {
                    Q_EMIT streamError(QStringLiteral("link too long"));
                    socket->abort();
                }
                return;
            }
            const QByteArray line = socket->readLine(kMaxLinkBytes + 1).trimmed();
            socket->disconnectFromServer();
            const QUrl link(QString::fromUtf8(line), QUrl::StrictMode);
            if (!link.isValid()) {
                Q_EMIT streamError(QStringLiteral("invalid link"));
                return;
            }
            Q_EMIT linkReceived(link);
        });
    }
}

std::optional<QUrl> LocalSocketLinkSource::linkInArguments(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg.size() <= kMaxLinkBytes && arg.startsWith(QLatin1String("orvanta:"), Qt::CaseInsensitive)) {
            const QUrl link(arg, QUrl::StrictMode);
            if (link.isValid())
                return link;
        }
    }
    return std::nullopt;
}

bool LocalSocketLinkSource::handToRunningInstance(const QUrl &link, const QString &serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(link.toEncoded() + '\n');
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

QString LocalSocketLinkSource::defaultServerName()
{
    return QStringLiteral("orvanta-rx-links-") + QString::fromLocal8Bit(qgetenv("USER"));
}

bool registerSchemeHandler(const QString &applicationsDir, const QString &executable)
{
    if (!QDir().mkpath(applicationsDir)) {
        qWarning().noquote() << "DeepLinkService.registerSchemeHandler: cannot create" << applicationsDir;
        return false;
    }
    QSaveFile file(QDir(applicationsDir).filePath(QStringLiteral("orvanta-rx.desktop")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString quoted = executable;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Orvanta RX\n"
                                         "Exec=\"%1\" %u\nTerminal=false\nCategories=Office;MedicalSoftware;\n"
                                         "MimeType=x-scheme-handler/orvanta;\n")
                              .arg(quoted);
    file.write(entry.toUtf8());
    if (!file.commit()) {
        qWarning().noquote() << "DeepLinkService.registerSchemeHandler: cannot write the desktop entry";
        return false;
    }
    return true;
}

} // namespace orvanta
