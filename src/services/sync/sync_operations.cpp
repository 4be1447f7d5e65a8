#include "services/sync/sync_operations.h"

namespace orvanta {

namespace {

QCoro::Task<void> nothing() { co_return; }

} // namespace

SyncOperations SyncOperations::unavailable()
{
    SyncOperations ops;
    ops.getPendingSyncCount = []() -> QCoro::Task<int> { co_return 0; };
    ops.hasInternetConnection = []() -> QCoro::Task<bool> { co_return false; };
    ops.syncPrescriptions = ops.syncTabOrder = ops.syncTemplates = ops.syncMedicineAdvice = ops.syncPatients = &nothing;
    return ops;
}

} // namespace orvanta
