#pragma once
// What screens see of synchronisation: the state of the start-up sync (run once per holder),
// the number of prescriptions waiting for upload, and whether a patient delta sync runs.
//
// The sync work itself is the sync service's; this holder reaches it through the SyncOperations
// it is made with, so tests can stand in for it. Without a sync service (unavailable
// operations) the start-up sync ends "offline" without a request. Event loop thread only.

#include "services/sync/sync_operations.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

enum class SyncStatus { idle, syncing, success, error, offline };
QString toName(SyncStatus status);

class SyncProvider : public QObject
{
    Q_OBJECT
public:
    explicit SyncProvider(SyncOperations operations, QObject *parent = nullptr);

    SyncStatus status() const { return _status; }
    std::optional<QDateTime> lastSyncTime() const { return _lastSyncTime; }
    int pendingCount() const { return _pendingCount; }
    bool isInitialized() const { return _isInitialized; }
    bool isDeltaSyncing() const { return _isDeltaSyncing; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> checkPendingItems();
    QCoro::Task<void> onPatientsDirtyPoke(std::optional<QString> reason = std::nullopt);
    QCoro::Task<void> triggerDeltaSync();

    // How long "success" shows before the status falls back to idle.
    int successHoldMs = 2000;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> startupSync();

    SyncOperations _ops;
    SyncStatus _status = SyncStatus::idle;
    std::optional<QDateTime> _lastSyncTime;
    int _pendingCount = 0;
    bool _isInitialized = false;
    bool _isDeltaSyncing = false;
};

} // namespace orvanta
