#include "models/sync/sync_metadata.h"

#include <algorithm>

namespace orvanta {

using hoardex::HoardexValue;

int SyncMetadata::retryDelayMinutes(qint64 failureCount)
{
    // 2^n grows past the cap at n = 6; larger n must not overflow the shift.
    if (failureCount >= 6)
        return kMaxDelayMinutes;
    if (failureCount <= 0)
        return 1;
    return std::clamp(1 << failureCount, 1, kMaxDelayMinutes);
}

void SyncMetadata::markSynced(const std::optional<QString> &newServerId)
{
    serverId = newServerId;
    isSynced = true;
    lastSyncAttempt = QDateTime::currentDateTime();
    syncError.reset();
    syncRetryCount = 0;
    nextRetryAfter.reset();
}

void SyncMetadata::markSyncFailed(const std::optional<QString> &error)
{
    markSyncFailed(error, QDateTime::currentDateTime());
}

void SyncMetadata::markSyncFailed(const std::optional<QString> &error, const QDateTime &now)
{
    isSynced = false;
    lastSyncAttempt = now;
    syncError = error;
    syncRetryCount += 1;
    nextRetryAfter = now.addSecs(qint64(retryDelayMinutes(syncRetryCount)) * 60);
}

void SyncMetadata::markLocallyChanged(const QDateTime &at)
{
    isSynced = false;
    lastModified = at;
    syncError.reset();
    syncRetryCount = 0;
    nextRetryAfter.reset();
}

bool SyncMetadata::shouldRetryAt(const QDateTime &now, bool connectionRestored) const
{
    if (syncRetryCount >= kMaxAutomaticRetries && !connectionRestored)
        return false;
    if (nextRetryAfter && now < *nextRetryAfter)
        return false;
    return true;
}

std::shared_ptr<SyncMetadata> SyncMetadataAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SyncMetadata"));
    auto m = std::make_shared<SyncMetadata>(f.text(0), f.dateTime(2), f.text(5));
    m->serverId = f.optText(1);
    m->isSynced = f.boolean(3);
    m->isDeleted = f.boolean(4);
    m->lastSyncAttempt = f.optDateTime(6);
    m->syncError = f.optText(7);
    m->syncRetryCount = f.integer(8);
    m->nextRetryAfter = f.optDateTime(9);
    return m;
}

void SyncMetadataAdapter::write(hoardex::BinaryWriter &writer, const SyncMetadata &m) const
{
    RecordFieldWriter w(writer, record_field_count::kSyncMetadata);
    w.field(0, HoardexValue(m.localId));
    w.field(1, HoardexValue(m.serverId));
    w.field(2, HoardexValue(m.lastModified));
    w.field(3, HoardexValue(m.isSynced));
    w.field(4, HoardexValue(m.isDeleted));
    w.field(5, HoardexValue(m.entityType));
    w.field(6, HoardexValue(m.lastSyncAttempt));
    w.field(7, HoardexValue(m.syncError));
    w.field(8, HoardexValue(m.syncRetryCount));
    w.field(9, HoardexValue(m.nextRetryAfter));
}

} // namespace orvanta
