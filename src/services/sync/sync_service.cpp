#include "services/sync/sync_service.h"

#include "services/api/network_connectivity.h"
#include "services/database/database_links.h"
#include "services/sync/channel_sync.h"
#include "services/sync/connectivity_service.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/patient_sync.h"
#include "services/sync/prescription_download.h"
#include "services/sync/prescription_sync_queue.h"
#include "services/sync/prescription_upload.h"
#include "services/sync/sync_poke_service.h"
#include "services/patient/patient_service.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/sync_boxes.h"

#include <QTimer>

namespace orvanta {

SyncService &SyncService::instance()
{
    // Lives as long as the process, and so does everything it was given.
    static SyncService *service = [] {
        Deps deps;
        deps.api = new ApiService();
        deps.onlineMode = &OnlineModeService::instance();
        deps.monitor = &ConnectivityService::instance();
        deps.poke = &SyncPokeService::instance();
        deps.conflicts = &PatientConflictStore::instance();
        deps.probe = &NetworkConnectivity::hasInternetConnection;
        deps.doctorId = &DatabaseLinks::userId;
        deps.clock = &QDateTime::currentDateTime;
        return new SyncService(std::move(deps));
    }();
    return *service;
}

SyncService::SyncService(Deps deps, QObject *parent)
    : QObject(parent),
      _deps(std::move(deps)),
      _api(*_deps.api),
      _boxes(std::make_unique<SyncBoxes>(SyncBoxes::Deps{_deps.clock}))
{
    Q_ASSERT_X(_deps.api && _deps.onlineMode && _deps.monitor && _deps.conflicts, "SyncService", "a dependency is missing");
    Q_ASSERT_X(_deps.probe && _deps.doctorId && _deps.clock, "SyncService", "a dependency is missing");
    _patients = new PatientSync(
        PatientSync::Deps{.api = &_api,
                          .boxes = _boxes.get(),
                          .conflicts = _deps.conflicts,
                          .runs = &_runs,
                          .hasInternetConnection = [this] { return hasInternetConnection(); },
                          .fullSyncRunning = [this] { return _isSyncing(); },
                          .clock = _deps.clock,
                          .deltaRetryStep = _deps.timing.deltaRetryStep},
        this);
    connect(_patients, &PatientSync::soonPatientDeltaFinished, this, &SyncService::soonPatientDeltaFinished);
    _queue = std::make_unique<PrescriptionSyncQueue>(PrescriptionSyncQueue::Deps{.boxes = _boxes.get(), .clock = _deps.clock});
    _upload = std::make_unique<PrescriptionUpload>(
        PrescriptionUpload::Deps{.api = &_api,
                                 .boxes = _boxes.get(),
                                 .queue = _queue.get(),
                                 .patients = _patients,
                                 .hasInternetConnection = [this] { return hasInternetConnection(); },
                                 .clock = _deps.clock,
                                 .chunkRetryBase = _deps.timing.chunkRetryBase});
    _download = std::make_unique<PrescriptionDownload>(
        PrescriptionDownload::Deps{.api = &_api, .boxes = _boxes.get(), .patients = _patients, .clock = _deps.clock});
    _channels = std::make_unique<ChannelSync>(ChannelSync::Deps{.api = &_api,
                                                                .boxes = _boxes.get(),
                                                                .hasInternetConnection = [this] { return hasInternetConnection(); },
                                                                .appointmentSweep = _deps.appointmentSweep});
}

SyncService::~SyncService() = default;

QCoro::Task<SyncResult> SyncService::syncPatients()
{
    auto run = _patients->syncPatients();
    co_return co_await run;
}

void SyncService::scheduleSoonPatientDelta(std::chrono::milliseconds delay)
{
    _patients->scheduleSoonPatientDelta(delay);
}

QCoro::Task<bool> SyncService::syncSinglePrescription(std::shared_ptr<SavedPrescription> prescription)
{
    return _upload->syncSinglePrescription(std::move(prescription));
}

std::optional<QString> SyncService::lastPrescriptionSyncError() const
{
    return _upload->lastPrescriptionSyncError();
}

QCoro::Task<SyncResult> SyncService::syncPrescriptions()
{
    try {
        co_await _boxes->ensureBoxesOpen();
        co_await _queue->repairFalseSyncedPrescriptions();
        const int up = co_await _upload->uploadPrescriptions();
        const int down = co_await _download->downloadPrescriptions();
        SyncResult result;
        result.uploaded = up;
        result.downloaded = down;
        result.conflicts = _download->lastDownloadConflicts();
        result.errors = _upload->lastPrescriptionUploadErrors() + _download->lastDownloadErrors();
        co_return result;
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        qWarning().noquote() << "SyncService.syncPrescriptions failed:" << error;
        co_return SyncResult::error(QStringLiteral("Prescription sync failed: %1").arg(error));
    }
}

QCoro::Task<int> SyncService::repairFalseSyncedPrescriptions()
{
    return _queue->repairFalseSyncedPrescriptions();
}

QCoro::Task<void> SyncService::markPrescriptionForSync(QString id)
{
    return _queue->markPrescriptionForSync(std::move(id));
}

QCoro::Task<int> SyncService::getPendingSyncCount()
{
    return _queue->getPendingSyncCount();
}

QCoro::Task<int> SyncService::getStuckSyncCount()
{
    return _queue->getStuckSyncCount();
}

QCoro::Task<int> SyncService::retryStuckPrescriptions()
{
    return _queue->retryStuckPrescriptions();
}

bool SyncService::isPrescriptionSyncStuck(const QString &id) const
{
    return _queue->isPrescriptionSyncStuck(id);
}

QCoro::Task<SyncResult> SyncService::syncAppointments()
{
    return _channels->syncAppointments();
}

QCoro::Task<SyncResult> SyncService::syncTemplates()
{
    return _channels->syncTemplates();
}

QCoro::Task<SyncResult> SyncService::syncMedicineAdvice()
{
    return _channels->syncMedicineAdvice();
}

QCoro::Task<SyncResult> SyncService::syncTabOrder()
{
    return _channels->syncTabOrder();
}

bool SyncService::hasRunsUnderWay() const
{
    return _runs.underWay() > 0;
}

QCoro::Task<bool> SyncService::hasInternetConnection()
{
    if (!_deps.onlineMode->isOnline())
        co_return false;
    auto probe = _deps.probe();
    co_return co_await probe;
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

} // namespace orvanta
