#pragma once
// The signed-in doctor's saved prescriptions, in his encrypted per-user box "prescriptions".
// Every write also feeds the prescription's version history, its analytics record and the
// patient's list row; those run after the write and are not awaited.
//
// One per process, owned by the composition root. Reads are synchronous and never open the
// box: before init() (or while another doctor's box is the open one) they answer empty.
// Writes open the box when needed or fail. Call on the event loop.

#include "hoardex/box/box.h"
#include "hoardex/util/completion.h"
#include "models/prescription/saved_prescription.h"
#include "services/database/store_deps.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class PrescriptionDatabaseService
{
public:
    using PrescriptionPtr = std::shared_ptr<SavedPrescription>;
    using PrescriptionBox = hoardex::Box<SavedPrescription>;

    struct Deps
    {
        StoreDeps store;
        // The doctor as his prescriptions name him; null when not known, and then a shared box
        // of an earlier version is never taken over.
        std::function<DoctorIdentity()> writer;
        // What a write tells other areas (version history, analytics, the patient list);
        // each may be null.
        std::function<QCoro::Task<void>(QString localId, QJsonObject snapshot, QString summary)> recordVersion;
        std::function<QCoro::Task<void>(QString localId)> clearVersionHistory;
        std::function<QCoro::Task<void>(std::shared_ptr<SavedPrescription>)> writeAnalytics;
        std::function<QCoro::Task<void>(QString internalPatientId, QString patientId)> prescriptionChanged;
    };
    explicit PrescriptionDatabaseService(Deps deps);
    PrescriptionDatabaseService(const PrescriptionDatabaseService &) = delete;
    PrescriptionDatabaseService &operator=(const PrescriptionDatabaseService &) = delete;

    // Opens the signed-in doctor's box once; concurrent calls share one open. Fails when the
    // box cannot be opened.
    QCoro::Task<void> init();
    bool isReady() const;
    // After a sign-in: keeps the box when it already is the signed-in doctor's, otherwise
    // closes it (and the shared pre-isolation box) and opens the new doctor's.
    QCoro::Task<void> reopenForCurrentUser();

    // Validates (findings only logged), stores under the local id, then records the version
    // "Created", the analytics record and the list row. Fails when the box cannot be opened.
    QCoro::Task<void> savePrescription(PrescriptionPtr prescription);
    // As savePrescription with updatedAt set to now first and the version "Updated".
    QCoro::Task<void> updatePrescription(PrescriptionPtr prescription);
    // Removes the id and its version history; an unknown id is no error.
    QCoro::Task<void> deletePrescription(QString id);

    PrescriptionPtr getPrescriptionById(const QString &id) const;
    // Newest first by creation time.
    QList<PrescriptionPtr> getAllPrescriptions() const;
    int getPrescriptionCount() const;
    // Exact match on patientId or internalPatientId; newest first.
    QList<PrescriptionPtr> getPrescriptionsByPatientId(const QString &patientId) const;
    // Both ids' prescriptions without repeats; newest first.
    QList<PrescriptionPtr> getPrescriptionsForPatient(const QString &patientId, const QString &otherId) const;
    // Today's (local date) prescriptions of the patient, oldest first; a PID-like id also
    // matches its "P"-less or "P"-prefixed form.
    QList<PrescriptionPtr> listTodaysPrescriptionsForPatient(
        const QString &patientId, const std::optional<QString> &internalPatientId = std::nullopt) const;
    // Same-day upsert: deletes the patient's other prescriptions of today and returns how
    // many. Deletes nothing when `keepId` is not stored, so a failed save never costs the
    // day's earlier prescription.
    QCoro::Task<int> deleteOtherTodaysPrescriptionsForPatient(QString patientId,
                                                              std::optional<QString> internalPatientId,
                                                              QString keepId);
    // After an offline patient got its server identity: prescriptions naming the old id now
    // name the server's ids. Works only on an open box.
    QCoro::Task<void> remapPatientIds(QString oldId, QString serverInternalId, QString serverPatientId);

    // Every patient id and internal patient id the open box's prescriptions carry (empty when
    // it is not open): ids a new temporary patient id must not take.
    QStringList referencedPatientIds() const;

    // --- queries of the dashboard, the workspace and the clinical sections
    // (prescription_queries.cpp). All read the open box only and answer empty while it is
    // not open; "now" is the clock's, local time.
    // Created strictly after `from` and strictly before `to`, newest first.
    QList<PrescriptionPtr> getPrescriptionsByDateRange(const QDateTime &from, const QDateTime &to) const;
    // Today from 00:00 for 24 hours (a prescription made exactly at midnight is not counted).
    QList<PrescriptionPtr> getTodaysPrescriptions() const;
    // From this week's Monday 00:00 up to now.
    QList<PrescriptionPtr> getWeeklyPrescriptions() const;
    // Each medicine the patient was given, once per dosage form and name, taken from the
    // newest prescription that has it; in the order first met, newest prescription first.
    QList<Medicine> getPatientMedicineHistory(const QString &patientId) const;
    // Each diagnosis line of the patient's prescriptions, once per name (newest first), as
    // {"name", "value", "note"}: "• name - value (note)".
    QList<QMap<QString, QString>> getPatientDiagnosisHistory(const QString &patientId) const;
    // Empties the signed-in doctor's box, which stays open. Fails with "PrescriptionDatabaseService
    // not initialised. Call init() first." when it is not open.
    QCoro::Task<void> clearAll();
    // The open box of the signed-in doctor, or null.
    std::shared_ptr<PrescriptionBox> box() const;

    static QJsonObject _prescriptionSnapshot(const SavedPrescription &p);
    QString _scopedBoxName() const;
    std::shared_ptr<PrescriptionBox> _boxOrNull() const;
    // Throws std::runtime_error "PrescriptionDatabaseService not initialised. Call init() first.".
    std::shared_ptr<PrescriptionBox> _box() const;
    QCoro::Task<void> _openBox();
    // Moves the shared box of an installation from before per-user boxes into the doctor's
    // box, once, and only when every prescription in it was written by that doctor.
    QCoro::Task<void> _adoptPreIsolationBox(QString name);
    QCoro::Task<void> _ensureReady();
    QCoro::Task<void> _closeFlatBox();

private:
    QCoro::Task<void> _write(PrescriptionPtr prescription, QString summary);
    QCoro::Task<void> _runOpen();
    std::optional<QString> _storeFile(const QString &stem) const;
    std::optional<QString> _userId() const;
    QDateTime _now() const { return _deps.store.clock(); }

    Deps _deps;
    // The doctor's open box, as last seen.
    mutable std::shared_ptr<PrescriptionBox> _cached;
    std::optional<hoardex::Completion> _pending;
};

} // namespace orvanta
