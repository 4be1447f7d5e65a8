#include "utils/asset_bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>

namespace orvanta {

namespace {
QMutex rootMutex;
QString &rootOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString AssetBundle::root()
{
    {
        QMutexLocker lock(&rootMutex);
        if (!rootOverride().isEmpty())
            return rootOverride();
    }
    const QString fromEnv = qEnvironmentVariable("ORVANTA_ASSETS_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets"));
}

QString AssetBundle::path(const QString &relative)
{
    return QDir(root()).filePath(relative);
}

QString AssetBundle::fileIn(const QString &folder, const QString &name)
{
    const QString inside = name.startsWith(QLatin1String("assets/")) ? name.mid(7) : name;
    return QDir(folder).filePath(inside);
}

std::optional<QString> AssetBundle::loadString(const QString &relative)
{
    const QString clean = QDir::cleanPath(relative);
    if (clean.isEmpty() || QDir::isAbsolutePath(clean) || clean == QLatin1String("..") ||
        clean.startsWith(QLatin1String("../")))
        return std::nullopt;
    QFile file(path(clean));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

void AssetBundle::setRootForTesting(const QString &folder)
{
    QMutexLocker lock(&rootMutex);
    rootOverride() = folder;
}

} // namespace orvanta
