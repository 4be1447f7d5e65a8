#pragma once
// The signed-in doctor's appointments on this machine: the encrypted boxes "appointments"
// (SavedAppointment by appointment id) and "appointment_stats". Here: opening them, and the
// completion marks the appointment completion service sets after a prescription is saved.
// Static members only; call on the event loop.

#include "hoardex/box/box.h"
#include "models/appointment/saved_appointment.h"
#include "models/appointment/saved_appointment_stats.h"

#include <QCoro/QCoroTask>

#include <memory>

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
};

} // namespace orvanta
