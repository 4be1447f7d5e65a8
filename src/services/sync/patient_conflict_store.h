#pragma once
// Patients whose backend copy was edited on both sides, held for the doctor's review on the
// merge-conflict screen. Only fields edited here and on the server since their last agreement
// are in review; the rest was settled by the sync. The local record keeps its own values
// of the conflicting fields and is not uploaded while its conflict is pending.
//
// The list is the signed-in doctor's: attach() reads it from his encrypted sync box, and
// record() and settle() keep it there, so a review survives a restart. add() and resolve()
// change the list in memory only. At most one conflict per internal patient id (a newer one
// replaces it). The list is never changed in place: each change assigns a new list and emits
// changed(), so a listener always sees a whole list. Event loop thread only.

#include "models/patient/patient_list_item.h"
#include "services/sync/sync_scope.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

namespace orvanta {

class PatientConflictStore : public QObject
{
    Q_OBJECT
public:
    explicit PatientConflictStore(QObject *parent = nullptr) : QObject(parent) {}

    // The list becomes the scope's doctor's, read from his box.
    void attach(const SyncScope &scope);
    // Sign-out: the list empties and nothing is written any more.
    void detach();
    // The doctor whose list this is; nothing while detached.
    std::optional<QString> doctorId() const;

    QList<PatientSyncConflict> pending() const { return _pending; }
    bool isPending(const QString &patientId) const;
    // Memory only: replaces any conflict of the same patient id, appended last.
    void add(const PatientSyncConflict &conflict);
    // Memory only: drops the conflicts of one internal patient id.
    void resolve(const QString &patientId);

    // Stores the conflict in the scope's doctor's box, and lists it when the list is his (a
    // list nobody holds becomes his).
    QCoro::Task<void> record(SyncScope scope, PatientSyncConflict conflict);
    // The doctor has decided: the conflict goes, and the server copy he reviewed becomes the
    // reference for the patient's next sync (a kept local value then goes up, an accepted
    // server value is what he saved). Fails with DoctorLeftError once he signed out.
    QCoro::Task<void> settle(QString patientId);

Q_SIGNALS:
    void changed();

private:
    void assign(QList<PatientSyncConflict> list);

    QList<PatientSyncConflict> _pending;
    std::optional<SyncScope> _scope;
};

} // namespace orvanta
