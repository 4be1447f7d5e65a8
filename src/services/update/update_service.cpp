#include "services/update/update_service.h"

#include "models/json_error.h"
#include "services/api/http_client_factory.h"
#include "services/api/reply_guard.h"
#include "services/config/env_config.h"
#include "services/config/preferences.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrlQuery>

#include <chrono>
#include <memory>

namespace orvanta {

namespace {

int versionPart(const QStringList &parts, int i)
{
    if (i >= parts.size())
        return 0;
    bool ok = false;
    const int n = parts.at(i).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

UpdateService::UpdateService(Deps deps) : _deps(std::move(deps)) {}

QDateTime UpdateService::now() const { return _deps.clock ? _deps.clock() : QDateTime::currentDateTime(); }

// The user's own cache folder, not the shared temporary one: another local user could swap
// a file there between the download and its check.
QString UpdateService::downloadFolder() const
{
    if (_deps.downloadFolder)
        return *_deps.downloadFolder;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        throw UpdateError(QStringLiteral("No cache folder to download the installer to"));
    const QString folder = QDir(cache).filePath(QStringLiteral("updates"));
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw UpdateError(QStringLiteral("Cannot prepare the download folder"));
    return folder;
}

namespace {

void requireSecure(const QUrl &url, const QString &what)
{
    if (!EnvConfig::isSecureOrigin(url))
        throw UpdateError(QStringLiteral("The %1 is not secure; it must begin with https").arg(what));
}

} // namespace

QCoro::Task<void> UpdateService::loadLastCheckTime()
{
    const auto text = _deps.preferences.getString(QString::fromLatin1(kLastCheckKey));
    std::optional<QDateTime> parsed;
    if (text) {
        const QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
        if (t.isValid())
            parsed = t;
    }
    _lastCheck = parsed;
    co_return;
}

std::optional<QDateTime> UpdateService::lastCheckTime() const { return _lastCheck; }

bool UpdateService::shouldCheck(bool force) const
{
    if (!EnvConfig::enableAutoUpdate() && !force)
        return false;
    if (force || !_lastCheck)
        return true;
    return _lastCheck->secsTo(now()) > kCheckIntervalSeconds;
}

InstalledRelease UpdateService::currentRelease() const
{
    if (_deps.installed)
        return *_deps.installed;
    InstalledRelease r;
    r.version = QCoreApplication::applicationVersion();
    if (r.version.isEmpty())
        r.version = QStringLiteral("0.0.0");
    bool ok = false;
    const int build = QCoreApplication::instance()
                          ? QCoreApplication::instance()->property("buildNumber").toString().toInt(&ok)
                          : 0;
    r.buildNumber = ok ? build : 1;
    return r;
}

bool UpdateService::isNewerRelease(const QString &installedVersion, int installedBuild, const QString &offeredVersion,
                                   int offeredBuild)
{
    const QStringList a = installedVersion.split(QLatin1Char('.'));
    const QStringList b = offeredVersion.split(QLatin1Char('.'));
    for (int i = 0; i < 3; ++i) {
        const int x = versionPart(a, i);
        const int y = versionPart(b, i);
        if (y != x)
            return y > x;
    }
    return offeredBuild > installedBuild;
}

UpdatePlatform UpdateService::platform() const
{
    if (_deps.platform)
        return *_deps.platform;
#if defined(Q_OS_MACOS)
    return UpdatePlatform::macos;
#elif defined(Q_OS_WIN)
    return UpdatePlatform::windows;
#else
    return UpdatePlatform::linux;
#endif
}

QString UpdateService::platformName() const
{
    switch (platform()) {
    case UpdatePlatform::macos: return QStringLiteral("macos");
    case UpdatePlatform::windows: return QStringLiteral("windows");
    case UpdatePlatform::linux: break;
    }
    return QStringLiteral("linux");
}

QUrl UpdateService::checkUrl(const InstalledRelease &installed) const
{
    QUrl url(EnvConfig::updateCheckUrl());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), platformName());
    query.addQueryItem(QStringLiteral("current_version"), installed.version);
    query.addQueryItem(QStringLiteral("current_build_number"), QString::number(installed.buildNumber));
    url.setQuery(query);
    return url;
}

bool UpdateService::isSafeVersionText(const QString &version)
{
    // It becomes part of a file name: letters, digits and ".+-_" only, never "..".
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z][0-9A-Za-z.+_-]{0,31}$"));
    return pattern.match(version).hasMatch() && !version.contains(QLatin1String(".."));
}

