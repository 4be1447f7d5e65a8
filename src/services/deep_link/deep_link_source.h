#pragma once
// Where links of the "orvanta" scheme come from. On Linux the desktop entry registers the
// scheme; a second launch of the program hands its link to the running one over a local
// socket that only the same user can reach.

#include <QLocalServer>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace orvanta {

// Thrown by a source that cannot deliver links on this platform.
class DeepLinkUnsupported : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class DeepLinkSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts delivering linkReceived; the link that launched the program, if any.
    virtual std::optional<QUrl> start() = 0;

Q_SIGNALS:
    void linkReceived(const QUrl &link);
    void streamError(const QString &error);
};

class LocalSocketLinkSource : public DeepLinkSource
{
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLinkBytes = 8192;

    // `arguments` are the program's command line; `serverName` names the socket.
    LocalSocketLinkSource(QStringList arguments, QString serverName, QObject *parent = nullptr);
    std::optional<QUrl> start() override;

    // The link among command-line arguments, if any.
    static std::optional<QUrl> linkInArguments(const QStringList &arguments);
    // True when a running instance took the link (the caller then exits).
    static bool handToRunningInstance(const QUrl &link, const QString &serverName, int timeoutMs = 1000);
    // The socket name of this user's running instance.
    static QString defaultServerName();

private:
    void acceptConnection();

    QStringList _arguments;
    QString _serverName;
    QLocalServer _server;
};

// Writes the desktop entry that makes the desktop hand "orvanta:" links to `executable`.
// Returns false (and logs) when the entry cannot be written.
bool registerSchemeHandler(const QString &applicationsDir, const QString &executable);

} // namespace orvanta
