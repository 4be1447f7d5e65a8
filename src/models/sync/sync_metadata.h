#pragma once
// Where the synchronisation of one local record stands, stored in the box "sync_metadata"
// under the record's local id. The record carries the retry policy: failures back off
// exponentially (2, 4, 8, 16, 32 minutes, then 60), and after three failures since the last
// success the record is no longer retried on the timer.
//
// A record that gave up is not lost: a local change starts it afresh (markLocallyChanged
// clears the failure count), and when the connection comes back shouldRetryAt(now, true)
// lets it through once its waiting time is over, so later failures wait 16, 32 and then 60
// minutes instead of the record being stuck for good.
//
// Every operation changes the record in memory only; the caller saves it.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/object/hoardex_object.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta {

class SyncMetadata : public hoardex::HoardexObject
{
public:
    static constexpr int kMaxAutomaticRetries = 3;
    static constexpr int kMaxDelayMinutes = 60;

    SyncMetadata(QString localId, QDateTime lastModified, QString entityType)
        : localId(std::move(localId)), lastModified(std::move(lastModified)), entityType(std::move(entityType))
    {
    }

    QString localId;
    std::optional<QString> serverId;
    QDateTime lastModified;
    bool isSynced = false;
    bool isDeleted = false;
    QString entityType;
    std::optional<QDateTime> lastSyncAttempt;
    std::optional<QString> syncError;
    qint64 syncRetryCount = 0;
    std::optional<QDateTime> nextRetryAfter;

    // A success: synced under the given server id (also none), no error, count 0, no waiting.
    void markSynced(const std::optional<QString> &serverId);
    // A failure: count + 1 = n, next attempt no sooner than 2^n minutes (1..60) from now.
    void markSyncFailed(const std::optional<QString> &error);
    void markSyncFailed(const std::optional<QString> &error, const QDateTime &now);
    // The record changed locally at `at`: to be sent again, starting a fresh back-off.
    void markLocallyChanged(const QDateTime &at = QDateTime::currentDateTime());

    // Whether an attempt may be made now: not after three failures, not before nextRetryAfter.
    bool shouldRetry() const { return shouldRetryAt(QDateTime::currentDateTime()); }
    // With connectionRestored the three-failure stop is lifted; the waiting time still holds.
    bool shouldRetryAt(const QDateTime &now, bool connectionRestored = false) const;

    // Not synced, or synced with a deletion still to send.
    bool needsSync() const { return !isSynced || isDeleted; }

    // The back-off of the n-th failure in a row, in minutes.
    static int retryDelayMinutes(qint64 failureCount);
};

class SyncMetadataAdapter final : public RecordAdapter<SyncMetadata, record_type::kSyncMetadata>
{
public:
    std::shared_ptr<SyncMetadata> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const SyncMetadata &value) const override;
};

} // namespace orvanta
