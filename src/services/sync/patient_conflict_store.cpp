#include "services/sync/patient_conflict_store.h"

#include "services/sync/patient_sync_records.h"

namespace orvanta {

void PatientConflictStore::assign(QList<PatientSyncConflict> list)
{
    _pending = std::move(list);
    Q_EMIT changed();
}

void PatientConflictStore::attach(const SyncScope &scope)
{
    _scope = scope;
    assign(PatientSyncRecords::conflicts(scope));
}

void PatientConflictStore::detach()
{
    _scope.reset();
    assign({});
}

std::optional<QString> PatientConflictStore::doctorId() const
{
    return _scope ? std::optional<QString>(_scope->doctorId()) : std::nullopt;
}

bool PatientConflictStore::isPending(const QString &patientId) const
{
    for (const auto &c : _pending)
        if (c.patientId == patientId)
            return true;
    return false;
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

QCoro::Task<void> PatientConflictStore::record(SyncScope scope, PatientSyncConflict conflict)
{
    auto put = PatientSyncRecords::putConflict(scope, conflict);
    co_await put;
    // A list nobody holds yet becomes this doctor's; another doctor's list stays his.
    if (!_scope)
        attach(scope);
    else if (_scope->doctorId() == scope.doctorId())
        add(conflict);
}

QCoro::Task<void> PatientConflictStore::settle(QString patientId)
{
    std::optional<PatientSyncConflict> settled;
    for (const auto &c : _pending)
        if (c.patientId == patientId)
            settled = c;
    resolve(patientId);
    if (!_scope)
        co_return;
    const SyncScope scope = *_scope;
    if (settled) {
        auto base = PatientSyncRecords::setBase(scope, patientId, settled->serverData);
        co_await base;
    }
    auto remove = PatientSyncRecords::removeConflict(scope, patientId);
    co_await remove;
}

} // namespace orvanta
