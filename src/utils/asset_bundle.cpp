#include "utils/asset_bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace orvanta {

QString AssetBundle::root()
{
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

std::optional<QString> AssetBundle::loadString(const QString &relative) { return loadString(root(), relative); }

std::optional<QString> AssetBundle::loadString(const QString &folder, const QString &relative)
{
    const QString clean = QDir::cleanPath(relative);
    if (clean.isEmpty() || QDir::isAbsolutePath(clean) || clean == QLatin1String("..") ||
        clean.startsWith(QLatin1String("../")))
        return std::nullopt;
    QFile file(QDir(folder).filePath(clean));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

} // namespace orvanta
