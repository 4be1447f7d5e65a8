#pragma once
// The signed-in doctor's appointments on this machine: the encrypted boxes "appointments"
// (SavedAppointment by appointment id) and "appointment_stats" (the counts under "current").
// The appointment list answers from here when the backend cannot be reached, the agent looks
// ahead through it, and locally changed appointments wait here (pendingSync) for upload.
//
// Both boxes are per doctor. Without a signed-in doctor every operation fails with
// std::runtime_error "AppointmentDatabaseService: no signed-in doctor" and touches no box.
// Reads and writes do not catch: a box that is not open fails with the engine's error.
// One per process, owned by the composition root; call on the event loop.

#include "hoardex/box/box.h"
#include "models/appointment/saved_appointment.h"
#include "models/appointment/saved_appointment_stats.h"

#include "models/appointment/appointment.h"
#include "models/appointment/appointment_stats.h"
#include "services/database/store_deps.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>

#include <memory>
#include <optional>

namespace orvanta {

class AppointmentDatabaseService
{
public:
    explicit AppointmentDatabaseService(StoreDeps deps);
    AppointmentDatabaseService(const AppointmentDatabaseService &) = delete;
    AppointmentDatabaseService &operator=(const AppointmentDatabaseService &) = delete;

    // Registers the adapters of type ids 2 and 3 when missing and opens both boxes for the
    // signed-in doctor. Fails with the opener's error.
    QCoro::Task<void> init();

    // The open appointments box of the signed-in doctor; throws the engine's error when it
    // is not open.
    std::shared_ptr<hoardex::Box<SavedAppointment>> _getAppointmentsBox() const;
    // True when the box holds that id; throws as _getAppointmentsBox.
    bool hasAppointment(qint64 id) const;
    // Marks a stored appointment "completed" and pending upload; an unknown id does nothing.
    QCoro::Task<void> updateAppointmentStatus(qint64 id);

    // --- the cache (appointment_cache.cpp) ---------------------------------------------
    // Every stored appointment, ascending id.
    QList<Appointment> getAllAppointments() const;
    // Appointments whose date falls on a local calendar day from start's to end's, both
    // inclusive; a date that does not parse is never in a window.
    QList<Appointment> getAppointmentsBetween(const QDateTime &start, const QDateTime &end) const;
    // Stores the backend's copy unless the stored one carries an unsent local change
    // (pendingSync), which is left untouched.
    QCoro::Task<void> upsertAppointment(Appointment appointment);
    // upsertAppointment for each, in order.
    QCoro::Task<void> upsertAppointments(QList<Appointment> appointments);
    // The stored copies with pendingSync, ascending id.
    QList<std::shared_ptr<SavedAppointment>> getUnsyncedAppointments() const;
    // Clears pendingSync of a stored copy; an unknown id does nothing.
    QCoro::Task<void> markSynced(qint64 id);
    // The cached counts, or nothing before the first saveStats.
    std::optional<AppointmentStats> getStats() const;
    // Stores the counts under "current", stamped with the store's clock.
    QCoro::Task<void> saveStats(AppointmentStats stats);
    // Whole minutes since the counts were cached (toward zero); nothing without counts.
    std::optional<qint64> getCacheAgeMinutes() const;
    // Empties "appointments", then "appointment_stats".
    QCoro::Task<void> clearCache();

    std::shared_ptr<hoardex::Box<SavedAppointmentStats>> _getStatsBox() const;
    // The date of an appointment as the backend wrote it (a calendar date or an ISO date and
    // time, read in local time); nothing when it does not parse.
    static std::optional<QDate> _calendarDay(const QString &appointmentDate);
    // The signed-in doctor's id; throws as described above.
    QString _requireUser() const;

private:
    QString _appointmentsBoxName() const;
    QString _statsBoxName() const;
    QCoro::Task<std::shared_ptr<hoardex::Box<SavedAppointment>>> _appointmentsBoxForWrite();
    QCoro::Task<std::shared_ptr<hoardex::Box<SavedAppointmentStats>>> _statsBoxForWrite();

    StoreDeps _deps;
};

} // namespace orvanta
