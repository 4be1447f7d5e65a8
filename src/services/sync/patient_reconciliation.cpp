#include "services/sync/patient_reconciliation.h"

#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"
#include "services/sync/patient_conflict_store.h"
#include "services/sync/patient_merge.h"
#include "services/sync/patient_sync.h"
#include "services/sync/patient_sync_records.h"
#include "services/sync/wire/patient_wire_mapping.h"
#include "services/sync/wire/wire_reading.h"

#include <QDebug>

namespace orvanta {

namespace {

using Outcome = PatientReconciliation::Outcome;

// The agreed state after an upload is what was sent, without a time: the server stamps its
// own, and a local clock must not decide which later server copies count as newer.
QJsonObject untimed(QJsonObject sent)
{
    sent.remove(QStringLiteral("updated_at"));
    return sent;
}

} // namespace

PatientReconciliation::PatientReconciliation(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.conflicts && _deps.clock, "PatientReconciliation", "every dependency is required");
}

bool PatientReconciliation::hasBase(const SyncScope &scope, const QString &patientId)
{
    return PatientSyncRecords::base(scope, patientId).has_value();
}

QCoro::Task<Outcome> PatientReconciliation::reconcile(SyncScope scope, QJsonObject m)
{
    const QString internalId = PatientWireMapping::internalIdOf(m);
    const auto local = _deps.store->getPatientById(internalId);
    scope.requireCurrent();
    if (!local) {
        co_await _deps.store->savePatient(m);
        co_await PatientSyncRecords::setBase(scope, internalId, m);
        co_return Outcome::stored;
    }
    const std::optional<QJsonObject> base = PatientSyncRecords::base(scope, local->id);
    if (!base)
        co_return co_await reconcileWithoutBase(scope, local, m);

    // A copy no newer than what both sides last agreed on holds nothing to take.
    const std::optional<QDateTime> baseTime = PatientWireMapping::updatedAtOf(*base);
    const std::optional<QDateTime> serverTime = PatientWireMapping::updatedAtOf(m);
    if (baseTime && serverTime && *serverTime <= *baseTime) {
        if (local->isSynced && local->updatedAt && *local->updatedAt > *serverTime)
            co_await _deps.store->markPatientNeedsSync(local->id);
        co_return local->isSynced ? Outcome::stored : Outcome::keptLocal;
    }
    const QJsonObject localMap = local->toMap();
    const PatientMergeResult r = PatientMerge::merge(localMap, m, base);
    if (!r.needsUpload()) {
        co_await _deps.store->savePatient(m);
        co_await PatientSyncRecords::setBase(scope, local->id, m);
        co_return Outcome::stored;
    }
    PatientMerge::takeFields(*local, m, r.taken);
    local->isSynced = false;
    co_await _deps.store->storeRecord(local);
    if (r.conflicts.isEmpty()) {
        co_await PatientSyncRecords::setBase(scope, local->id, m);
        qDebug().noquote() << QStringLiteral("PatientSync.reconcile: %1 took %2 field(s), keeps %3 local edit(s)")
                                  .arg(local->id)
                                  .arg(r.taken.size())
                                  .arg(r.kept.size());
        co_return Outcome::keptLocal;
    }
    // The agreed state stays: the conflicting fields remain edits on both sides until the
    // doctor settles them.
    auto review = keepForReview(scope, local->id, local->toMap(), m, r.conflicts);
    co_await review;
    co_return Outcome::conflict;
}

