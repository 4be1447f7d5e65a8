#pragma once
// The sync work that screens may start, as the sync provider sees it. The sync service hands
// them out (SyncService::operations); without one, unavailable() reports no connection and
// makes every sync a no-op.

#include <QCoro/QCoroTask>

#include <functional>

namespace orvanta {

struct SyncOperations
{
    std::function<QCoro::Task<int>()> getPendingSyncCount;
    std::function<QCoro::Task<bool>()> hasInternetConnection;
    std::function<QCoro::Task<void>()> syncPrescriptions;
    std::function<QCoro::Task<void>()> syncTabOrder;
    std::function<QCoro::Task<void>()> syncTemplates;
    std::function<QCoro::Task<void>()> syncMedicineAdvice;
    std::function<QCoro::Task<void>()> syncPatients;

    // No sync service: offline, nothing pending, every sync a no-op.
    static SyncOperations unavailable();
};

} // namespace orvanta
