#pragma once
// The application-wide state of the update offer: the release on offer, whether a check or an
// installer download runs, the download's progress, the bottom chip and the last failure.
//
// No check starts while a check or a download runs; no download starts while one runs.
// Every change is announced with changed().

#include "services/update/app_update_info.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

namespace orvanta {

class UpdateService;

class UpdateProvider : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        // Checks, downloads and launches; outlives this.
        UpdateService &service;
    };
    explicit UpdateProvider(Deps deps, QObject *parent = nullptr);

    // The release running now, and whether a downloaded installer can be started here.
    InstalledRelease installedRelease() const;
    bool canLaunchInstaller() const;

    const std::optional<AppUpdateInfo> &latestUpdate() const { return _latestUpdate; }
    bool isChecking() const { return _isChecking; }
    bool isDownloading() const { return _isDownloading; }
    double downloadProgress() const { return _downloadProgress; }
    bool chipDismissed() const { return _chipDismissed; }
    const std::optional<QString> &errorText() const { return _errorText; }

    // An offer, chip not dismissed, no download running.
    bool showBottomChip() const;
    void dismissChip();

    // Runs one check when due (UpdateService::shouldCheck). A forced check that finds nothing
    // withdraws the offer; a failed one keeps it and sets errorText.
    QCoro::Task<void> checkForUpdates(bool force = false);

    // Downloads the offered installer, verifies its SHA-256 digest and only then launches it.
    // Returns the text to show after "Update failed: ", or none on success (or when nothing
    // was started). The offer survives every failure.
    QCoro::Task<std::optional<QString>> downloadAndInstall();

Q_SIGNALS:
    void changed();

private:
    UpdateService &_service;
    std::optional<AppUpdateInfo> _latestUpdate;
    bool _isChecking = false;
    bool _isDownloading = false;
    double _downloadProgress = 0;
    bool _chipDismissed = false;
    std::optional<QString> _errorText;
};

} // namespace orvanta
