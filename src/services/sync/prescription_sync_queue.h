#pragma once
// Which stored prescriptions wait for the backend, read and written through their entries in
// "sync_metadata": the pending and stuck counts, the repair of records that look synced
// without a server identity, the mark of a local change, the release of stuck records after a
// reconnection, and the entries a failed or confirmed upload leaves.
//
// A prescription that keeps failing is never dropped: it stays pending (counted), shows as
// stuck after three recorded failures, and goes up again after a local change or when the
// connection comes back. Event loop thread only.

#include "hoardex/box/box.h"
#include "models/prescription/saved_prescription.h"
#include "models/sync/sync_metadata.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class SyncBoxes;
class SyncScope;

class PrescriptionSyncQueue
{
public:
    struct Deps
    {
        SyncBoxes *boxes = nullptr;
        std::function<QDateTime()> clock;
    };

    explicit PrescriptionSyncQueue(Deps deps);

    // Requeues prescriptions that look synced but have no server identity; how many.
    QCoro::Task<int> repairFalseSyncedPrescriptions();
    // Marks one prescription as changed locally: pending again, its retry wait lifted.
    // Never fails.
    QCoro::Task<void> markPrescriptionForSync(QString id);
    // Prescriptions not confirmed by the backend, stuck ones included. Never fails (0).
    QCoro::Task<int> getPendingSyncCount();
    // Prescriptions whose uploads kept failing and that the batches no longer pick up.
    QCoro::Task<int> getStuckSyncCount();
    // Whether the prescription's uploads kept failing. False while the sync boxes are shut.
    bool isPrescriptionSyncStuck(const QString &id) const;
    // Lifts the retry limit of every stuck prescription; how many. The next upload then lets
    // them through once (takeStuckRelease).
    QCoro::Task<int> retryStuckPrescriptions();
    // Whether retryStuckPrescriptions released some since the last call; clears it.
    bool takeStuckRelease();
    // Whether a stored prescription waits for an upload attempt now. Never fails (false); a
    // check while one runs answers false at once.
    QCoro::Task<bool> hasPendingChanges();
    bool isCheckingPending() const { return _checkingPending; }

    // A failed attempt of prescription `id`, recorded with its error in the scope's boxes.
    QCoro::Task<void> markFailed(SyncScope scope, QString id, QString error);
    // Writes a confirmation into the record as it stands now: server id, number and QR text
    // (local ones kept when the backend gives none: the number may already be printed), and
    // an entry for the edit time that was sent. The record is marked synced only when it has
    // not been edited since that time; an edit made while the request ran stays pending.
    // True when marked synced; false also when the record is gone.
    QCoro::Task<bool> writeConfirmed(SyncScope scope, QString id, QString serverId, std::optional<QString> number,
                                     std::optional<QString> qr, QDateTime sentEditTime);

private:
    QCoro::Task<void> markForSync(SyncScope scope, QString id);
    template<typename Test> QCoro::Task<int> countPrescriptions(const char *what, Test test);

    Deps _deps;
    bool _letStuckThrough = false;
    bool _checkingPending = false;
};

} // namespace orvanta
