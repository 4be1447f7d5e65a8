#pragma once
// The synchronisation with the backend: a coordinator over the classes that do the work.
//   SyncBoxes              the doctor's own sync boxes, bound to him for one step (SyncScope)
//   PatientSync            patients both ways, their conflicts, the soon delta
//   PrescriptionSyncQueue  which prescriptions wait, are stuck, or look synced falsely
//   PrescriptionUpload     one prescription, or every pending one in chunks
//   PrescriptionDownload   prescriptions changed on the backend
//   ChannelSync            appointments, templates, medicine advice, tab order
//   SyncTimers             the upload check and the idle sync
// Here: the connection check, the full sync under its lock, the immediate upload, the
// timers' work, sign-out, the boot steps and the reconnection callbacks.
//
// Every run does nothing to the stores without a signed-in doctor; each step takes the
// doctor's boxes once at its start and drops its results once he is no longer signed in. Nothing here throws to its
// caller except syncAll (see there): runs report a SyncResult. Event loop thread only.

#include "services/sync/detached_runs.h"
#include "services/sync/one_at_a_time.h"
#include "services/sync/sync_result.h"

#include "hoardex/util/completion.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class ApiService;
class AppointmentDatabaseService;
class ChannelSync;
class ConnectivityService;
class MedicineAdviceService;
class OnlineModeService;
class PatientConflictStore;
class PatientDatabaseService;
class PatientService;
class PatientSync;
class PrescriptionDatabaseService;
class PrescriptionDownload;
class PrescriptionSyncQueue;
class PrescriptionTemplateService;
class PrescriptionUpload;
class SafeHoardex;
class SavedPrescription;
class SyncBoxes;
class SyncPokeService;
class SyncTimers;
class TabOrderService;
struct SyncOperations;

class SyncService : public QObject
{
    Q_OBJECT
public:
    // The waits of the background work.
    struct Timing
    {
        std::chrono::milliseconds uploadCheck = std::chrono::seconds(30);
        std::chrono::milliseconds idleFirst = std::chrono::seconds(60);
        std::chrono::milliseconds idlePeriod = std::chrono::seconds(600);
        // From an immediate upload to the patient delta that follows it.
        std::chrono::milliseconds patientDelta = std::chrono::seconds(2);
        // The soon delta's put-off step while the full sync runs.
        std::chrono::milliseconds deltaRetryStep = std::chrono::seconds(5);
        // The unit of the waits between a prescription chunk's attempts (2 and 4 units,
        // give or take 20 %).
        std::chrono::milliseconds chunkRetryBase = std::chrono::seconds(1);
    };

    struct Deps
    {
        ApiService *api = nullptr;
        // The doctor's forced-offline switch; every path stands aside while it is off.
        OnlineModeService *onlineMode = nullptr;
        // The connectivity monitor startConnectivity() hooks into.
        ConnectivityService *monitor = nullptr;
        // The change-notification socket stop() closes; may be null.
        SyncPokeService *poke = nullptr;
        // Where downloaded patients that clash with local edits wait for the doctor.
        PatientConflictStore *conflicts = nullptr;
        // The doctor's prescription templates, synchronised by the template channel.
        PrescriptionTemplateService *templates = nullptr;
        // The doctor's tab order, one of the smaller channels.
        TabOrderService *tabOrder = nullptr;
        // The stores the channels read and write, and the backend's patient register.
        SafeHoardex *opener = nullptr;
        PatientDatabaseService *patients = nullptr;
        PrescriptionDatabaseService *prescriptions = nullptr;
        AppointmentDatabaseService *appointments = nullptr;
        MedicineAdviceService *advice = nullptr;
        PatientService *patientRegister = nullptr;
        // Whether the backend answers its health probe.
        std::function<QCoro::Task<bool>()> probe;
        // The signed-in doctor's user id; nothing while nobody is signed in.
        std::function<std::optional<QString>()> doctorId;
        // The 32-byte master key the doctor's sync boxes are encrypted with.
        std::function<QCoro::Task<QByteArray>()> masterKey;
        std::function<QDateTime()> clock;
        Timing timing;
        // Run by the upload check while ENABLE_INVESTIGATION_RESULT_SYNC is on; may be empty.
        std::function<QCoro::Task<void>()> investigationUploads;
        // Started after each error-free appointment run; may be empty.
        std::function<void()> appointmentSweep;
    };

    static inline const QString kSyncInProgress = QStringLiteral("Sync already in progress");
    static inline const QString kNoSignedInDoctor = QStringLiteral("No signed-in doctor");
    static inline const QString kStoppedBySignOut = QStringLiteral("Sync stopped: signed out");

    explicit SyncService(Deps deps, QObject *parent = nullptr);
    ~SyncService() override;

    // True while a run the service started by itself (a timer's, the soon delta's, a
    // reconnection's) is under way; the owner destroys the service only once it is false.
    bool hasRunsUnderWay() const;

    // The parts, for what the coordinator does not pass on.
    SyncBoxes &boxes() { return *_boxes; }
    PatientSync &patients() { return *_patients; }
    PrescriptionUpload &uploads() { return *_upload; }
    PrescriptionDownload &downloads() { return *_download; }

    // --- connection and lock ------------------------------------------------------------
    // False in offline mode; otherwise whether the backend answers its health probe.
    QCoro::Task<bool> hasInternetConnection();
    // True while a full synchronisation holds the sync lock.
    bool _isSyncing() const;
    // Takes the lock; false when it is held.
    bool _acquireSyncLock();
    // Releases the lock (no-op when not held).
    void _releaseSyncLock();
    // Sign-in: opens the doctor's own sync boxes, taking over once what the shared boxes of
    // earlier versions hold for him. Fails with the opener's error.
    QCoro::Task<void> adoptSignedInDoctor(QString userId);

