#include "providers/store_dashboard_home_source.h"

#include "services/clinical/follow_up_query_service.h"
#include "services/database/appointment_database_service.h"
#include "services/database/patient_database_service.h"
#include "services/database/prescription_database_service.h"

namespace orvanta {

StoreDashboardHomeSource::StoreDashboardHomeSource(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.clock, "StoreDashboardHomeSource", "every figure is dated by the stores' clock");
}

QDateTime StoreDashboardHomeSource::now() const { return _deps.clock(); }

bool StoreDashboardHomeSource::patientStoreOpen() const { return _deps.patients.isInitialized(); }

QList<std::shared_ptr<SavedPatient>> StoreDashboardHomeSource::allPatients() const
{
    return _deps.patients.getAllPatients();
}

QList<std::shared_ptr<SavedPrescription>> StoreDashboardHomeSource::allPrescriptions() const
{
    return _deps.prescriptions.getAllPrescriptions();
}

int StoreDashboardHomeSource::todaysPrescriptionCount() const
{
    return int(_deps.prescriptions.getTodaysPrescriptions().size());
}

int StoreDashboardHomeSource::weeklyPrescriptionCount() const
{
    return int(_deps.prescriptions.getWeeklyPrescriptions().size());
}

QList<Appointment> StoreDashboardHomeSource::appointmentsOn(const QDate &day) const
{
    const QDateTime start(day, QTime(0, 0));
    return _deps.appointments.getAppointmentsBetween(start, start);
}

std::optional<QDate> StoreDashboardHomeSource::appointmentDay(const Appointment &appointment) const
{
    return AppointmentDatabaseService::_calendarDay(appointment.appointmentDate);
}

// Forwarded, not awaited here: the tasks never touch this object.
QCoro::Task<QMap<QString, QList<FollowUpItem>>> StoreDashboardHomeSource::groupedFollowUps()
{
    return _deps.followUps.getGroupedFollowUps();
}

QCoro::Task<int> StoreDashboardHomeSource::followUpsTodayCount() { return _deps.followUps.getTodayCount(); }

} // namespace orvanta
