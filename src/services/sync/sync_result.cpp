#include "services/sync/sync_result.h"

namespace orvanta {

SyncResult SyncResult::error(const QString &text)
{
    SyncResult r;
    r.errors.append(text);
    return r;
}

SyncResult SyncResult::offline()
{
    return error(kNoInternet);
}

SyncResult operator+(const SyncResult &a, const SyncResult &b)
{
    SyncResult r;
    r.uploaded = a.uploaded + b.uploaded;
    r.downloaded = a.downloaded + b.downloaded;
    r.conflicts = a.conflicts + b.conflicts;
    r.errors = a.errors + b.errors;
    return r;
}

} // namespace orvanta
