#pragma once
// The doctor one sync step runs for, and his boxes, taken once when the step starts.
//
// A step reads and writes only through its scope: the doctor's "sync_settings" (the patient
// cursor, the "last_sync_<kind>" watermarks, patient sync state), his "sync_metadata" and,
// when it was open at the start, his prescriptions box. Before each write the step calls
// requireCurrent(): once the doctor has signed out, or another doctor has signed in, it throws
// DoctorLeftError and the step drops what it had not written yet, instead of writing it into
// the next doctor's boxes. The setters here check by themselves.
//
// A scope is a small value: copies share the boxes. Event loop thread only.

#include "hoardex/box/box.h"
#include "models/prescription/saved_prescription.h"
#include "models/sync/sync_metadata.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orvanta {

// The doctor a step was started for is no longer the signed-in one.
class DoctorLeftError : public std::runtime_error
{
public:
    DoctorLeftError() : std::runtime_error("Sync stopped: signed out") {}
};

class SyncScope
{
public:
    using SettingsBox = hoardex::Box<hoardex::HoardexValue>;
    using MetadataBox = hoardex::Box<SyncMetadata>;
    using PrescriptionBox = hoardex::Box<SavedPrescription>;

    struct Parts
    {
        QString doctorId;
        std::shared_ptr<SettingsBox> settings;
        std::shared_ptr<MetadataBox> metadata;
        // Null when the doctor's prescriptions box was not open.
        std::shared_ptr<PrescriptionBox> prescriptions;
        // Who is signed in now.
        std::function<std::optional<QString>()> signedInDoctor;
        std::function<QDateTime()> clock;
    };

    explicit SyncScope(Parts parts);

    const QString &doctorId() const { return _p.doctorId; }
    // The doctor is still the signed-in one.
    bool isCurrent() const;
    // Throws DoctorLeftError when he is not.
    void requireCurrent() const;

    const std::shared_ptr<SettingsBox> &settings() const { return _p.settings; }
    const std::shared_ptr<MetadataBox> &metadata() const { return _p.metadata; }
    // Null when the box was not open when the step started.
    const std::shared_ptr<PrescriptionBox> &prescriptions() const { return _p.prescriptions; }

    // The cursor under "sync_cursor_patients" (a non-empty text), or nothing.
    std::optional<QString> getSyncCursor() const;
    QCoro::Task<void> setSyncCursor(QString cursor) const;
    // "last_sync_<kind>" as a date-time; throws when the stored text is not one.
    std::optional<QDateTime> getLastSyncTime(const QString &kind) const;
    // Stores the clock's now under "last_sync_<kind>".
    QCoro::Task<void> updateLastSyncTime(QString kind) const;
    // Stores a time the backend gave, as it gave it.
    QCoro::Task<void> setLastSyncText(QString kind, QString time) const;

    // A value of "sync_settings" (null when absent) and its write, checked as above.
    hoardex::HoardexValue setting(const QString &key) const;
    QCoro::Task<void> putSetting(QString key, hoardex::HoardexValue value) const;
    QCoro::Task<void> removeSetting(QString key) const;

private:
    Parts _p;
};

} // namespace orvanta
