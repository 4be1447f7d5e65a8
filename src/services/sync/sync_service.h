#pragma once
// The process-wide synchronisation with the backend. One class, its work split over files
// by area:
//   sync_service.cpp           instance, connectivity, the sync lock, the sync boxes,
//                              cursor and last-sync time
//   sync_service_patients.cpp  patients both ways (upload, delta download, conflicts)
//   sync_service_upload.cpp    one prescription's upload and the upload body
//
// Nothing here throws to its caller: runs report a SyncResult, the prescription upload a
// flag plus lastPrescriptionSyncError(). Event loop thread only.
//
// Patient sync runs one at a time: a caller arriving while a run is going joins it and gets
// its result. A downloaded patient never overwrites a local record that has edits waiting
// for upload; such a patient, and every patient whose backend copy is newer than the local
// edit being uploaded, becomes a PatientConflictStore entry for the doctor, and neither side
// is written until he decides.

#include "hoardex/box/box.h"
#include "hoardex/util/completion.h"
#include "models/patient/saved_patient.h"
#include "models/prescription/saved_prescription.h"
#include "models/sync/sync_metadata.h"
#include "services/api/api_service.h"
#include "services/sync/detached_runs.h"
#include "services/sync/sync_result.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QTimer;

namespace orvanta {

class ChannelSync;
class ConnectivityService;
class OnlineModeService;
class PatientConflictStore;
class PatientSync;
class PrescriptionDownload;
class PrescriptionSyncQueue;
class PrescriptionUpload;
class SyncBoxes;
class SyncPokeService;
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
        // Whether the backend answers its health probe.
        std::function<QCoro::Task<bool>()> probe;
        // The signed-in doctor's user id; nothing while nobody is signed in.
        std::function<std::optional<QString>()> doctorId;
        std::function<QDateTime()> clock;
        Timing timing;
        // Run by the upload check while ENABLE_INVESTIGATION_RESULT_SYNC is on; may be empty.
        std::function<QCoro::Task<void>()> investigationUploads;
        // Started after each error-free appointment run; may be empty.
        std::function<void()> appointmentSweep;
    };

    explicit SyncService(Deps deps, QObject *parent = nullptr);
    ~SyncService() override;

    // The process-wide service of the running program, for callers outside the sync that
    // have no service of their own yet.
    static SyncService &instance();

    // True while a run the service started by itself (a timer's, the soon delta's, a
    // reconnection's) is under way; the owner destroys the service only once it is false.
    bool hasRunsUnderWay() const;

    // --- connectivity and the full synchronisation's lock (sync_service.cpp) -----------
    // False in offline mode; otherwise whether the backend answers its health probe.
    QCoro::Task<bool> hasInternetConnection();
    // True while a full synchronisation holds the sync lock.
    bool _isSyncing() const;
    // Takes the lock; false when it is held.
    bool _acquireSyncLock();
    // Releases the lock (no-op when not held).
    void _releaseSyncLock();
    // "<API_BASE_URL>/api/rx".
    static QString _rxBaseUrl();
    // The sync boxes: cursor, watermarks and the prescriptions' sync entries.
    SyncBoxes &boxes() { return *_boxes; }
    // The sync boxes are the machine's, not a doctor's: when a different doctor signs in, the
    // previous one's patient cursor and "last_sync_" watermarks are dropped, so this doctor's
    // first download starts from the beginning instead of skipping his older records.
    QCoro::Task<void> adoptSignedInDoctor(QString userId);

    // --- patients ------------------------------------------------------------------------
    // Upload of unsynced patients, then download of changed ones. Never fails; joins a
    // run already going.
    QCoro::Task<SyncResult> syncPatients();
    // One syncPatients `delay` after the last call; put off in steps while the full
    // synchronisation runs; nothing without a connection.
    void scheduleSoonPatientDelta(std::chrono::milliseconds delay = std::chrono::seconds(2));
    PatientSync &patients() { return *_patients; }

    // --- prescriptions -------------------------------------------------------------------
    // Uploads one stored prescription; true when the backend confirmed it and the local
    // record got its server id. A second call for the same local id joins the first.
    QCoro::Task<bool> syncSinglePrescription(std::shared_ptr<SavedPrescription> prescription);
    // The reason of the latest failed upload, shortened for display; empty when none.
    std::optional<QString> lastPrescriptionSyncError() const;
    // Repair, upload of pending prescriptions, then download of changed ones. Never fails:
    // failures are texts in the result. Does not test the connection (callers do).
    QCoro::Task<SyncResult> syncPrescriptions();
    // Requeues prescriptions that look synced but have no server identity; how many.
    QCoro::Task<int> repairFalseSyncedPrescriptions();
    // Marks one prescription as changed locally: pending again, its retry wait lifted.
    // Never fails.
    QCoro::Task<void> markPrescriptionForSync(QString id);
    // Prescriptions not confirmed by the backend, stuck ones included.
    QCoro::Task<int> getPendingSyncCount();
    // Prescriptions whose uploads kept failing and that the batches no longer pick up.
    QCoro::Task<int> getStuckSyncCount();
    // Lifts the retry limit of every stuck prescription (after a reconnection); how many.
    QCoro::Task<int> retryStuckPrescriptions();
    // Whether the prescription's uploads kept failing: pending, but no longer picked up by
    // the timer until a local change or a reconnection. False while the sync boxes are shut.
    bool isPrescriptionSyncStuck(const QString &id) const;
    PrescriptionUpload &uploads() { return *_upload; }
    PrescriptionDownload &downloads() { return *_download; }

    // --- orchestration (sync_service_orchestration.cpp) -----------------------------------
    // Every path below does nothing to the stores without a signed-in doctor: the timers'
    // runs skip, syncAll and syncImmediateUploads answer "No signed-in doctor".
    static inline const QString kSyncInProgress = QStringLiteral("Sync already in progress");
    static inline const QString kNoSignedInDoctor = QStringLiteral("No signed-in doctor");
    static inline const QString kStoppedBySignOut = QStringLiteral("Sync stopped: signed out");

    // The boot step "Sync": opens the sync boxes and starts the background timers. Never
    // fails: a failure is logged and the timers stay off.
    QCoro::Task<void> init();
    // (Re)starts the upload check, the first idle sync and the idle period; never two timers
    // of a kind. Also what sign-in calls to resume after stop().
    void startBackgroundSync();
    // Sign-out: stops every timer of the service and the change-notification socket. A run
    // under way ends before its next channel and writes nothing more.
    QCoro::Task<void> stop();
    bool isBackgroundSyncRunning() const;
    // (Re)arms the one idle sync (tab order, templates, medicine advice) after `delay`.
    void scheduleIdleSync(std::chrono::milliseconds delay);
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
    // No backend endpoint yet: logs what waits and answers an empty result.
    QCoro::Task<SyncResult> syncMealPlans();
    QCoro::Task<SyncResult> syncClinicalSummaries();
    // The boot step "Connectivity": loads the online-mode switch, installs its back-online
    // callback (immediate uploads, then patients) and the monitor's reconnection callback
    // (syncAllAfterReconnection unless forced offline), and starts the monitor.
    QCoro::Task<void> startConnectivity();
    // Whether a stored prescription waits for an upload attempt now. Never fails (false).
    QCoro::Task<bool> _hasPendingChanges();
    // The timers' work, callable directly.
    QCoro::Task<void> _uploadCheckTick();
    QCoro::Task<void> _runIdleSync();

