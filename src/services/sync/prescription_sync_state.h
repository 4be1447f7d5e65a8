#pragma once
// Where one stored prescription stands with the backend, read from the record and its entry
// in "sync_metadata". Shared by the batch upload and the download so that both agree on
// which records hold local changes the backend has not seen yet.

#include "models/prescription/saved_prescription.h"
#include "models/sync/sync_metadata.h"

#include <QDateTime>

namespace orvanta::prescription_sync {

inline const QString kEntityType = QStringLiteral("prescription");

// Edited after the backend confirmed it: the confirmation records the edit time it sent.
inline bool editedSinceConfirmed(const SavedPrescription &p, const SyncMetadata &meta)
{
    return meta.isSynced && p.updatedAt && p.updatedAt->isValid() && *p.updatedAt > meta.lastModified;
}

// Holds local changes the backend has not confirmed. Without metadata the record's own flag
// decides (records synced before metadata existed carry syncStatus true).
inline bool hasUnsyncedChanges(const SavedPrescription &p, const SyncMetadata *meta)
{
    if (!meta)
        return !p.syncStatus;
    return meta->needsSync() || editedSinceConfirmed(p, *meta);
}

// Still to be sent: no metadata, not confirmed, or edited since.
inline bool isPending(const SavedPrescription &p, const SyncMetadata *meta)
{
    return !meta || meta->needsSync() || editedSinceConfirmed(p, *meta);
}

// Edited after the latest failed attempt: a new reason to try, whatever the failure count.
inline bool editedSinceAttempt(const SavedPrescription &p, const SyncMetadata &meta)
{
    return !meta.isSynced && meta.lastSyncAttempt && p.updatedAt && p.updatedAt->isValid()
           && *p.updatedAt > *meta.lastSyncAttempt;
}

// Kept failing and not touched since: pending, but the timer no longer picks it up.
inline bool isStuck(const SavedPrescription &p, const SyncMetadata *meta)
{
    return meta && !meta->isSynced && meta->syncRetryCount >= SyncMetadata::kMaxAutomaticRetries
           && !editedSinceAttempt(p, *meta);
}

// The edit time a confirmation stands for.
inline QDateTime editTime(const SavedPrescription &p)
{
    return p.updatedAt.value_or(p.createdAt);
}

} // namespace orvanta::prescription_sync
