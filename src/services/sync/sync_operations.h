#pragma once
// The sync work that screens may start, as the sync provider sees it. Until the sync service
// is ready the defaults report no connection and every sync is a no-op.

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

    // What a new sync provider gets; the sync service sets them once it is ready.
    static const SyncOperations &defaults();
    static void setDefaults(SyncOperations operations);
};

} // namespace orvanta