Q_SIGNALS:
    // After each upload check tick and each idle sync attempt, also one that stood aside.
    void uploadCheckFinished();
    void idleSyncFinished();

public:
    // --- channels (ChannelSync) -------------------------------------------------------------
    // Each never fails: failures are texts in the result; conflicts are always 0.
    QCoro::Task<SyncResult> syncAppointments();
    QCoro::Task<SyncResult> syncTemplates();
    QCoro::Task<SyncResult> syncMedicineAdvice();
    QCoro::Task<SyncResult> syncTabOrder();

Q_SIGNALS:
    // After each run of syncPatients started by the soon delta (tests and status holders).
    void soonPatientDeltaFinished(const orvanta::SyncResult &result);

private:



    Deps _deps;
    ApiService &_api;
    DetachedRuns _runs;
    std::unique_ptr<SyncBoxes> _boxes;
    PatientSync *_patients = nullptr;  // a child
    std::unique_ptr<PrescriptionSyncQueue> _queue;
    std::unique_ptr<PrescriptionUpload> _upload;
    std::unique_ptr<PrescriptionDownload> _download;
    std::unique_ptr<ChannelSync> _channels;
    std::optional<hoardex::Completion> _syncLock;

    // --- orchestration and channels state (sync_service_orchestration.cpp) ----------------
    // Prescription uploads run one after another, whoever starts them (full sync, immediate
    // uploads, the status holder): two at once would send the same prescriptions twice.
    QCoro::Task<void> _enterPrescriptionWork();
    void _leavePrescriptionWork();
    QCoro::Task<SyncResult> _syncPrescriptionsExclusive();
    // What the sync status holders run.
    SyncOperations _statusHolderOperations();
    // False once stop() ran or another doctor signed in since `generation`/`doctor`.
    bool _stillCurrent(quint64 generation, const QString &doctor) const;
    void _stopTimers();

    QTimer *_uploadCheckTimer = nullptr;
    QTimer *_idleTimer = nullptr;
    QTimer *_idlePeriodTimer = nullptr;
    bool _idleRunning = false;
    bool _pendingCheckRunning = false;
    quint64 _generation = 0;
    std::optional<hoardex::Completion> _prescriptionWork;

    // --- prescriptions, batch state (sync_service_prescriptions.cpp, sync_service_download.cpp)
};

} // namespace orvanta
