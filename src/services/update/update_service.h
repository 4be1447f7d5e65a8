#pragma once
// The update check against the backend and the installer download.
//
// Static members only; event loop thread. Failures are thrown as UpdateError (text form
// "Exception: <message>") or UnsupportedOperationError ("Unsupported operation: <message>");
// UpdateProvider catches them.
//
// The clock, the platform and the installed release can be substituted by tests.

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

class UpdateService
{
public:
    UpdateService() = delete;

    static constexpr const char *kLastCheckKey = "last_update_check";
    static constexpr qint64 kCheckIntervalSeconds = 6 * 60 * 60;

    // --- the check -----------------------------------------------------------------
    // Reads "last_update_check" (ISO 8601 local time) into memory; unreadable text gives none.
    static QCoro::Task<void> loadLastCheckTime();
    static std::optional<QDateTime> lastCheckTime();
    // False while ENABLE_AUTO_UPDATE is off and not forced; true when forced or never checked;
    // else true once more than six hours have passed since the last successful check.
    static bool shouldCheck(bool force);
    static InstalledRelease currentRelease();
    // One check: the offered release, none when nothing newer is offered. Throws UpdateError,
    // also, before any request, when UPDATE_CHECK_URL is neither https nor this machine
    // (EnvConfig::isSecureOrigin), and for an offer whose download URL is not either or whose
    // version text isSafeVersionText refuses. Only a successful answer records the check time.
    static QCoro::Task<std::optional<AppUpdateInfo>> fetchLatestUpdate();
    static bool isNewerRelease(const QString &installedVersion, int installedBuild, const QString &offeredVersion,
                               int offeredBuild);
    // UPDATE_CHECK_URL with its query replaced by platform, current_version, current_build_number.
    static QUrl checkUrl(const InstalledRelease &installed);

    // A version text that may become part of a file name (no path separators, no "..").
    static bool isSafeVersionText(const QString &version);

    // --- the installer -------------------------------------------------------------
    static QString installerFilename(const QString &version, int buildNumber);
    // Downloads to "updates" in the user's cache folder (mode 700; replacing a file of the same
    // name) and returns its path; onProgress gets received / announced length (only when a
    // length is announced). Refuses, before any request, the URLs and version texts that
    // fetchLatestUpdate refuses.
    static QCoro::Task<QString> downloadInstaller(QString url, QString version, int buildNumber,
                                                  std::function<void(double)> onProgress);
    // Lower-case hexadecimal SHA-256 of a file; empty when it cannot be read.
    static QString sha256OfFile(const QString &path);
    // Throws UpdateError and deletes the file unless its digest equals `expected` (letter
    // case ignored). A missing digest fails too: an unverified installer is never opened.
    static void verifyInstaller(const QString &path, const std::optional<QString> &expected);
    // Whether an installer downloaded here can be started on this platform (Windows only).
    static bool canLaunchInstaller();
    // Starts the installer; throws UnsupportedOperationError where canLaunchInstaller is false.
    static QCoro::Task<void> launchInstaller(QString path);

    static UpdatePlatform platform();
    // "macos", "windows" or "linux": the platform the backend is asked about.
    static QString platformName();

    // --- tests ----------------------------------------------------------------------
    static void setClockForTesting(std::function<QDateTime()> clock);
    static void setPlatformForTesting(std::optional<UpdatePlatform> platform);
    static void setInstalledReleaseForTesting(std::optional<InstalledRelease> release);
    // The download folder instead of the cache folder.
    static void setTempFolderForTesting(std::optional<QString> folder);
    // Forgets the last check time and every substitution.
    static void resetForTesting();
};

} // namespace orvanta
