#include "services/sync/prescription_sync_queue.h"

#include "services/database/prescription_database_service.h"
#include "utils/error_text.h"
#include "services/sync/prescription_sync_state.h"
#include "services/sync/sync_boxes.h"
#include "services/sync/sync_scope.h"

#include <QDebug>

namespace orvanta {

namespace {

using namespace prescription_sync;
using MetadataBox = hoardex::Box<SyncMetadata>;

std::shared_ptr<SyncMetadata> metadataOf(const std::shared_ptr<MetadataBox> &box, const QString &id)
{
    return box ? box->get(hoardex::HoardexKey(id)) : nullptr;
}

} // namespace

PrescriptionSyncQueue::PrescriptionSyncQueue(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.boxes && _deps.clock, "PrescriptionSyncQueue", "every dependency is required");
}

QCoro::Task<int> PrescriptionSyncQueue::repairFalseSyncedPrescriptions()
{
    const SyncScope scope = co_await _deps.boxes->ensureBoxesOpen();
    auto box = scope.prescriptions();
    if (!box)
        co_return 0;
    auto metadata = scope.metadata();
    int repaired = 0;
    for (const auto &p : box->values()) {
        if (!p)
            continue;
        const QString uuid = p->prescriptionUuid.value_or(QString()).trimmed();
        const QString server = p->serverId.value_or(QString()).trimmed();
        if (!uuid.isEmpty() || (!server.isEmpty() && server != p->id))
            continue;
        const auto meta = metadataOf(metadata, p->id);
        if (!p->syncStatus && !(meta && meta->isSynced))
            continue;
        p->syncStatus = false;
        p->lastSyncedAt.reset();
        scope.requireCurrent();
        auto put = box->put(hoardex::HoardexKey(p->id), p);
        co_await put;
        auto mark = markForSync(scope, p->id);
        co_await mark;
        qDebug().noquote() << "🩹 Cleared false sync flag for prescription " + p->id;
        ++repaired;
    }
    if (repaired > 0)
        qDebug().noquote()
            << QStringLiteral("🩹 repairFalseSyncedPrescriptions: queued %1 for re-upload").arg(repaired);
    co_return repaired;
}

QCoro::Task<void> PrescriptionSyncQueue::markPrescriptionForSync(QString id)
{
    try {
        const SyncScope scope = co_await _deps.boxes->ensureBoxesOpen();
        co_await markForSync(scope, id);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error marking prescription for sync: " + errorText(e);
    }
}

QCoro::Task<void> PrescriptionSyncQueue::markForSync(SyncScope scope, QString id)
{
    auto metadata = scope.metadata();
    const QDateTime now = _deps.clock();
    auto meta = metadataOf(metadata, id);
    if (!meta) {
        meta = std::make_shared<SyncMetadata>(id, now, kEntityType);
        meta->isSynced = false;
    } else {
        // A local change is a new reason to try: the failure count starts afresh.
        meta->markLocallyChanged(now);
    }
    scope.requireCurrent();
    auto put = metadata->put(hoardex::HoardexKey(id), meta);
    co_await put;
    qDebug().noquote() << "📝 Prescription marked for sync: " + id;
}

// Stored prescriptions for which `test(record, its sync entry)` holds; 0 when the store is
// not open, and on a failure, which is logged with `what`.
template<typename Test> QCoro::Task<int> PrescriptionSyncQueue::countPrescriptions(const char *what, Test test)
{
    int count = 0;
    try {
        const SyncScope scope = co_await _deps.boxes->ensureBoxesOpen();
        auto box = scope.prescriptions();
        if (!box)
            co_return 0;
        auto metadata = scope.metadata();
        for (const auto &p : box->values())
            if (p && test(*p, metadataOf(metadata, p->id).get()))
                ++count;
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Error getting %1 sync count: ").arg(QLatin1String(what)) + errorText(e);
    }
    co_return count;
}

QCoro::Task<int> PrescriptionSyncQueue::getPendingSyncCount()
{
    auto counting = countPrescriptions("pending", [](const auto &p, const auto *m) { return isPending(p, m); });
    co_return co_await counting;
}

QCoro::Task<int> PrescriptionSyncQueue::getStuckSyncCount()
{
    auto counting = countPrescriptions("stuck", [](const auto &p, const auto *m) { return isStuck(p, m); });
    co_return co_await counting;
}

