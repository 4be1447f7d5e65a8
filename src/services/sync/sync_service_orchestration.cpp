// How the sync service is started and driven: the boot step, the background timers, the full
// sync under its lock, the immediate upload of pending prescriptions, the pending-changes
// probe, the placeholder channels and the connectivity callbacks.
#include "services/sync/sync_service.h"

#include "services/sync/sync_operations.h"
#include "services/config/env_config.h"
#include "services/database/box_catalogue.h"
#include "services/database/database_links.h"
#include "services/database/prescription_database_service.h"
#include "services/database/safe_hoardex.h"
#include "services/sync/connectivity_service.h"
#include "services/sync/online_mode_service.h"
#include "services/sync/sync_poke_service.h"

#include <QDebug>
#include <QTimer>

#include <exception>

namespace orvanta {

namespace {

// Boxes prepared for records the backend cannot take yet.
const QStringList kPreparedBoxes{QString::fromLatin1(box_names::kClinicalSummaryDocs),
                                 QString::fromLatin1(box_names::kMealPlanProfiles)};

QString textOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// A started task that logs its own failure may be dropped: it runs on and frees itself.
void startDetached(QCoro::Task<void> task)
{
    auto detached = std::move(task);
}

// Lets the next prescription upload in when the holder leaves, whichever way it leaves.
class PrescriptionWorkGuard
{
public:
    explicit PrescriptionWorkGuard(SyncService *service, void (SyncService::*leave)()) : _service(service), _leave(leave) {}
    ~PrescriptionWorkGuard() { (_service->*_leave)(); }
    PrescriptionWorkGuard(const PrescriptionWorkGuard &) = delete;
    PrescriptionWorkGuard &operator=(const PrescriptionWorkGuard &) = delete;

private:
    SyncService *_service;
    void (SyncService::*_leave)();
};

} // namespace

// --- start, stop, timers ---------------------------------------------------------------

QCoro::Task<void> SyncService::init()
{
    auto &service = instance();
    std::exception_ptr error;
    try {
        auto open = service._openSyncBoxes();
        co_await open;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        qWarning().noquote() << "❌ SyncService init failed: " + textOf(error);
        co_return;
    }
    service.startBackgroundSync();

    // Captureless, reaching the instance at each call: the holder copies and keeps them.
    SyncOperations ops;
    ops.getPendingSyncCount = []() -> QCoro::Task<int> {
        if (!DatabaseLinks::userId())
            co_return 0;
        auto count = instance().getPendingSyncCount();
        co_return co_await count;
    };
    ops.hasInternetConnection = []() { return instance().hasInternetConnection(); };
    ops.syncPrescriptions = []() -> QCoro::Task<void> {
        auto run = instance()._syncPrescriptionsExclusive();
        co_await run;
    };
    ops.syncTabOrder = []() -> QCoro::Task<void> {
        auto run = instance().syncTabOrder();
        co_await run;
    };
    ops.syncTemplates = []() -> QCoro::Task<void> {
        auto run = instance().syncTemplates();
        co_await run;
    };
    ops.syncMedicineAdvice = []() -> QCoro::Task<void> {
        auto run = instance().syncMedicineAdvice();
        co_await run;
    };
    ops.syncPatients = []() -> QCoro::Task<void> {
        auto run = instance().syncPatients();
        co_await run;
    };
    SyncOperations::setDefaults(std::move(ops));
}

void SyncService::startBackgroundSync()
{
    if (!_uploadCheckTimer) {
        _uploadCheckTimer = new QTimer(this);
        connect(_uploadCheckTimer, &QTimer::timeout, this, [this] { startDetached(_uploadCheckTick()); });
    }
    _uploadCheckTimer->start(_timing.uploadCheck);

    scheduleIdleSync(_timing.idleFirst);

    if (!_idlePeriodTimer) {
        _idlePeriodTimer = new QTimer(this);
        connect(_idlePeriodTimer, &QTimer::timeout, this, [this] { scheduleIdleSync(std::chrono::milliseconds(0)); });
    }
    _idlePeriodTimer->start(_timing.idlePeriod);
}

void SyncService::scheduleIdleSync(std::chrono::milliseconds delay)
{
    if (!_idleTimer) {
        _idleTimer = new QTimer(this);
        _idleTimer->setSingleShot(true);
        connect(_idleTimer, &QTimer::timeout, this, [this] { startDetached(_runIdleSync()); });
    }
    _idleTimer->start(delay);
}

bool SyncService::isBackgroundSyncRunning() const
{
    return _uploadCheckTimer && _uploadCheckTimer->isActive();
}

void SyncService::_stopTimers()
{
    for (QTimer *timer : {_uploadCheckTimer, _idleTimer, _idlePeriodTimer, _soonDeltaTimer})
        if (timer)
            timer->stop();
}

QCoro::Task<void> SyncService::stop()
{
    // Runs under way compare this before each step: whatever they started for the doctor who
    // signs out ends before it reaches the next store.
    ++_generation;
    _stopTimers();
    auto poke = SyncPokeService::instance().stop();
    co_await poke;
    qInfo().noquote() << "🛑 SyncService stopped";
}

bool SyncService::_stillCurrent(quint64 generation, const QString &doctor) const
{
    return generation == _generation && DatabaseLinks::userId() == doctor;
}

// --- the timers' work ------------------------------------------------------------------

QCoro::Task<void> SyncService::_uploadCheckTick()
{
    std::exception_ptr error;
    try {
        const auto doctor = DatabaseLinks::userId();
        const quint64 generation = _generation;
        bool online = false;
        if (doctor && !_isSyncing() && !_pendingCheckRunning) {
            auto probe = hasInternetConnection();
            online = co_await probe;
        }
        if (online && _stillCurrent(generation, *doctor)) {
            auto check = _hasPendingChanges();
            if (co_await check && _stillCurrent(generation, *doctor)) {
                auto uploads = syncImmediateUploads();
                co_await uploads;
            }
            if (EnvConfig::enableInvestigationResultSync() && _investigationUploads && _stillCurrent(generation, *doctor)) {
                auto investigations = _investigationUploads();
                co_await investigations;
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << "⚠️ Upload check failed: " + textOf(error);
    Q_EMIT uploadCheckFinished();
}

QCoro::Task<void> SyncService::_runIdleSync()
{
    const auto doctor = DatabaseLinks::userId();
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
            if (_stillCurrent(generation, *doctor) && !_isSyncing()) {
                auto run = syncTabOrder();
                co_await run;
            }
            if (_stillCurrent(generation, *doctor) && !_isSyncing()) {
                auto run = syncTemplates();
                co_await run;
            }
            if (_stillCurrent(generation, *doctor) && !_isSyncing()) {
                auto run = syncMedicineAdvice();
                co_await run;
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << "⚠️ Idle sync failed: " + textOf(error);
    _idleRunning = false;
    Q_EMIT idleSyncFinished();
}

QCoro::Task<bool> SyncService::_hasPendingChanges()
{
    if (_pendingCheckRunning)
        co_return false;
    _pendingCheckRunning = true;
    bool pending = false;
    std::exception_ptr error;
    try {
        auto open = _ensureBoxesOpen();
        co_await open;
        const auto box = PrescriptionDatabaseService::_boxOrNull();
        if (box) {
            const bool metadataOpen = SafeHoardex::engine().isBoxOpen(QString::fromLatin1(box_names::kSyncMetadata));
            const auto metadata = metadataOpen ? _metadataBox() : nullptr;
            for (const auto &p : box->values()) {
                if (!p || p->syncStatus)
                    continue;
                const auto entry = metadata ? metadata->get(hoardex::HoardexKey(p->id)) : nullptr;
                if (!entry || entry->shouldRetry()) {
                    pending = true;
                    break;
                }
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    _pendingCheckRunning = false;
    if (error) {
        qWarning().noquote() << "⚠️ Error checking pending changes: " + textOf(error);
        co_return false;
    }
    co_return pending;
}

// --- prescription uploads, one at a time -------------------------------------------------

QCoro::Task<void> SyncService::_enterPrescriptionWork()
{
    // Waiters are resumed one by one inside complete(): the first takes the slot again, the
    // others find it taken and wait for that one.
    while (_prescriptionWork && !_prescriptionWork->isCompleted()) {
        const hoardex::Completion running = *_prescriptionWork;
        co_await running.done();
    }
    _prescriptionWork = hoardex::Completion();
}

void SyncService::_leavePrescriptionWork()
{
    if (!_prescriptionWork)
        return;
    hoardex::Completion finished = *_prescriptionWork;
    _prescriptionWork.reset();
    finished.complete();
}

QCoro::Task<SyncResult> SyncService::_syncPrescriptionsExclusive()
{
    auto enter = _enterPrescriptionWork();
    co_await enter;
    PrescriptionWorkGuard guard(this, &SyncService::_leavePrescriptionWork);
    auto run = syncPrescriptions();
    co_return co_await run;
}

QCoro::Task<SyncResult> SyncService::syncImmediateUploads()
{
    const auto doctor = DatabaseLinks::userId();
    if (!doctor)
        co_return SyncResult::error(kNoSignedInDoctor);
    const quint64 generation = _generation;
    auto probe = hasInternetConnection();
    if (!co_await probe)
        co_return SyncResult::offline();
    int uploaded = 0;
    std::exception_ptr error;
    try {
        auto enter = _enterPrescriptionWork();
        co_await enter;
        PrescriptionWorkGuard guard(this, &SyncService::_leavePrescriptionWork);
        auto open = _ensureBoxesOpen();
        co_await open;
        auto repair = repairFalseSyncedPrescriptions();
        co_await repair;
        auto upload = _uploadPrescriptions();
        uploaded = co_await upload;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        const QString text = textOf(error);
        qWarning().noquote() << "❌ Immediate upload failed: " + text;
        co_return SyncResult::error(text);
    }
    // The patients the upload touched come back shortly after, unless the doctor has left.
    if (_stillCurrent(generation, *doctor))
        scheduleSoonPatientDelta(_timing.patientDelta);
    SyncResult result;
    result.uploaded = uploaded;
    co_return result;
}

// --- the full sync -----------------------------------------------------------------------

QCoro::Task<SyncResult> SyncService::syncAll()
{
    const auto doctor = DatabaseLinks::userId();
    if (!doctor)
        co_return SyncResult::error(kNoSignedInDoctor);
    auto probe = hasInternetConnection();
    if (!co_await probe)
        co_return SyncResult::offline();
    // The test-and-set is synchronous: of two calls that got here together, one holds it.
    if (!_acquireSyncLock())
        co_return SyncResult::error(kSyncInProgress);

    const quint64 generation = _generation;
    const QString user = *doctor;
    SyncResult patients, prescriptions, appointments, tabOrder, templates, advice, summaries, mealPlans;
    // Each channel catches its own failures; a sign-out between two ends the run there.
    // `ran` counts the channels started.
    constexpr int kChannels = 8;
    int ran = 0;
    std::exception_ptr error;
    try {
        auto open = _ensureBoxesOpen();
        co_await open;
        if (_stillCurrent(generation, user) && ++ran) {
            auto run = syncPatients();
            patients = co_await run;
        }
        if (_stillCurrent(generation, user) && ++ran) {
            auto run = _syncPrescriptionsExclusive();
            prescriptions = co_await run;
        }
        if (_stillCurrent(generation, user) && ++ran) {
            auto run = syncAppointments();
            appointments = co_await run;
        }
        if (_stillCurrent(generation, user) && ++ran) {
            auto run = syncTabOrder();
            tabOrder = co_await run;
        }
        if (_stillCurrent(generation, user) && ++ran) {
            auto run = syncTemplates();
            templates = co_await run;
        }
        if (_stillCurrent(generation, user) && ++ran) {
            auto run = syncMedicineAdvice();
            advice = co_await run;
        }
        if (_stillCurrent(generation, user) && ++ran) {
            auto run = syncClinicalSummaries();
            summaries = co_await run;
        }
        if (_stillCurrent(generation, user) && ++ran) {
            auto run = syncMealPlans();
            mealPlans = co_await run;
        }
    } catch (...) {
        error = std::current_exception();
    }
    _releaseSyncLock();
    if (error)
        std::rethrow_exception(error);

    SyncResult sum = prescriptions + patients + appointments + tabOrder + templates + advice + summaries + mealPlans;
    if (ran < kChannels)
        sum.errors.append(kStoppedBySignOut);
    qInfo().noquote() << QStringLiteral("✅ Full sync completed: %1 uploaded, %2 downloaded").arg(sum.uploaded).arg(sum.downloaded);
    co_return sum;
}

QCoro::Task<SyncResult> SyncService::syncAllAfterReconnection()
{
    if (!DatabaseLinks::userId())
        co_return SyncResult::error(kNoSignedInDoctor);
    // Three failures in a row keep a prescription off the timers; the failures may have been
    // the lost connection itself, so a reconnection gives each of them another try.
    if (!_isSyncing()) {
        std::exception_ptr error;
        try {
            auto retry = retryStuckPrescriptions();
            const int lifted = co_await retry;
            if (lifted > 0)
                qInfo().noquote() << QStringLiteral("🔁 Reconnected: retrying %1 stuck prescriptions").arg(lifted);
        } catch (...) {
            error = std::current_exception();
        }
        if (error)
            qWarning().noquote() << "⚠️ Retrying stuck prescriptions failed: " + textOf(error);
    }
    auto full = syncAll();
    co_return co_await full;
}

// --- placeholders ------------------------------------------------------------------------

namespace {

SyncResult preparedBoxReport(const QString &boxName, const char *label, const QString &failurePrefix)
{
    try {
        Q_ASSERT_X(kPreparedBoxes.contains(boxName), "SyncService", "only boxes prepared for sync are reported");
        auto &engine = SafeHoardex::engine();
        const QString name = BoxCatalogue::nameFor(boxName, DatabaseLinks::userId());
        QString count = QStringLiteral("box closed");
        if (engine.isBoxOpen(name))
            count = QStringLiteral("%1 entries").arg(engine.getBoxWithoutCheckInternal(name)->length());
        qDebug().noquote() << QStringLiteral("%1 sync: no backend endpoint yet (%2)").arg(QLatin1String(label), count);
        return SyncResult();
    } catch (const std::exception &e) {
        return SyncResult::error(failurePrefix + QString::fromUtf8(e.what()));
    }
}

} // namespace

QCoro::Task<SyncResult> SyncService::syncMealPlans()
{
    co_return preparedBoxReport(QString::fromLatin1(box_names::kMealPlanProfiles), "Meal plan",
                                QStringLiteral("Meal plan sync stub failed: "));
}

QCoro::Task<SyncResult> SyncService::syncClinicalSummaries()
{
    co_return preparedBoxReport(QString::fromLatin1(box_names::kClinicalSummaryDocs), "Clinical summary",
                                QStringLiteral("Clinical summary sync stub failed: "));
}

// --- connectivity --------------------------------------------------------------------------

QCoro::Task<void> SyncService::startConnectivity()
{
    auto &mode = OnlineModeService::instance();
    mode.init();
    mode.setBackOnlineCallback([] {
        startDetached([]() -> QCoro::Task<void> {
            auto &sync = instance();
            auto uploads = sync.syncImmediateUploads();
            co_await uploads;
            if (!DatabaseLinks::userId())
                co_return;
            auto patients = sync.syncPatients();
            co_await patients;
        }());
    });
    auto &monitor = ConnectivityService::instance();
    monitor.setReconnectCallback([] {
        if (!OnlineModeService::instance().isOnline())
            return;
        startDetached([]() -> QCoro::Task<void> {
            auto run = instance().syncAllAfterReconnection();
            const SyncResult result = co_await run;
            // Signed out: nothing to sync, nothing worth a warning.
            if (!result.errors.isEmpty() && result.errors != QStringList{kNoSignedInDoctor})
                qWarning().noquote() << "⚠️ Reconnection sync: " + result.errors.join(QStringLiteral("; "));
        }());
    });
    monitor.start([]() { return instance().hasInternetConnection(); });
    co_return;
}

} // namespace orvanta
