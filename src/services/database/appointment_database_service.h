#pragma once
// The signed-in doctor's appointments on this machine: the encrypted boxes "appointments"
// (SavedAppointment by appointment id) and "appointment_stats" (the counts under "current").
// The appointment list answers from here when the backend cannot be reached, the agent looks
// ahead through it, and locally changed appointments wait here (pendingSync) for upload.
//
// Both boxes are per doctor. Without a signed-in doctor every operation fails with
// std::runtime_error "AppointmentDatabaseService: no signed-in doctor" and touches no box.
// Reads and writes do not catch: a box that is not open fails with the engine's error.
// Static members only; call on the event loop.

#include "hoardex/box/box.h"
#include "models/appointment/saved_appointment.h"
#include "models/appointment/saved_appointment_stats.h"

#include "models/appointment/appointment.h"
#include "models/appointment/appointment_stats.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>

#include <memory>
#include <optional>

namespace orvanta {

class AppointmentDatabaseService
{
public:
    AppointmentDatabaseService() = delete;

    // Registers the adapters of type ids 2 and 3 when missing and opens both boxes for the
    // signed-in doctor. Fails with the opener's error.
    static QCoro::Task<void> init();

    // The open appointments box of the signed-in doctor; throws the engine's error when it
    // is not open.
    static std::shared_ptr<hoardex::Box<SavedAppointment>> _getAppointmentsBox();
    // True when the box holds that id; throws as _getAppointmentsBox.
    static bool hasAppointment(qint64 id);
    // Marks a stored appointment "completed" and pending upload; an unknown id does nothing.
    static QCoro::Task<void> updateAppointmentStatus(qint64 id);

    // --- the cache (appointment_cache.cpp) ---------------------------------------------
    // Every stored appointment, ascending id.
    static QList<Appointment> getAllAppointments();
    // Appointments whose date falls on a local calendar day from start's to end's, both
    // inclusive; a date that does not parse is never in a window.
    static QList<Appointment> getAppointmentsBetween(const QDateTime &start, const QDateTime &end);
    // Stores the backend's copy unless the stored one carries an unsent local change
    // (pendingSync), which is left untouched.
    static QCoro::Task<void> upsertAppointment(Appointment appointment);
    // upsertAppointment for each, in order.
    static QCoro::Task<void> upsertAppointments(QList<Appointment> appointments);
    // The stored copies with pendingSync, ascending id.
    static QList<std::shared_ptr<SavedAppointment>> getUnsyncedAppointments();
    // Clears pendingSync of a stored copy; an unknown id does nothing.
    static QCoro::Task<void> markSynced(qint64 id);
    // The cached counts, or nothing before the first saveStats.
    static std::optional<AppointmentStats> getStats();
    // Stores the counts under "current", stamped with the clock of DatabaseLinks.
    static QCoro::Task<void> saveStats(AppointmentStats stats);
    // Whole minutes since the counts were cached (toward zero); nothing without counts.
    static std::optional<qint64> getCacheAgeMinutes();
    // Empties "appointments", then "appointment_stats".
    static QCoro::Task<void> clearCache();

    static std::shared_ptr<hoardex::Box<SavedAppointmentStats>> _getStatsBox();
    // The date of an appointment as the backend wrote it (a calendar date or an ISO date and
    // time, read in local time); nothing when it does not parse.
    static std::optional<QDate> _calendarDay(const QString &appointmentDate);
    // The signed-in doctor's id; throws as described above.
    static QString _requireUser();
};

} // namespace orvanta
