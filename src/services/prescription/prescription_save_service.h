#pragma once
// Saving the prescription of a workspace into the signed-in doctor's prescriptions store, at
// most one per patient and day without losing anything:
//
// - the record the workspace owns (opened on, or saved before; still stored and of today or
//   listed among today's) is updated;
// - otherwise, when the patient already has a prescription today, the doctor is asked
//   (Deps::askSameDay): update today's prescription (the oldest of the day; the day's others
//   are then retired), or save a separate one (nothing else is touched); cancel stores
//   nothing;
// - otherwise a new record is made. A patient without ids always gets a new record.
// Before a record the workspace does not own is overwritten, and before another same-day
// record is retired, its stored state is kept as a version of the record that stays. A
// retired record already known to the backend (synced, or with a server id) is not deleted
// locally: the sync has no way to delete it there.
//
// Before storing, the critical contraindication check runs on the drug lines. Findings go to
// Deps::confirmCritical (false stops the save). When the check cannot run, the save goes on,
// the workspace shows the persistent notice kSafetyCheckFailed and Deps::audit records it.
//
// An appointment's patient still being created is waited for (Deps::awaitAppointmentPatient);
// when it does not arrive the prescription is saved without a patient id and the message says
// so. After storing, Deps::afterSave's steps run; none of them can fail the save.
//
// save() answers what happened; the message is also shown through Deps::notify when asked
// to. A failure is never reported as stored. Event loop only; the workspace may be destroyed
// while a save waits: the save then stops (or, once stored, finishes without touching it).

#include "services/prescription/prescription_workspace_state.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class CriticalContraindicationCheck;
struct CriticalFindings;
class PrescriptionDatabaseService;
class PrescriptionPostSaveSteps;
class SavedPrescription;

class PrescriptionSaveService
{
public:
    static inline const QString kEmptyName = QStringLiteral("Please enter patient name");
    static inline const QString kUpdated = QStringLiteral("✓ Today's prescription updated! Syncing...");
    static inline const QString kCreated = QStringLiteral("✓ Prescription saved! Syncing...");
    static inline const QString kSafetyCheckFailed = QStringLiteral("Safety check could not run");
    static inline const QString kErrorPrefix = QStringLiteral("Error saving prescription: ");
    static inline const QString kCancelled = QStringLiteral("Save cancelled");
    static inline const QString kPatientIdNotReady
        = QStringLiteral("The appointment's patient ID was not ready; saved without it.");

    enum class SameDayChoice {
        updateToday,
        saveSeparate,
        cancel
    };

    // The patient already has prescriptions today that this workspace did not open (oldest
    // first).
    struct SameDayConflict
    {
        QString patientName;
        QList<std::shared_ptr<SavedPrescription>> today;
    };

    struct Message
    {
        QString text;
        // "#RRGGBB", or "primary" for the theme's colour.
        QString colour;
        int durationMs = 2000;
    };

    struct DoctorFields
    {
        std::optional<QString> name;
        std::optional<QString> registration;
        std::optional<QString> specialization;
        std::optional<QString> qualification;
    };

    struct Deps
    {
        PrescriptionDatabaseService *prescriptions = nullptr;
        // Keeps a stored state as a version of `recordId` (PrescriptionVersionService).
        std::function<QCoro::Task<void>(QString recordId, QJsonObject snapshot, QString summary)> keepVersion;
        // The signed-in doctor's fields for a new record; nullopt when nobody is signed in.
        std::function<std::optional<DoctorFields>()> doctor;
        std::function<QCoro::Task<SameDayChoice>(SameDayConflict)> askSameDay;
        // Null: the rules are not available, which counts as a check that could not run.
        CriticalContraindicationCheck *safety = nullptr;
        std::function<QCoro::Task<bool>(CriticalFindings)> confirmCritical;
        // Uploads one stored record; true when the backend took it. May be empty (no sync).
        std::function<QCoro::Task<bool>(QString recordId)> upload;
        // The patient register's follow-on work for a saved patient (exists, last visit).
        std::function<QCoro::Task<void>(PrescriptionPatientInfo)> patientSaved;
        std::function<QCoro::Task<void>(std::optional<QString> ownerKey)> clearDraft;
        // An event for the audit trail: the patient id and a short event name.
        std::function<void(QString patientId, QString event)> audit;
        // Waits for the bound appointment's patient to get an id; false when it has none
        // afterwards (AppointmentPatientBinder::awaitPatientId). May be empty.
        std::function<QCoro::Task<bool>(QPointer<PrescriptionWorkspaceState>)> awaitAppointmentPatient;
        // Reminders and the appointment's completion after a stored save; may be null.
        std::shared_ptr<PrescriptionPostSaveSteps> afterSave;
        std::function<void(Message)> notify;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    struct Options
    {
        bool showMessages = true;
        // Save & Print: wait for the upload attempt before answering.
        bool waitForSync = false;
        // With waitForSync: the longest wait, so an unreachable backend never holds the page;
        // the upload goes on after it. Zero: no limit.
        std::chrono::milliseconds syncLimit{std::chrono::seconds(20)};
    };

    struct Outcome
    {
        bool stored = false;
        bool updated = false;
        QString message;
        std::optional<QString> recordId;
        // With waitForSync: the backend took the record in time.
        bool uploaded = false;
        // With waitForSync: the limit ended the wait; the upload goes on.
        bool syncTimedOut = false;
    };

    explicit PrescriptionSaveService(Deps deps);

    QCoro::Task<Outcome> save(QPointer<PrescriptionWorkspaceState> state, Options options);

private:
    struct Target
    {
        // The record to update; null: a new record.
        std::shared_ptr<SavedPrescription> record;
        // Today's other records to retire once the target is stored.
        QList<std::shared_ptr<SavedPrescription>> retire;
        bool cancelled = false;
    };

    QCoro::Task<Target> _chooseTarget(QPointer<PrescriptionWorkspaceState> state);
    struct SyncWait
    {
        bool uploaded = false;
        bool timedOut = false;
    };
    QCoro::Task<SyncWait> _sync(QPointer<PrescriptionWorkspaceState> state, QString key, Options options);
    // False: stop the save. Runs the check, asks about findings, raises the notice.
    QCoro::Task<bool> _passesSafetyGate(QPointer<PrescriptionWorkspaceState> state);
    QCoro::Task<Outcome> _store(QPointer<PrescriptionWorkspaceState> state, Options options, bool patientIdReady);
    // The stored save's answer and message.
    Outcome _storedOutcome(const QPointer<PrescriptionWorkspaceState> &state, const QString &key, bool updating,
                           SyncWait synced, bool patientIdReady) const;
    // False when the appointment's patient id did not arrive in time.
    QCoro::Task<bool> _awaitPatientId(QPointer<PrescriptionWorkspaceState> state);
    std::shared_ptr<SavedPrescription> _ownedRecord(const PrescriptionWorkspaceState &state,
                                                    const QList<std::shared_ptr<SavedPrescription>> &today) const;
    std::shared_ptr<SavedPrescription> _newRecord(const PrescriptionWorkspaceState &state) const;
    static void _overwrite(SavedPrescription &record, const PrescriptionWorkspaceState &state);
    QCoro::Task<int> _retire(QList<std::shared_ptr<SavedPrescription>> others, QString keptId);
    void _say(const Options &options, Message message) const;

    Deps _deps;
};

} // namespace orvanta