QCoro::Task<std::optional<AppUpdateInfo>> UpdateService::fetchLatestUpdate()
{
    const InstalledRelease installed = currentRelease();
    const QUrl url = checkUrl(installed);
    requireSecure(url, QStringLiteral("update check address"));
    QNetworkRequest request(url);
    request.setTransferTimeout(15000);
    QNetworkReply *reply = HttpClientFactory::shared().get(request);
    ReplyGuard guard(reply);
    auto waiting = qCoro(reply).waitForFinished(std::chrono::seconds(15));
    const bool finished = co_await waiting;
    if (!finished)
        throw UpdateError(QStringLiteral("Update check timed out"));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        throw UpdateError(reply->errorString());
    if (status != 200)
        throw UpdateError(QStringLiteral("Update check failed (%1)").arg(status));

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        throw UpdateError(QStringLiteral("Update check answer is not a JSON object"));
    const QJsonObject body = doc.object();
    if (body.value(QLatin1String("success")) != QJsonValue(true)) {
        const QJsonValue message = body.value(QLatin1String("message"));
        throw UpdateError(message.isString() ? message.toString() : QStringLiteral("Update check failed"));
    }

    _lastCheck = now();
    _deps.preferences.setString(QString::fromLatin1(kLastCheckKey), _lastCheck->toString(Qt::ISODateWithMs));

    const QJsonValue version = body.value(QLatin1String("version"));
    if (!version.isString() || version.toString().isEmpty())
        co_return std::nullopt;
    const int offeredBuild = AppUpdateInfo::parseBuildNumber(body.value(QLatin1String("build_number")));
    const QJsonValue available = body.value(QLatin1String("update_available"));
    if (available.isBool()) {
        if (!available.toBool())
            co_return std::nullopt;
    } else if (!isNewerRelease(installed.version, installed.buildNumber, version.toString(), offeredBuild)) {
        co_return std::nullopt;
    }
    if (!isSafeVersionText(version.toString()))
        throw UpdateError(QStringLiteral("Server returned an unusable version text"));
    const QJsonValue download = body.value(QLatin1String("download_url"));
    if (!download.isString() || download.toString().isEmpty())
        throw UpdateError(QStringLiteral("Server returned no download URL"));
    requireSecure(QUrl(download.toString()), QStringLiteral("download address"));
    try {
        co_return AppUpdateInfo::fromJson(body);
    } catch (const FormatError &e) {
        throw UpdateError(e.message());
    }
}

QString UpdateService::installerFilename(const QString &version, int buildNumber)
{
    return QStringLiteral("Orvanta_Core_Setup_v%1_b%2.exe").arg(version).arg(buildNumber);
}

QCoro::Task<QString> UpdateService::downloadInstaller(QString url, QString version, int buildNumber,
                                                      std::function<void(double)> onProgress)
{
    if (!isSafeVersionText(version))
        throw UpdateError(QStringLiteral("Server returned an unusable version text"));
    requireSecure(QUrl(url), QStringLiteral("download address"));
    const QString path = QDir(downloadFolder()).filePath(installerFilename(version, buildNumber));
    QFile::remove(path);
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // An inactivity limit: a slow but moving transfer of a large installer may take long.
    request.setTransferTimeout(1800 * 1000);
    QNetworkReply *reply = HttpClientFactory::shared().get(request);
    ReplyGuard guard(reply);

    auto file = std::make_shared<QFile>(path);
    auto failure = std::make_shared<std::optional<QString>>();
    auto received = std::make_shared<qint64>(0);
    bool opened = false;
    const auto openFile = [&]() -> bool {
        if (opened)
            return true;
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *failure = QStringLiteral("Cannot write installer file: ") + file->errorString();
            return false;
        }
        opened = true;
        return true;
    };
    const auto statusOk = [reply]() {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    };
    const auto drain = [&]() {
        if (*failure || !statusOk())
            return;
        if (!openFile()) {
            reply->abort();
            return;
        }
        const QByteArray chunk = reply->readAll();
        if (file->write(chunk) != chunk.size()) {
            *failure = QStringLiteral("Cannot write installer file: ") + file->errorString();
            reply->abort();
            return;
        }
        *received += chunk.size();
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (total > 0 && onProgress)
            onProgress(double(*received) / double(total));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&]() { drain(); });

    // The transfer timeout above ends a stalled download; this only bounds the whole wait.
    auto receiving = qCoro(reply).waitForFinished(std::chrono::hours(24));
    co_await receiving;
    // Whatever arrived after the last readyRead.
    if (reply->bytesAvailable() > 0)
        drain();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (file->isOpen())
        file->close();
    if (*failure) {
        QFile::remove(path);
        throw UpdateError(**failure);
    }
    if (status == 0 || (status == 200 && reply->error() != QNetworkReply::NoError)) {
        QFile::remove(path);
        throw UpdateError(reply->errorString());
    }
    if (status != 200)
        throw UpdateError(QStringLiteral("Download failed (%1)").arg(status));
    if (!QFile::exists(path) || QFileInfo(path).size() == 0)
        throw UpdateError(QStringLiteral("Downloaded installer is empty"));
    co_return path;
}

QString UpdateService::sha256OfFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

void UpdateService::verifyInstaller(const QString &path, const std::optional<QString> &expected)
{
    const QString want = expected.value_or(QString()).trimmed().toLower();
    if (want.isEmpty()) {
        QFile::remove(path);
        throw UpdateError(QStringLiteral("The release carries no installer checksum; the download was discarded"));
    }
    const QString got = sha256OfFile(path);
    if (got.isEmpty() || got != want) {
        QFile::remove(path);
        throw UpdateError(QStringLiteral("Installer checksum does not match the release; the download was discarded"));
    }
}

bool UpdateService::canLaunchInstaller() const { return platform() == UpdatePlatform::windows; }

QCoro::Task<void> UpdateService::launchInstaller(QString path)
{
    if (!canLaunchInstaller())
        throw UnsupportedOperationError(QStringLiteral("In-app installer launch is only supported on Windows"));
    if (!QProcess::startDetached(path, {}))
        throw UpdateError(QStringLiteral("Could not start the installer"));
    co_return;
}

} // namespace orvanta
