#pragma once
// Opens the signed-in doctor's two sync boxes and binds a step to him (SyncScope):
// "sync_metadata" (one SyncMetadata entry per uploaded record) and "sync_settings" (the
// patient cursor, the "last_sync_<kind>" watermarks, patient sync state). Both are his own
// and encrypted with the master key, opened through the box catalogue.
//
// Earlier versions kept both boxes under shared names and in the clear. The first open for
// a doctor takes over what they hold for him and leaves the rest: the settings when the
// shared box names him as their owner, each metadata entry whose prescription is in his
// prescriptions box. A shared box left empty is deleted; nothing is deleted before it was
// copied. Event loop thread only.

#include "services/sync/sync_scope.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace orvanta {

class PrescriptionDatabaseService;
class SafeHoardex;

// A step that needs a doctor's boxes started while nobody was signed in.
class NoSignedInDoctorError : public std::runtime_error
{
public:
    NoSignedInDoctorError() : std::runtime_error("No signed-in doctor") {}
};

class SyncBoxes
{
public:
    struct Deps
    {
        // The time a watermark records.
        std::function<QDateTime()> clock;
        // The signed-in doctor's user id; nothing while nobody is signed in.
        std::function<std::optional<QString>()> doctorId;
        // The 32-byte master key the doctor's boxes are encrypted with.
        std::function<QCoro::Task<QByteArray>()> masterKey;
        SafeHoardex *opener = nullptr;
        // The doctor's prescriptions, whose box a step's scope holds.
        PrescriptionDatabaseService *prescriptions = nullptr;
    };

    explicit SyncBoxes(Deps deps);

    // The signed-in doctor's sync boxes, opened when shut, as a scope bound to him. Fails
    // with NoSignedInDoctorError, MissingMasterKeyError or the opener's error.
    QCoro::Task<SyncScope> open();
    // open(), and the doctor's prescriptions box opened when it is not ready.
    QCoro::Task<SyncScope> ensureBoxesOpen();
    // The signed-in doctor's scope when his sync boxes are open already; nothing otherwise.
    // Opens nothing.
    std::optional<SyncScope> openScopeOrNull() const;

    // The per-user names of the doctor's two boxes.
    static QString settingsName(const QString &doctorId);
    static QString metadataName(const QString &doctorId);

    SafeHoardex &opener() const { return *_deps.opener; }

private:
    SyncScope scopeFor(const QString &doctor) const;
    QCoro::Task<void> adoptSharedBoxes(SyncScope scope);
    QCoro::Task<void> adoptSharedSettings(SyncScope scope);
    QCoro::Task<void> adoptSharedMetadata(SyncScope scope);

    Deps _deps;
};

} // namespace orvanta
