#pragma once
// What the patient sync writes into the doctor's patients when the backend's copy of a
// patient arrives, and when the backend has accepted an upload.
//
// A backend copy is merged field by field against the last state both sides agreed on
// (PatientMerge): what was edited only on the server is taken, what was edited only here
// stays for the upload, and only fields edited on both sides wait for the doctor as a
// conflict in his encrypted box. Without such a state (records from before it was kept) a
// synced record takes the server's copy and an edited one keeps every differing field for
// review, writing nothing. An accepted upload marks the record synced only when it has not
// changed since what was sent; an edit made meanwhile stays pending.
//
// Every write is checked against the scope first (DoctorLeftError). Event loop thread only.

#include "models/patient/saved_patient.h"
#include "services/sync/sync_scope.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <functional>
#include <memory>

namespace orvanta {

class PatientConflictStore;
class PatientDatabaseService;
class PrescriptionDatabaseService;

class PatientReconciliation
{
public:
    struct Deps
    {
        PatientConflictStore *conflicts = nullptr;
        // The doctor's local patients and the prescriptions that name them.
        PatientDatabaseService *store = nullptr;
        PrescriptionDatabaseService *prescriptions = nullptr;
        std::function<QDateTime()> clock;
    };

    enum class Outcome {
        stored, // the record holds the server's copy (or already did), synced
        keptLocal, // local edits remain for the upload
        conflict, // fields edited on both sides wait for the doctor
    };

    explicit PatientReconciliation(Deps deps);

    // A downloaded map (as stored: "id" the internal id) against the local record.
    QCoro::Task<Outcome> reconcile(SyncScope scope, QJsonObject server);
    // Before an update of `local`: the backend's current copy merged in. Conflicting fields
    // are returned (the upload waits for the doctor); fields the server alone changed are
    // taken into `local` and stored.
    QCoro::Task<QStringList> mergeBeforeUpload(SyncScope scope, std::shared_ptr<SavedPatient> local,
                                               QJsonObject server);
    // Whether the record may be reconciled by fields: its agreed state is known.
    static bool hasBase(const SyncScope &scope, const QString &patientId);

    // The backend accepted `sent` (the record's map when it went): that is now the agreed
    // state, and the record is synced unless it changed since.
    QCoro::Task<void> settleUpdate(SyncScope scope, QString id, QJsonObject sent);
    // The backend created `sent` under the ids in `data`: the record moves to them (with its
    // prescriptions) and is synced unless it changed since it was sent.
    QCoro::Task<void> settleCreate(SyncScope scope, QString oldId, QJsonValue data, QJsonObject sent);
    // Keeps a conflict for review (stored in the doctor's box, listed).
    QCoro::Task<void> keepForReview(SyncScope scope, QString id, QJsonObject local, QJsonObject server,
                                    QStringList fields);

private:
    QCoro::Task<Outcome> reconcileWithoutBase(SyncScope scope, std::shared_ptr<SavedPatient> local, QJsonObject server);

    Deps _deps;
};

} // namespace orvanta
