#pragma once
// Where links of the "orvanta" scheme come from. On Linux the desktop entry registers the
// scheme; the link that started the program is on its command line, and the link of a later
// launch arrives through the single running instance (single_instance.h).

#include <QObject>
#include <QPointer>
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

class SingleInstance;

class LocalSocketLinkSource : public DeepLinkSource
{
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLinkBytes = 8192;

    // `arguments` are the program's command line; `instance` (not owned, may be null) delivers
    // the links of later launches while this process owns it. Links that arrive before start()
    // are delivered after it, behind the launch link.
    LocalSocketLinkSource(QStringList arguments, SingleInstance *instance, QObject *parent = nullptr);
    std::optional<QUrl> start() override;

    // The link among command-line arguments, if any.
    static std::optional<QUrl> linkInArguments(const QStringList &arguments);

private:
    QStringList _arguments;
    QPointer<SingleInstance> _instance;
    bool _started = false;
    QList<QUrl> _early; // handed over before start()
};

// Writes the desktop entry that makes the desktop hand "orvanta:" links to `executable`.
// Returns false (and logs) when the entry cannot be written.
bool registerSchemeHandler(const QString &applicationsDir, const QString &executable);

} // namespace orvanta
