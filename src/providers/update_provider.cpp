#include "providers/update_provider.h"

#include "services/update/update_service.h"
#include "utils/guarded.h"

#include <QDebug>
#include <QPointer>

namespace orvanta {

UpdateProvider::UpdateProvider(Deps deps, QObject *parent) : QObject(parent), _service(deps.service) {}

InstalledRelease UpdateProvider::installedRelease() const { return _service.currentRelease(); }

bool UpdateProvider::canLaunchInstaller() const { return _service.canLaunchInstaller(); }

bool UpdateProvider::showBottomChip() const
{
    return _latestUpdate.has_value() && !_chipDismissed && !_isDownloading;
}

void UpdateProvider::dismissChip()
{
    if (_chipDismissed)
        return;
    _chipDismissed = true;
    Q_EMIT changed();
}

QCoro::Task<void> UpdateProvider::checkForUpdates(bool force)
{
    if (_isChecking || _isDownloading)
        co_return;
    if (!_service.shouldCheck(force))
        co_return;
    _isChecking = true;
    _errorText.reset();
    Q_EMIT changed();

    QPointer<UpdateProvider> self(this);
    std::optional<AppUpdateInfo> found;
    std::optional<QString> error;
    try {
        auto fetch = _service.fetchLatestUpdate();
        found = co_await fetch;
    } catch (const UpdateError &e) {
        error = e.textForm();
    } catch (const std::exception &e) {
        error = QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (error) {
        _errorText = error;
        qWarning().noquote() << "Update check failed:" << *error;
    } else if (found) {
        _latestUpdate = found;
        _chipDismissed = false;
    } else if (force) {
        _latestUpdate.reset();
    }
    _isChecking = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> UpdateProvider::downloadAndInstall()
{
    if (!_latestUpdate || _isDownloading)
        co_return std::nullopt;
    const AppUpdateInfo offer = *_latestUpdate;
    _isDownloading = true;
    _downloadProgress = 0;
    _errorText.reset();
    Q_EMIT changed();

    QPointer<UpdateProvider> self(this);
    std::optional<QString> error;
    try {
        UpdateService *service = &_service;
        auto download = service->downloadInstaller(offer.downloadUrl, offer.version, offer.buildNumber,
                                                   guarded(this, [this](double fraction) {
                                                       _downloadProgress = fraction;
                                                       Q_EMIT changed();
                                                   }));
        const QString path = co_await download;
        // Nothing opens a file whose digest does not match the release.
        UpdateService::verifyInstaller(path, offer.installerSha256);
        auto launch = service->launchInstaller(path);
        co_await launch;
    } catch (const UpdateError &e) {
        error = e.textForm();
    } catch (const std::exception &e) {
        error = QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    }
    if (error)
        qWarning().noquote() << "Update install failed:" << *error;
    if (self) {
        _errorText = error;
        _isDownloading = false;
        Q_EMIT changed();
    }
    co_return error;
}

} // namespace orvanta
