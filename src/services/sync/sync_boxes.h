#pragma once
// The two sync boxes of the machine: "sync_metadata" (one SyncMetadata entry per uploaded
// record) and "sync_settings" (the patient cursor, the "last_sync_<kind>" watermarks and
// the doctor they belong to). Shared, unencrypted, opened through the safe opener; the
// getters and setters fail when "sync_settings" is not open. Event loop thread only.

#include "hoardex/box/box.h"
#include "models/sync/sync_metadata.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionDatabaseService;
class SafeHoardex;
class SavedPrescription;

class SyncBoxes
{
public:
    struct Deps
    {
        // The time a watermark records.
        std::function<QDateTime()> clock;
        SafeHoardex *opener = nullptr;
        // The signed-in doctor's prescriptions, which the steps read and write.
        PrescriptionDatabaseService *prescriptions = nullptr;
    };

    explicit SyncBoxes(Deps deps);

    // Opens "sync_metadata" (registering its adapter) and "sync_settings" when shut. Fails
    // with the opener's error.
    QCoro::Task<void> openSyncBoxes();
    // The two boxes, and the signed-in doctor's prescription box when it is not ready.
    QCoro::Task<void> ensureBoxesOpen();

    // The open boxes; they fail when the box is shut.
    std::shared_ptr<hoardex::Box<hoardex::HoardexValue>> settingsBox() const;
    std::shared_ptr<hoardex::Box<SyncMetadata>> metadataBox() const;
    // "sync_metadata", or null while it is shut.
    std::shared_ptr<hoardex::Box<SyncMetadata>> metadataBoxOrNull() const;
    // The signed-in doctor's open prescriptions box, or null.
    std::shared_ptr<hoardex::Box<SavedPrescription>> prescriptionsBox() const;
    SafeHoardex &opener() const { return *_deps.opener; }

    // The cursor under "sync_cursor_patients" (a non-empty text), or nothing.
    std::optional<QString> getSyncCursor() const;
    QCoro::Task<void> setSyncCursor(QString cursor);
    // "last_sync_<kind>" as a date-time; throws when the stored text is not one.
    std::optional<QDateTime> getLastSyncTime(const QString &kind) const;
    // Stores the clock's now under "last_sync_<kind>".
    QCoro::Task<void> updateLastSyncTime(QString kind);
    // Stores a time the backend gave, as it gave it.
    QCoro::Task<void> setLastSyncText(QString kind, QString time);

    // The sync boxes are the machine's, not a doctor's: when a different doctor signs in, the
    // previous one's patient cursor and "last_sync_" watermarks are dropped, so this doctor's
    // first download starts from the beginning instead of skipping his older records.
    QCoro::Task<void> adoptSignedInDoctor(QString userId);

private:
    Deps _deps;
};

} // namespace orvanta
