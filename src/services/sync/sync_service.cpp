#include "services/sync/sync_service.h"

#include "utils/guarded.h"
#include "services/api/api_service.h"
#include "services/config/env_config.h"
#include "services/sync/channel_sync.h"
#include "services/sync/connectivity_service.h"
#include "utils/error_text.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/patient_sync.h"
#include "services/sync/prescription_download.h"
#include "services/sync/prescription_sync_queue.h"
#include "services/sync/prescription_upload.h"
#include "services/sync/sync_boxes.h"
#include "services/sync/sync_operations.h"
#include "services/sync/sync_poke_service.h"
#include "services/sync/sync_scope.h"
#include "services/sync/sync_timers.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace orvanta {

namespace {

// Coroutines of their own, their arguments copied into the frame: the status holder may drop
// the function that started one while it runs, and the service may be gone.
QCoro::Task<int> pendingCount(QPointer<SyncService> sync, std::function<std::optional<QString>()> doctorId)
{
    if (!sync || !doctorId())
        co_return 0;
    auto count = sync->getPendingSyncCount();
    co_return co_await count;
}

QCoro::Task<bool> internetCheck(QPointer<SyncService> sync)
{
    if (!sync)
        co_return false;
    auto probe = sync->hasInternetConnection();
    co_return co_await probe;
}

QCoro::Task<void> runChannel(QPointer<SyncService> sync, QCoro::Task<SyncResult> (SyncService::*channel)())
{
    if (!sync)
        co_return;
    auto run = ((*sync).*channel)();
    co_await run;
}

QCoro::Task<void> backOnline(QPointer<SyncService> sync, std::function<std::optional<QString>()> doctorId)
{
    auto uploads = sync->syncImmediateUploads();
    co_await uploads;
    if (!sync || !doctorId())
        co_return;
    auto patients = sync->syncPatients();
    co_await patients;
}

QCoro::Task<void> reconnected(QPointer<SyncService> sync)
{
    auto run = sync->syncAllAfterReconnection();
    const SyncResult result = co_await run;
    // Signed out: nothing to sync, nothing worth a warning.
    if (!result.errors.isEmpty() && result.errors != QStringList{SyncService::kNoSignedInDoctor})
        qWarning().noquote() << "⚠️ Reconnection sync: " + result.errors.join(QStringLiteral("; "));
}

using Channel = QCoro::Task<SyncResult> (SyncService::*)();

} // namespace

// --- construction --------------------------------------------------------------------------

SyncService::SyncService(Deps deps, QObject *parent) : QObject(parent), _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.api && _deps.onlineMode && _deps.monitor && _deps.conflicts && _deps.templates, "SyncService",
               "a dependency is missing");
    Q_ASSERT_X(_deps.probe && _deps.doctorId && _deps.masterKey && _deps.clock, "SyncService",
               "a dependency is missing");
    Q_ASSERT_X(_deps.tabOrder && _deps.opener && _deps.patients && _deps.prescriptions && _deps.appointments
                   && _deps.advice && _deps.patientRegister,
               "SyncService", "a store is missing");
    _buildParts();
}

SyncService::~SyncService() = default;

void SyncService::_buildParts()
{
    auto online = [this] { return hasInternetConnection(); };
    const Timing &timing = _deps.timing;
    _boxes = std::make_unique<SyncBoxes>(SyncBoxes::Deps{.clock = _deps.clock,
                                                         .doctorId = _deps.doctorId,
                                                         .masterKey = _deps.masterKey,
                                                         .opener = _deps.opener,
                                                         .prescriptions = _deps.prescriptions});
    _patients = new PatientSync({.api = _deps.api,
                                 .boxes = _boxes.get(),
                                 .conflicts = _deps.conflicts,
                                 .store = _deps.patients,
                                 .prescriptions = _deps.prescriptions,
                                 .client = _deps.patientRegister,
                                 .runs = &_runs,
                                 .hasInternetConnection = online,
                                 .fullSyncRunning = [this] { return _isSyncing(); },
                                 .clock = _deps.clock,
                                 .deltaRetryStep = timing.deltaRetryStep},
                                this);
    connect(_patients, &PatientSync::soonPatientDeltaFinished, this, &SyncService::soonPatientDeltaFinished);
    _queue = std::make_unique<PrescriptionSyncQueue>(
        PrescriptionSyncQueue::Deps{.boxes = _boxes.get(), .clock = _deps.clock});
    _upload = std::make_unique<PrescriptionUpload>(PrescriptionUpload::Deps{.api = _deps.api,
                                                                            .boxes = _boxes.get(),
                                                                            .queue = _queue.get(),
                                                                            .patients = _patients,
                                                                            .hasInternetConnection = online,
                                                                            .clock = _deps.clock,
                                                                            .chunkRetryBase = timing.chunkRetryBase});
    _download = std::make_unique<PrescriptionDownload>(PrescriptionDownload::Deps{
        .api = _deps.api, .boxes = _boxes.get(), .patients = _patients, .clock = _deps.clock});
    _channels = std::make_unique<ChannelSync>(ChannelSync::Deps{.api = _deps.api,
                                                                .boxes = _boxes.get(),
                                                                .templates = _deps.templates,
                                                                .appointments = _deps.appointments,
                                                                .advice = _deps.advice,
                                                                .tabOrder = _deps.tabOrder,
                                                                .hasInternetConnection = online,
                                                                .doctorId = _deps.doctorId,
                                                                .appointmentSweep = _deps.appointmentSweep});
    _timers = new SyncTimers({.uploadCheck = timing.uploadCheck,
                              .idleFirst = timing.idleFirst,
                              .idlePeriod = timing.idlePeriod,
                              .onUploadCheck = [this] { _runs.start(_uploadCheckTick()); },
                              .onIdleSync = [this] { _runs.start(_runIdleSync()); }},
                             this);
}