    // --- the boot steps, the timers, sign-out -------------------------------------------
    // The boot step "Sync": opens the signed-in doctor's sync boxes (when one is), starts the
    // background timers and makes operations() live. Never fails: a failure is logged and the
    // timers stay off.
    QCoro::Task<void> init();
    // What the sync status holders run. Until init has succeeded, and once this service is
    // gone, they behave as SyncOperations::unavailable(); they may outlive this service.
    SyncOperations operations();
    // The boot step "Connectivity": loads the online-mode switch, installs its back-online
    // callback (immediate uploads, then patients) and the monitor's reconnection callback
    // (syncAllAfterReconnection unless forced offline), and starts the monitor.
    QCoro::Task<void> startConnectivity();
    // (Re)starts the upload check, the first idle sync and the idle period; never two timers
    // of a kind. Also what sign-in calls to resume after stop().
    void startBackgroundSync();
    bool isBackgroundSyncRunning() const;
    // (Re)arms the one idle sync (tab order, templates, medicine advice) after `delay`.
    void scheduleIdleSync(std::chrono::milliseconds delay);
    // Sign-out: stops every timer of the service and the change-notification socket. A run
    // under way ends before its next channel and writes nothing more.
    QCoro::Task<void> stop();
    // The timers' work, callable directly.
    QCoro::Task<void> _uploadCheckTick();
    QCoro::Task<void> _runIdleSync();
    // Whether a stored prescription waits for an upload attempt now. Never fails (false).
    QCoro::Task<bool> _hasPendingChanges();

    // --- runs ------------------------------------------------------------------------------
    // The full sync: every channel in turn under the sync lock, errors summed (prescriptions
    // first). Offline: SyncResult::offline, lock untouched. Lock held: kSyncInProgress at
    // once, neither waiting nor queued. An exception releases the lock and propagates.
    QCoro::Task<SyncResult> syncAll();
    // The full sync after the connection came back: prescriptions whose uploads kept failing
    // are let through once more first.
    QCoro::Task<SyncResult> syncAllAfterReconnection();
    // Pending prescriptions now, without the lock, then a patient delta shortly after.
    // Offline: SyncResult::offline; a failure: SyncResult::error with its text.
    QCoro::Task<SyncResult> syncImmediateUploads();

    // --- patients (PatientSync) -----------------------------------------------------------
    QCoro::Task<SyncResult> syncPatients();
    void scheduleSoonPatientDelta(std::chrono::milliseconds delay = std::chrono::seconds(2));

    // --- prescriptions (PrescriptionUpload, PrescriptionDownload, PrescriptionSyncQueue) ---
    QCoro::Task<bool> syncSinglePrescription(std::shared_ptr<SavedPrescription> prescription);
    std::optional<QString> lastPrescriptionSyncError() const;
    // Repair, upload of pending prescriptions, then download of changed ones. Never fails:
    // failures are texts in the result. Does not test the connection (callers do).
    QCoro::Task<SyncResult> syncPrescriptions();
    QCoro::Task<int> repairFalseSyncedPrescriptions();
    QCoro::Task<void> markPrescriptionForSync(QString id);
    QCoro::Task<int> getPendingSyncCount();
    QCoro::Task<int> getStuckSyncCount();
    QCoro::Task<int> retryStuckPrescriptions();
    bool isPrescriptionSyncStuck(const QString &id) const;

    // --- the smaller channels (ChannelSync) -------------------------------------------------
    QCoro::Task<SyncResult> syncAppointments();
    QCoro::Task<SyncResult> syncTemplates();
    QCoro::Task<SyncResult> syncMedicineAdvice();
    QCoro::Task<SyncResult> syncTabOrder();
    QCoro::Task<SyncResult> syncMealPlans();
    QCoro::Task<SyncResult> syncClinicalSummaries();

Q_SIGNALS:
    // After each upload check tick and each idle sync attempt, also one that stood aside.
    void uploadCheckFinished();
    void idleSyncFinished();
    // After each run of syncPatients started by the soon delta.
    void soonPatientDeltaFinished(const orvanta::SyncResult &result);
    // After each prescription sync whose upload and download both ran.
    void prescriptionsSynced();

private:
    // Prescription uploads run one after another, whoever starts them (full sync, immediate
    // uploads, the status holder): two at once would send the same prescriptions twice.
    QCoro::Task<SyncResult> _syncPrescriptionsExclusive();
    // What the sync status holders run once init has succeeded.
    SyncOperations _statusHolderOperations();
    // False once stop() ran or another doctor signed in since `generation`/`doctor`.
    bool _stillCurrent(quint64 generation, const QString &doctor) const;
    void _buildParts();

    Deps _deps;
    DetachedRuns _runs;
    // init has succeeded: operations() are live.
    bool _ready = false;
    std::unique_ptr<SyncBoxes> _boxes;
    PatientSync *_patients = nullptr; // a child
    SyncTimers *_timers = nullptr; // a child
    std::unique_ptr<PrescriptionSyncQueue> _queue;
    std::unique_ptr<PrescriptionUpload> _upload;
    std::unique_ptr<PrescriptionDownload> _download;
    std::unique_ptr<ChannelSync> _channels;

    std::optional<hoardex::Completion> _syncLock;
    OneAtATime _prescriptionWork;
    bool _idleRunning = false;
    quint64 _generation = 0;
};

} // namespace orvanta