bool PrescriptionSyncQueue::isPrescriptionSyncStuck(const QString &id) const
{
    try {
        const std::optional<SyncScope> scope = _deps.boxes->openScopeOrNull();
        const auto box = scope ? scope->prescriptions() : nullptr;
        const std::shared_ptr<SavedPrescription> p = box ? box->get(hoardex::HoardexKey(id)) : nullptr;
        return p && isStuck(*p, metadataOf(scope->metadata(), id).get());
    } catch (const std::exception &) {
        return false;
    }
}

QCoro::Task<int> PrescriptionSyncQueue::retryStuckPrescriptions()
{
    int count = 0;
    try {
        const SyncScope scope = co_await _deps.boxes->ensureBoxesOpen();
        auto box = scope.prescriptions();
        auto metadata = scope.metadata();
        if (!box)
            co_return 0;
        for (const auto &p : box->values()) {
            if (!p)
                continue;
            auto meta = metadataOf(metadata, p->id);
            if (!isStuck(*p, meta.get()))
                continue;
            // The count stays, so a further failure waits longer (16, 32, then 60 minutes).
            meta->nextRetryAfter.reset();
            scope.requireCurrent();
            auto put = metadata->put(hoardex::HoardexKey(p->id), meta);
            co_await put;
            ++count;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error releasing stuck prescriptions: " + errorText(e);
    }
    if (count > 0) {
        _letStuckThrough = true;
        qDebug().noquote() << "🔁" << count << "stuck prescription(s) released for the next upload";
    }
    co_return count;
}

bool PrescriptionSyncQueue::takeStuckRelease() { return std::exchange(_letStuckThrough, false); }

QCoro::Task<bool> PrescriptionSyncQueue::hasPendingChanges()
{
    if (_checkingPending)
        co_return false;
    _checkingPending = true;
    bool pending = false;
    std::optional<QString> error;
    try {
        auto open = _deps.boxes->ensureBoxesOpen();
        const SyncScope scope = co_await open;
        const auto metadata = scope.metadata();
        if (const auto box = scope.prescriptions()) {
            for (const auto &p : box->values()) {
                if (!p || p->syncStatus)
                    continue;
                const auto entry = metadataOf(metadata, p->id);
                if (!entry || entry->shouldRetry()) {
                    pending = true;
                    break;
                }
            }
        }
    } catch (const std::exception &e) {
        error = errorText(e);
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    _checkingPending = false;
    if (error) {
        qWarning().noquote() << "⚠️ Error checking pending changes: " + *error;
        co_return false;
    }
    co_return pending;
}

QCoro::Task<void> PrescriptionSyncQueue::markFailed(SyncScope scope, QString id, QString error)
{
    auto metadata = scope.metadata();
    auto meta = metadataOf(metadata, id);
    if (!meta) {
        const auto box = scope.prescriptions();
        const std::shared_ptr<SavedPrescription> p = box ? box->get(hoardex::HoardexKey(id)) : nullptr;
        meta = std::make_shared<SyncMetadata>(id, p ? editTime(*p) : _deps.clock(), kEntityType);
    }
    meta->markSyncFailed(error);
    scope.requireCurrent();
    auto put = metadata->put(hoardex::HoardexKey(id), meta);
    co_await put;
}

QCoro::Task<bool> PrescriptionSyncQueue::writeConfirmed(SyncScope scope, QString id, QString serverId,
                                                        std::optional<QString> number, std::optional<QString> qr,
                                                        QDateTime sentEditTime)
{
    scope.requireCurrent();
    auto box = scope.prescriptions();
    // The record as it stands now: the doctor may have saved an edit while the request ran,
    // and that edit is his, not the upload's.
    const std::shared_ptr<SavedPrescription> p = box ? box->get(hoardex::HoardexKey(id)) : nullptr;
    if (!p)
        co_return false;
    const bool unchanged = editTime(*p) == sentEditTime;
    p->serverId = serverId;
    if (number)
        p->prescriptionUuid = number;
    if (qr)
        p->qrString = qr;
    p->syncStatus = unchanged;
    if (unchanged)
        p->lastSyncedAt = _deps.clock();
    auto put = box->put(hoardex::HoardexKey(id), p);
    co_await put;

    // The entry stands for the edit that was sent; a later edit keeps the record pending.
    auto meta = std::make_shared<SyncMetadata>(id, sentEditTime, kEntityType);
    meta->isDeleted = false;
    meta->markSynced(serverId);
    scope.requireCurrent();
    auto putMeta = scope.metadata()->put(hoardex::HoardexKey(id), meta);
    co_await putMeta;
    if (!unchanged)
        qDebug().noquote() << "📝 Prescription" << id << "edited during its upload — stays pending";
    co_return unchanged;
}

} // namespace orvanta
