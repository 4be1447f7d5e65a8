#include "services/deep_link/deep_link_source.h"

#include "services/deep_link/single_instance.h"

#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <QTimer>

namespace orvanta {

LocalSocketLinkSource::LocalSocketLinkSource(QStringList arguments, SingleInstance *instance, QObject *parent)
    : DeepLinkSource(parent), _arguments(std::move(arguments)), _instance(instance)
{
    // Listening from the start: a later launch can hand over a link before start-up gets here.
    if (_instance)
        connect(_instance, &SingleInstance::linkReceived, this, [this](const QUrl &link) {
            if (_started)
                Q_EMIT linkReceived(link);
            else
                _early.append(link);
        });
}

std::optional<QUrl> LocalSocketLinkSource::start()
{
    _started = true;
    if (!_instance || !_instance->isOwner())
        Q_EMIT streamError(QStringLiteral("not the running instance: links of later launches are not received"));
    // After the launch link, which the caller handles when this returns.
    if (!_early.isEmpty())
        QTimer::singleShot(0, this, [this] {
            for (const QUrl &link : std::exchange(_early, {}))
                Q_EMIT linkReceived(link);
        });
    return linkInArguments(_arguments);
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
