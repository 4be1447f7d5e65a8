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

namespace {

enum class SyncMetadataField : quint8 {
    localId = 0,
    serverId = 1,
    lastModified = 2,
    isSynced = 3,
    isDeleted = 4,
    entityType = 5,
    lastSyncAttempt = 6,
    syncError = 7,
    syncRetryCount = 8,
    nextRetryAfter = 9,
};

} // namespace

std::shared_ptr<SyncMetadata> SyncMetadataAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("SyncMetadata"));
    auto m = std::make_shared<SyncMetadata>(f.text(SyncMetadataField::localId),
                                            f.dateTime(SyncMetadataField::lastModified),
                                            f.text(SyncMetadataField::entityType));
    m->serverId = f.optText(SyncMetadataField::serverId);
    m->isSynced = f.boolean(SyncMetadataField::isSynced);
    m->isDeleted = f.boolean(SyncMetadataField::isDeleted);
    m->lastSyncAttempt = f.optDateTime(SyncMetadataField::lastSyncAttempt);
    m->syncError = f.optText(SyncMetadataField::syncError);
    m->syncRetryCount = f.integer(SyncMetadataField::syncRetryCount);
    m->nextRetryAfter = f.optDateTime(SyncMetadataField::nextRetryAfter);
    return m;
}

void SyncMetadataAdapter::write(hoardex::BinaryWriter &writer, const SyncMetadata &m) const
{
    RecordFieldWriter w(writer, record_field_count::kSyncMetadata);
    w.field(SyncMetadataField::localId, HoardexValue(m.localId));
    w.field(SyncMetadataField::serverId, HoardexValue(m.serverId));
    w.field(SyncMetadataField::lastModified, HoardexValue(m.lastModified));
    w.field(SyncMetadataField::isSynced, HoardexValue(m.isSynced));
    w.field(SyncMetadataField::isDeleted, HoardexValue(m.isDeleted));
    w.field(SyncMetadataField::entityType, HoardexValue(m.entityType));
    w.field(SyncMetadataField::lastSyncAttempt, HoardexValue(m.lastSyncAttempt));
    w.field(SyncMetadataField::syncError, HoardexValue(m.syncError));
    w.field(SyncMetadataField::syncRetryCount, HoardexValue(m.syncRetryCount));
    w.field(SyncMetadataField::nextRetryAfter, HoardexValue(m.nextRetryAfter));
}

} // namespace orvanta