bool SyncService::hasRunsUnderWay() const { return _runs.underWay() > 0; }

// --- connection and lock -------------------------------------------------------------------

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

QCoro::Task<void> SyncService::adoptSignedInDoctor(QString userId)
{
    if (_deps.doctorId() != userId)
        co_return;
    const SyncScope scope = co_await _boxes->open();
    _deps.conflicts->attach(scope);
}

bool SyncService::_stillCurrent(quint64 generation, const QString &doctor) const
{
    return generation == _generation && _deps.doctorId() == doctor;
}

// --- the boot steps, the timers, sign-out -------------------------------------------------

QCoro::Task<void> SyncService::init()
{
    // Before sign-in there are no boxes to open: each step opens its doctor's.
    std::exception_ptr error;
    try {
        if (_deps.doctorId()) {
            auto open = _boxes->open();
            co_await open;
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        qWarning().noquote() << "❌ SyncService init failed: " + errorText(error);
        co_return;
    }
    startBackgroundSync();
    _ready = true;
}

SyncOperations SyncService::operations()
{
    const QPointer<SyncService> self(this);
    const SyncOperations live = _statusHolderOperations();
    const SyncOperations none = SyncOperations::unavailable();
    const auto either = [self](auto liveOp, auto noneOp) {
        return [self, liveOp, noneOp] { return self && self->_ready ? liveOp() : noneOp(); };
    };
    SyncOperations ops;
    ops.getPendingSyncCount = either(live.getPendingSyncCount, none.getPendingSyncCount);
    ops.hasInternetConnection = either(live.hasInternetConnection, none.hasInternetConnection);
    ops.syncPrescriptions = either(live.syncPrescriptions, none.syncPrescriptions);
    ops.syncTabOrder = either(live.syncTabOrder, none.syncTabOrder);
    ops.syncTemplates = either(live.syncTemplates, none.syncTemplates);
    ops.syncMedicineAdvice = either(live.syncMedicineAdvice, none.syncMedicineAdvice);
    ops.syncPatients = either(live.syncPatients, none.syncPatients);
    return ops;
}

SyncOperations SyncService::_statusHolderOperations()
{
    const QPointer<SyncService> self(this);
    SyncOperations ops;
    ops.getPendingSyncCount = [self, doctorId = _deps.doctorId] { return pendingCount(self, doctorId); };
    ops.hasInternetConnection = [self] { return internetCheck(self); };
    auto run = [self](QCoro::Task<SyncResult> (SyncService::*channel)()) {
        return [self, channel] { return runChannel(self, channel); };
    };
    ops.syncPrescriptions = run(&SyncService::_syncPrescriptionsExclusive);
    ops.syncTabOrder = run(&SyncService::syncTabOrder);
    ops.syncTemplates = run(&SyncService::syncTemplates);
    ops.syncMedicineAdvice = run(&SyncService::syncMedicineAdvice);
    ops.syncPatients = run(&SyncService::syncPatients);
    return ops;
}

QCoro::Task<void> SyncService::startConnectivity()
{
    // The switch and the monitor may outlive this service: their callbacks find it gone.
    const QPointer<SyncService> self(this);
    _deps.onlineMode->init();
    _deps.onlineMode->setBackOnlineCallback(
        guarded(this, [self, doctorId = _deps.doctorId] { self->_runs.start(backOnline(self, doctorId)); }));
    _deps.monitor->setReconnectCallback(guarded(this, [self] {
        if (self->_deps.onlineMode->isOnline())
            self->_runs.start(reconnected(self));
    }));
    _deps.monitor->start([self] { return internetCheck(self); });
    co_return;
}

void SyncService::startBackgroundSync() { _timers->start(); }

bool SyncService::isBackgroundSyncRunning() const { return _timers->isRunning(); }

void SyncService::scheduleIdleSync(std::chrono::milliseconds delay) { _timers->scheduleIdleSync(delay); }

QCoro::Task<void> SyncService::stop()
{
    // Runs under way compare this before each step: whatever they started for the doctor who
    // signs out ends before it reaches the next store.
    ++_generation;
    _timers->stop();
    _patients->cancelSoonPatientDelta();
    _deps.conflicts->detach();
    if (_deps.poke) {
        auto poke = _deps.poke->stop();
        co_await poke;
    }
    qInfo().noquote() << "🛑 SyncService stopped";
}

QCoro::Task<void> SyncService::_uploadCheckTick()
{
    std::exception_ptr error;
    try {
        const auto doctor = _deps.doctorId();
        const quint64 generation = _generation;
        bool online = false;
        if (doctor && !_isSyncing() && !_queue->isCheckingPending()) {
            auto probe = hasInternetConnection();
            online = co_await probe;
        }
        if (online && _stillCurrent(generation, *doctor)) {
            auto check = _hasPendingChanges();
            if (co_await check && _stillCurrent(generation, *doctor)) {
                auto uploads = syncImmediateUploads();
                co_await uploads;
            }
            if (EnvConfig::enableInvestigationResultSync() && _deps.investigationUploads
                && _stillCurrent(generation, *doctor)) {
                auto investigations = _deps.investigationUploads();
                co_await investigations;
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << "⚠️ Upload check failed: " + errorText(error);
    Q_EMIT uploadCheckFinished();
}

QCoro::Task<void> SyncService::_runIdleSync()
{
    const auto doctor = _deps.doctorId();
    const quint64 generation = _generation;
    if (!doctor || _idleRunning || _isSyncing()) {
        Q_EMIT idleSyncFinished();
        co_return;
    }
    // Taken before the connection probe, which suspends: a second idle run started meanwhile
    // must find it set.
    _idleRunning = true;
    std::exception_ptr error;
    try {
        auto probe = hasInternetConnection();
        if (co_await probe) {
            // The results are not used: each channel logs its own failures.
            const QList<Channel> channels{&SyncService::syncTabOrder, &SyncService::syncTemplates,
                                          &SyncService::syncMedicineAdvice};
            for (const Channel channel : channels) {
                if (!_stillCurrent(generation, *doctor) || _isSyncing())
                    continue;
                auto run = (this->*channel)();
                co_await run;
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << "⚠️ Idle sync failed: " + errorText(error);
    _idleRunning = false;
    Q_EMIT idleSyncFinished();
}

QCoro::Task<bool> SyncService::_hasPendingChanges() { return _queue->hasPendingChanges(); }

// --- runs -------------------------------------------------------------------------------------

QCoro::Task<SyncResult> SyncService::_syncPrescriptionsExclusive()
{
    auto enter = _prescriptionWork.enter();
    co_await enter;
    OneAtATime::Turn turn(_prescriptionWork);
    auto run = syncPrescriptions();
    co_return co_await run;
}

QCoro::Task<SyncResult> SyncService::syncImmediateUploads()
{
    const auto doctor = _deps.doctorId();
    if (!doctor)
        co_return SyncResult::error(kNoSignedInDoctor);
    const quint64 generation = _generation;
    auto probe = hasInternetConnection();
    if (!co_await probe)
        co_return SyncResult::offline();
    int uploaded = 0;
    std::exception_ptr error;
    try {
        auto enter = _prescriptionWork.enter();
        co_await enter;
        OneAtATime::Turn turn(_prescriptionWork);
        auto open = _boxes->ensureBoxesOpen();
        co_await open;
        auto repair = _queue->repairFalseSyncedPrescriptions();
        co_await repair;
        auto upload = _upload->uploadPrescriptions();
        uploaded = co_await upload;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        const QString text = errorText(error);
        qWarning().noquote() << "❌ Immediate upload failed: " + text;
        co_return SyncResult::error(text);
    }
    // The patients the upload touched come back shortly after, unless the doctor has left.
    if (_stillCurrent(generation, *doctor))
        scheduleSoonPatientDelta(_deps.timing.patientDelta);
    SyncResult result;
    result.uploaded = uploaded;
    co_return result;
}

QCoro::Task<SyncResult> SyncService::syncAll()
{
    const auto doctor = _deps.doctorId();
    if (!doctor)
        co_return SyncResult::error(kNoSignedInDoctor);
    auto probe = hasInternetConnection();
    if (!co_await probe)
        co_return SyncResult::offline();
    // The test-and-set is synchronous: of two calls that got here together, one holds it.
    if (!_acquireSyncLock())
        co_return SyncResult::error(kSyncInProgress);

    const QList<Channel> channels{&SyncService::syncPatients,          &SyncService::_syncPrescriptionsExclusive,
                                  &SyncService::syncAppointments,      &SyncService::syncTabOrder,
                                  &SyncService::syncTemplates,         &SyncService::syncMedicineAdvice,
                                  &SyncService::syncClinicalSummaries, &SyncService::syncMealPlans};
    const quint64 generation = _generation;
    const QString user = *doctor;
    // Each channel catches its own failures; a sign-out between two ends the run there.
    QList<SyncResult> results;
    std::exception_ptr error;
    try {
        auto open = _boxes->ensureBoxesOpen();
        co_await open;
        for (const Channel channel : channels) {
            if (!_stillCurrent(generation, user))
                break;
            auto run = (this->*channel)();
            results.append(co_await run);
        }
    } catch (...) {
        error = std::current_exception();
    }
    _releaseSyncLock();
    if (error)
        std::rethrow_exception(error);

    // Prescriptions' errors first; a channel that did not run adds nothing.
    SyncResult sum = results.value(1) + results.value(0);
    for (qsizetype i = 2; i < results.size(); ++i)
        sum = sum + results.at(i);
    if (results.size() < channels.size())
        sum.errors.append(kStoppedBySignOut);
    qInfo().noquote()
        << QStringLiteral("✅ Full sync completed: %1 uploaded, %2 downloaded").arg(sum.uploaded).arg(sum.downloaded);
    co_return sum;
}

QCoro::Task<SyncResult> SyncService::syncAllAfterReconnection()
{
    if (!_deps.doctorId())
        co_return SyncResult::error(kNoSignedInDoctor);
    // Three failures in a row keep a prescription off the timers; the failures may have been
    // the lost connection itself, so a reconnection gives each of them another try.
    if (!_isSyncing()) {
        std::exception_ptr error;
        try {
            auto retry = _queue->retryStuckPrescriptions();
            const int lifted = co_await retry;
            if (lifted > 0)
                qInfo().noquote() << QStringLiteral("🔁 Reconnected: retrying %1 stuck prescriptions").arg(lifted);
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            qWarning().noquote() << "⚠️ Retrying stuck prescriptions failed: " + errorText(error);
    }
    auto full = syncAll();
    co_return co_await full;
}

// --- the parts' operations --------------------------------------------------------------------

QCoro::Task<SyncResult> SyncService::syncPatients() { return _patients->syncPatients(); }

void SyncService::scheduleSoonPatientDelta(std::chrono::milliseconds delay)
{
    _patients->scheduleSoonPatientDelta(delay);
}

QCoro::Task<bool> SyncService::syncSinglePrescription(std::shared_ptr<SavedPrescription> prescription)
{
    return _upload->syncSinglePrescription(std::move(prescription));
}

std::optional<QString> SyncService::lastPrescriptionSyncError() const { return _upload->lastPrescriptionSyncError(); }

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
        Q_EMIT prescriptionsSynced();
        co_return result;
    } catch (const std::exception &e) {
        const QString error = errorText(e);
        qWarning().noquote() << "SyncService.syncPrescriptions failed:" << error;
        co_return SyncResult::error(QStringLiteral("Prescription sync failed: %1").arg(error));
    }
}

QCoro::Task<int> SyncService::repairFalseSyncedPrescriptions() { return _queue->repairFalseSyncedPrescriptions(); }

QCoro::Task<void> SyncService::markPrescriptionForSync(QString id)
{
    return _queue->markPrescriptionForSync(std::move(id));
}

QCoro::Task<int> SyncService::getPendingSyncCount() { return _queue->getPendingSyncCount(); }

QCoro::Task<int> SyncService::getStuckSyncCount() { return _queue->getStuckSyncCount(); }

QCoro::Task<int> SyncService::retryStuckPrescriptions() { return _queue->retryStuckPrescriptions(); }

bool SyncService::isPrescriptionSyncStuck(const QString &id) const { return _queue->isPrescriptionSyncStuck(id); }

QCoro::Task<SyncResult> SyncService::syncAppointments() { return _channels->syncAppointments(); }

QCoro::Task<SyncResult> SyncService::syncTemplates() { return _channels->syncTemplates(); }

QCoro::Task<SyncResult> SyncService::syncMedicineAdvice() { return _channels->syncMedicineAdvice(); }

QCoro::Task<SyncResult> SyncService::syncTabOrder() { return _channels->syncTabOrder(); }

QCoro::Task<SyncResult> SyncService::syncMealPlans() { return _channels->syncMealPlans(); }

QCoro::Task<SyncResult> SyncService::syncClinicalSummaries() { return _channels->syncClinicalSummaries(); }

} // namespace orvanta
