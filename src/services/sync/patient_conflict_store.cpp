#include "services/sync/patient_conflict_store.h"

namespace orvanta {

PatientConflictStore &PatientConflictStore::instance()
{
    static PatientConflictStore store;
    return store;
}

void PatientConflictStore::assign(QList<PatientSyncConflict> list)
{
    _pending = std::move(list);
    Q_EMIT changed();
}

void PatientConflictStore::add(const PatientSyncConflict &conflict)
{
    QList<PatientSyncConflict> next;
    for (const auto &c : _pending)
        if (c.patientId != conflict.patientId)
            next.append(c);
    next.append(conflict);
    assign(std::move(next));
}

void PatientConflictStore::resolve(const QString &patientId)
{
    QList<PatientSyncConflict> next;
    for (const auto &c : _pending)
        if (c.patientId != patientId)
            next.append(c);
    assign(std::move(next));
}

} // namespace orvanta
