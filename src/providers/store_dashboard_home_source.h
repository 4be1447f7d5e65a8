#pragma once
// The home page's records as the signed-in doctor's local stores hold them: the patient,
// prescription and appointment stores, the follow-up query and the stores' clock.

#include "providers/dashboard_home_source.h"

#include <functional>

namespace orvanta {

class AppointmentDatabaseService;
class FollowUpQueryService;
class PatientDatabaseService;
class PrescriptionDatabaseService;

class StoreDashboardHomeSource final : public DashboardHomeSource
{
public:
    struct Deps
    {
        // The stores outlive the source.
        const PatientDatabaseService &patients;
        const PrescriptionDatabaseService &prescriptions;
        const AppointmentDatabaseService &appointments;
        FollowUpQueryService &followUps;
        // The stores' clock.
        std::function<QDateTime()> clock;
    };

    explicit StoreDashboardHomeSource(Deps deps);

    QDateTime now() const override;
    bool patientStoreOpen() const override;
    QList<std::shared_ptr<SavedPatient>> allPatients() const override;
    QList<std::shared_ptr<SavedPrescription>> allPrescriptions() const override;
    int todaysPrescriptionCount() const override;
    int weeklyPrescriptionCount() const override;
    QList<Appointment> appointmentsOn(const QDate &day) const override;
    std::optional<QDate> appointmentDay(const Appointment &appointment) const override;
    QCoro::Task<QMap<QString, QList<FollowUpItem>>> groupedFollowUps() override;
    QCoro::Task<int> followUpsTodayCount() override;

private:
    Deps _deps;
};

} // namespace orvanta
