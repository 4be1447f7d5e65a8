#pragma once
// Local reminders of a patient's follow-up visit. How and when the notification is shown lives
// behind this interface.

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

namespace orvanta {

class FollowUpReminderScheduler
{
public:
    virtual ~FollowUpReminderScheduler() = default;
    // Schedules a reminder for `date`; nothing for an empty patient id. Errors are logged by
    // the scheduler, not thrown.
    virtual QCoro::Task<void> scheduleForPatient(QDateTime date, QString patientId, QString patientName) = 0;
};

} // namespace orvanta
