#pragma once
// The update check against the backend and the installer download.
//
// One object per process (it remembers the last check); event loop thread. Failures are
// thrown as UpdateError (text form "Exception: <message>") or UnsupportedOperationError
// ("Unsupported operation: <message>"); UpdateProvider catches them.

#include "services/update/app_update_info.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace orvanta {

class UpdateError : public std::runtime_error
{
public:
    explicit UpdateError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
    virtual QString textForm() const { return QStringLiteral("Exception: ") + message(); }
};

class UnsupportedOperationError : public UpdateError
{
public:
    using UpdateError::UpdateError;
    QString textForm() const override { return QStringLiteral("Unsupported operation: ") + message(); }
};

enum class UpdatePlatform { macos, windows, linux };

class Preferences;

class UpdateService
{
public:
    struct Deps
    {
        // Where the last check time is kept; outlives this.
        Preferences &preferences;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
        // None: this machine's platform, this program's release, "updates" in the user's
        // cache folder.
        std::optional<UpdatePlatform> platform = std::nullopt;
        std::optional<InstalledRelease> installed = std::nullopt;
        std::optional<QString> downloadFolder = std::nullopt;
    };
    explicit UpdateService(Deps deps);

    static constexpr const char *kLastCheckKey = "last_update_check";
    static constexpr qint64 kCheckIntervalSeconds = 6 * 60 * 60;

    // --- the check -----------------------------------------------------------------
    // Reads "last_update_check" (ISO 8601 local time) into memory; unreadable text gives none.
    QCoro::Task<void> loadLastCheckTime();
    std::optional<QDateTime> lastCheckTime() const;
    // False while ENABLE_AUTO_UPDATE is off and not forced; true when forced or never checked;
    // else true once more than six hours have passed since the last successful check.
    bool shouldCheck(bool force) const;
    InstalledRelease currentRelease() const;
    // One check: the offered release, none when nothing newer is offered. Throws UpdateError,
    // also, before any request, when UPDATE_CHECK_URL is neither https nor this machine
    // (EnvConfig::isSecureOrigin), and for an offer whose download URL is not either or whose
    // version text isSafeVersionText refuses. Only a successful answer records the check time.
    QCoro::Task<std::optional<AppUpdateInfo>> fetchLatestUpdate();
    static bool isNewerRelease(const QString &installedVersion, int installedBuild, const QString &offeredVersion,
                               int offeredBuild);
    // UPDATE_CHECK_URL with its query replaced by platform, current_version, current_build_number.
    QUrl checkUrl(const InstalledRelease &installed) const;

    // A version text that may become part of a file name (no path separators, no "..").
    static bool isSafeVersionText(const QString &version);

    // --- the installer -------------------------------------------------------------
    static QString installerFilename(const QString &version, int buildNumber);
    // Downloads to "updates" in the user's cache folder (mode 700; replacing a file of the same
    // name) and returns its path; onProgress gets received / announced length (only when a
    // length is announced). Refuses, before any request, the URLs and version texts that
    // fetchLatestUpdate refuses.
    QCoro::Task<QString> downloadInstaller(QString url, QString version, int buildNumber,
                                           std::function<void(double)> onProgress);
    // Lower-case hexadecimal SHA-256 of a file; empty when it cannot be read.
    static QString sha256OfFile(const QString &path);
    // Throws UpdateError and deletes the file unless its digest equals `expected` (letter
    // case ignored). A missing digest fails too: an unverified installer is never opened.
    static void verifyInstaller(const QString &path, const std::optional<QString> &expected);
    // Whether an installer downloaded here can be started on this platform (Windows only).
    bool canLaunchInstaller() const;
    // Starts the installer; throws UnsupportedOperationError where canLaunchInstaller is false.
    QCoro::Task<void> launchInstaller(QString path);

    UpdatePlatform platform() const;
    // "macos", "windows" or "linux": the platform the backend is asked about.
    QString platformName() const;

private:
    QDateTime now() const;
    QString downloadFolder() const;

    Deps _deps;
    std::optional<QDateTime> _lastCheck;
};

} // namespace orvanta
