#pragma once
// What the dashboard's home page reads of the signed-in doctor's local records. The page's
// widgets read only through this; they never open a store.
//
// Reads run on the event loop. A read whose store is not open throws (the widgets catch, log
// and show zeros or empty panels), except where said otherwise. The tasks do not need the
// source to outlive them.

#include "models/appointment/appointment.h"
#include "services/clinical/follow_up_query_service.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>

#include <memory>
#include <optional>

namespace orvanta {

class SavedPatient;
class SavedPrescription;

class DashboardHomeSource
{
public:
    virtual ~DashboardHomeSource() = default;

    // The local clock: "today" and "this week" of every figure.
    virtual QDateTime now() const = 0;

    virtual bool patientStoreOpen() const = 0;
    virtual QList<std::shared_ptr<SavedPatient>> allPatients() const = 0;
    // Empty when the prescription store is not open.
    virtual QList<std::shared_ptr<SavedPrescription>> allPrescriptions() const = 0;
    virtual int todaysPrescriptionCount() const = 0;
    virtual int weeklyPrescriptionCount() const = 0;

    // The appointments booked for one local calendar day.
    virtual QList<Appointment> appointmentsOn(const QDate &day) const = 0;
    // The calendar day of an appointment as the appointment store reads its date; none when
    // the date does not parse.
    virtual std::optional<QDate> appointmentDay(const Appointment &appointment) const = 0;

    // Follow-ups filed under exactly "today", "this_week" and "this_month".
    virtual QCoro::Task<QMap<QString, QList<FollowUpItem>>> groupedFollowUps() = 0;
    // The size of the "today" list.
    virtual QCoro::Task<int> followUpsTodayCount() = 0;
};

} // namespace orvanta
