#pragma once
// The appointment counts shown on the appointment desk.

#include <QtGlobal>

namespace orvanta {

struct AppointmentStats
{
    qint64 totalAppointments = 0;
    qint64 todayPending = 0;
    qint64 todayCompleted = 0;
    qint64 todayCancelled = 0;

    friend bool operator==(const AppointmentStats &, const AppointmentStats &) = default;
};

} // namespace orvanta
