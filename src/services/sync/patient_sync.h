#pragma once
// Patients both ways: unsynced local patients go up one request each, in batches of 50; then
// the patients changed on the backend since the stored cursor come down in batches of 50.
//
// One run at a time: a caller arriving while a run is going joins it and gets its result. A
// backend copy is merged into the local record field by field (PatientReconciliation): what
// only the server changed is taken, local edits go up, and only fields edited on both sides
// wait for the doctor in his conflict list; a patient with a pending conflict is not
// uploaded. A creation carries the patient's temporary id and one idempotency key for all
// its attempts. Each run is bound to the doctor who started it (SyncScope). Nothing here
// throws to its caller except the scope-taking steps (DoctorLeftError). Event loop thread
// only.

#include "models/patient/saved_patient.h"
#include "hoardex/util/completion.h"
#include "services/sync/sync_result.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace orvanta {

class ApiService;
class DetachedRuns;
class PatientConflictStore;
class PatientDatabaseService;
class PatientService;
class PrescriptionDatabaseService;
class PatientReconciliation;
class SyncBoxes;
class SyncScope;

class PatientSync : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        ApiService *api = nullptr;
        SyncBoxes *boxes = nullptr;
        PatientConflictStore *conflicts = nullptr;
        // The doctor's local patients, the prescriptions that name them, and the backend's
        // patient register.
        PatientDatabaseService *store = nullptr;
        PrescriptionDatabaseService *prescriptions = nullptr;
        PatientService *client = nullptr;
        // Where the soon delta's runs are started.
        DetachedRuns *runs = nullptr;
        // False in offline mode or when the backend does not answer.
        std::function<QCoro::Task<bool>()> hasInternetConnection;
        // True while the full sync runs: the soon delta waits for it.
        std::function<bool()> fullSyncRunning;
        std::function<QDateTime()> clock;
        // The soon delta's put-off step while the full sync runs.
        std::chrono::milliseconds deltaRetryStep = std::chrono::seconds(5);
    };

    explicit PatientSync(Deps deps, QObject *parent = nullptr);
    ~PatientSync() override;

    // Upload of unsynced patients, then download of changed ones. Never fails; joins a run
    // already going.
    QCoro::Task<SyncResult> syncPatients();
    // One syncPatients `delay` after the last call; put off while the full sync runs;
    // nothing without a connection.
    void scheduleSoonPatientDelta(std::chrono::milliseconds delay);
    // Drops a soon delta that has not started yet (sign-out).
    void cancelSoonPatientDelta();
    // {"success", and "data" | "error" | "conflict", "serverData", "localData"}. Never fails.
    QCoro::Task<QJsonObject> uploadSinglePatient(std::shared_ptr<SavedPatient> patient);

    // The steps of one run for the scope's doctor, each answering {"uploaded" |
    // "downloaded", "conflicts", "errors"}. Each throws DoctorLeftError when the doctor is no
    // longer signed in, having written nothing more.
    QCoro::Task<QJsonObject> uploadSinglePatient(SyncScope scope, std::shared_ptr<SavedPatient> patient);
    QCoro::Task<QJsonObject> uploadPatientsBatch(SyncScope scope);
    QCoro::Task<QJsonObject> uploadPatientBatch(SyncScope scope, QList<std::shared_ptr<SavedPatient>> patients);
    QCoro::Task<QJsonObject> downloadPatientsBatch(SyncScope scope);
    QCoro::Task<QJsonObject> processDownloadedPatientBatch(SyncScope scope, QList<QJsonObject> maps);
    // One downloaded patient: stored, left for the upload, or held as a conflict
    // ({"success", "conflict" | "error"}). Also what the prescription download does with the
    // patients that come with it.
    QCoro::Task<QJsonObject> processDownloadedPatient(SyncScope scope, QJsonObject map);
    QCoro::Task<void> handlePatientConflict(SyncScope scope, std::shared_ptr<SavedPatient> patient, QJsonObject result);

    // "name", "phone", "address", "age" where both sides hold differing values.
    static QStringList detectConflictFields(const QJsonObject &local, const QJsonObject &server);
    // Every reviewable field whose values differ, the four above first.
    static QStringList differingFields(const QJsonObject &local, const QJsonObject &server);

Q_SIGNALS:
    // After each run of syncPatients started by the soon delta.
    void soonPatientDeltaFinished(const orvanta::SyncResult &result);

private:
    struct PatientRun
    {
        hoardex::Completion done;
        SyncResult result;
    };
    // The changed patients since the cursor (or the latest 100 on the first run), and the
    // cursor to store after them; nothing more to do when `done`.
    struct Changes
    {
        QList<QJsonObject> patients;
        std::optional<QString> cursor;
        bool done = false;
    };

    QCoro::Task<SyncResult> runSyncPatients();
    void bindConflicts(const SyncScope &scope);
    QCoro::Task<void> runSoonPatientDelta();
    QCoro::Task<Changes> fetchChangedPatients(SyncScope scope);
    QCoro::Task<QJsonObject> createOnServer(SyncScope scope, std::shared_ptr<SavedPatient> s);
    // Nothing when the update may go; otherwise the conflict answer of uploadSinglePatient.
    QCoro::Task<std::optional<QJsonObject>> checkBeforeUpdate(SyncScope scope, std::shared_ptr<SavedPatient> s,
                                                              QJsonObject server);

    Deps _deps;
    std::unique_ptr<PatientReconciliation> _reconciliation;
    QTimer *_soonDeltaTimer = nullptr;
    std::shared_ptr<PatientRun> _patientRun;
};

} // namespace orvanta
