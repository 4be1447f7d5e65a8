#include "services/sync/sync_service.h"

namespace orvanta {

QCoro::Task<int> SyncService::_downloadPrescriptions()
{
    co_return 0;
}

} // namespace orvanta
