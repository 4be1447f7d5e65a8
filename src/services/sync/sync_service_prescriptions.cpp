#include "services/sync/sync_service.h"

namespace orvanta {

QCoro::Task<SyncResult> SyncService::syncPrescriptions()
{
    co_return SyncResult();
}

QCoro::Task<int> SyncService::_uploadPrescriptions()
{
    co_return 0;
}

QCoro::Task<int> SyncService::repairFalseSyncedPrescriptions()
{
    co_return 0;
}

QCoro::Task<void> SyncService::markPrescriptionForSync(QString id)
{
    Q_UNUSED(id);
    co_return;
}

QCoro::Task<int> SyncService::getPendingSyncCount()
{
    co_return 0;
}

QCoro::Task<int> SyncService::getStuckSyncCount()
{
    co_return 0;
}

QCoro::Task<int> SyncService::retryStuckPrescriptions()
{
    co_return 0;
}

} // namespace orvanta