QCoro::Task<Outcome> PatientReconciliation::reconcileWithoutBase(SyncScope scope, std::shared_ptr<SavedPatient> local,
                                                                 QJsonObject m)
{
    const QJsonObject localMap = local->toMap();
    const std::optional<QDateTime> serverTime = PatientWireMapping::updatedAtOf(m);
    const std::optional<QDateTime> localTime = local->updatedAt;
    if (serverTime && localTime && *serverTime == *localTime) {
        if (local->isSynced)
            co_await PatientSyncRecords::setBase(scope, local->id, localMap);
        co_return Outcome::stored;
    }
    if (serverTime && localTime && *localTime > *serverTime) {
        // The local version goes up with the next upload.
        if (local->isSynced)
            co_await _deps.store->markPatientNeedsSync(local->id);
        co_return Outcome::keptLocal;
    }
    if (local->isSynced) {
        co_await _deps.store->savePatient(m);
        co_await PatientSyncRecords::setBase(scope, local->id, m);
        co_return Outcome::stored;
    }
    // Edited here, and nothing tells which fields: every difference waits for the doctor.
    const QStringList fields = PatientSync::differingFields(localMap, m);
    if (fields.isEmpty()) {
        co_await PatientSyncRecords::setBase(scope, local->id, m);
        co_return Outcome::keptLocal;
    }
    co_await keepForReview(scope, local->id, localMap, m, fields);
    co_return Outcome::conflict;
}

QCoro::Task<QStringList> PatientReconciliation::mergeBeforeUpload(SyncScope scope, std::shared_ptr<SavedPatient> local,
                                                                  QJsonObject server)
{
    const PatientMergeResult r
        = PatientMerge::merge(local->toMap(), server, PatientSyncRecords::base(scope, local->id));
    if (!r.conflicts.isEmpty())
        co_return r.conflicts;
    if (!r.taken.isEmpty()) {
        scope.requireCurrent();
        PatientMerge::takeFields(*local, server, r.taken);
        co_await _deps.store->storeRecord(local);
    }
    co_return QStringList();
}

QCoro::Task<void> PatientReconciliation::settleUpdate(SyncScope scope, QString id, QJsonObject sent)
{
    scope.requireCurrent();
    const auto current = _deps.store->box()->get(id);
    auto base = PatientSyncRecords::setBase(scope, id, untimed(sent));
    co_await base;
    if (!current)
        co_return;
    const QJsonObject now = current->toMap();
    if (PatientMerge::sameState(now, sent)
        && now.value(QStringLiteral("updated_at")) == sent.value(QStringLiteral("updated_at"))) {
        co_await _deps.store->markAsSynced(id);
        co_return;
    }
    qDebug().noquote() << "PatientSync.settleUpdate:" << id << "edited during its upload — stays pending";
}

QCoro::Task<void> PatientReconciliation::settleCreate(SyncScope scope, QString oldId, QJsonValue data, QJsonObject sent)
{
    const QString n = lenient::textOrEmpty(data.toObject().value(QStringLiteral("id")));
    const QString q = lenient::textOrEmpty(data.toObject().value(QStringLiteral("patient_id")));
    if (n.isEmpty()) {
        co_await settleUpdate(scope, oldId, sent);
        co_return;
    }
    scope.requireCurrent();
    const auto before = _deps.store->box()->get(oldId);
    const bool editedBefore
        = before && before->toMap().value(QStringLiteral("updated_at")) != sent.value(QStringLiteral("updated_at"));
    const QString displayId = q.isEmpty() ? n : q;
    scope.requireCurrent();
    co_await _deps.store->replaceTempId(n, displayId, oldId);
    scope.requireCurrent();
    co_await _deps.prescriptions->remapPatientIds(oldId, n, displayId);
    auto base = PatientSyncRecords::setBase(scope, n, untimed(sent));
    co_await base;
    // The move marks the record synced; an edit made while the request ran is not.
    const auto moved = _deps.store->box()->get(n);
    if (moved && (editedBefore || !PatientMerge::sameState(moved->toMap(), sent))) {
        moved->isSynced = false;
        co_await _deps.store->storeRecord(moved);
        qDebug().noquote() << "PatientSync.settleCreate:" << n << "edited during its upload — stays pending";
    }
}

QCoro::Task<void> PatientReconciliation::keepForReview(SyncScope scope, QString id, QJsonObject local,
                                                       QJsonObject server, QStringList fields)
{
    const PatientSyncConflict conflict{id, local, server, fields, _deps.clock()};
    auto record = _deps.conflicts->record(scope, conflict);
    co_await record;
    qDebug().noquote() << QStringLiteral("PatientSync.keepForReview: %1 kept for review: %2")
                              .arg(id, fields.join(QStringLiteral(", ")));
}

} // namespace orvanta
