#include "services/sync/sync_service.h"

#include "services/api/network_connectivity.h"
#include "services/patient/patient_service.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/sync_boxes.h"

#include <QTimer>

namespace orvanta {

SyncService &SyncService::instance()
{
    static SyncService *service = new SyncService();  // lives as long as the process
    return *service;
}

SyncService::SyncService() : _boxes(std::make_unique<SyncBoxes>(SyncBoxes::Deps{&QDateTime::currentDateTime}))
{
}

SyncService::~SyncService() = default;

QCoro::Task<bool> SyncService::hasInternetConnection()
{
    if (!OnlineModeService::instance().isOnline())
        co_return false;
    co_return co_await NetworkConnectivity::hasInternetConnection();
}

bool SyncService::_isSyncing() const
{
    return _syncLock && !_syncLock->isCompleted();
}

bool SyncService::_acquireSyncLock()
{
    if (_isSyncing())
        return false;
    _syncLock = hoardex::Completion();
    return true;
}

void SyncService::_releaseSyncLock()
{
    if (_syncLock)
        _syncLock->complete();
}

QString SyncService::_rxBaseUrl()
{
    return PatientService::rxBaseUrl();
}

QCoro::Task<void> SyncService::adoptSignedInDoctor(QString userId)
{
    auto adopt = _boxes->adoptSignedInDoctor(std::move(userId));
    co_await adopt;
}

void SyncService::resetForTesting()
{
    if (_soonDeltaTimer) {
        _soonDeltaTimer->stop();
        _soonDeltaTimer->deleteLater();
        _soonDeltaTimer = nullptr;
    }
    _deltaRetryStep = std::chrono::seconds(5);
    for (QTimer **timer : {&_uploadCheckTimer, &_idleTimer, &_idlePeriodTimer}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }
    _timing = BackgroundTiming{};
    _idleRunning = false;
    _pendingCheckRunning = false;
    ++_generation;
    _prescriptionWork.reset();
    _investigationUploads = nullptr;
    _appointmentSweep = nullptr;
    _syncLock.reset();
    _patientRun.reset();
    _uploadsInFlight.clear();
    _serverPatientIds.clear();
    _lastPrescriptionSyncError.reset();
}

} // namespace orvanta
