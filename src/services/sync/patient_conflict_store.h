#pragma once
// Patients whose backend copy disagrees with unsynced or conflicting local data, held for the
// doctor's review on the merge-conflict screen. Neither side is written while a conflict is
// pending: the local record stays as it is and the backend's copy lives only here.
//
// At most one conflict per internal patient id (a newer one replaces it). The pending list
// is never changed in place: each change assigns a new list and emits changed(), so a
// listener always sees a whole list. Memory only; event loop thread only.

#include "models/patient/patient_list_item.h"

#include <QList>
#include <QObject>

namespace orvanta {

class PatientConflictStore : public QObject
{
    Q_OBJECT
public:
    explicit PatientConflictStore(QObject *parent = nullptr) : QObject(parent) {}

    // The program's store, for the screens that have none passed to them yet.
    static PatientConflictStore &instance();

    QList<PatientSyncConflict> pending() const { return _pending; }
    // Replaces any conflict of the same patient id, appended last.
    void add(const PatientSyncConflict &conflict);
    // Drops the conflicts of one internal patient id.
    void resolve(const QString &patientId);

Q_SIGNALS:
    void changed();

private:
    void assign(QList<PatientSyncConflict> list);

    QList<PatientSyncConflict> _pending;
};

} // namespace orvanta
