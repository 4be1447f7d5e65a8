#pragma once
// The system's notifications: the follow-up reminder the day before a follow-up, today's
// follow-up summary and the notice that a background AI job has finished.
//
// Static operations over one process-wide scheduler. Everything runs on the event loop thread.

#include "services/notifications/local_notification_scheduler.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <functional>

namespace orvanta {

class NotificationService
{
public:
    static constexpr int kTodaysFollowUpsId = 1001;
    static constexpr int kAiJobFirstId = 2000;
    static constexpr int kAiJobIdCount = 500;

    // Checks the time-zone database and the presenter; AI-job notices are dropped until this
    // has succeeded. Throws when the local time zone cannot be found.
    static QCoro::Task<void> initialize();
    static bool isInitialized();

    // 08:00 local time on the day before the follow-up; skipped with a log line when past.
    // One pending reminder per key.
    static QCoro::Task<void> scheduleFollowUpReminder(QDateTime followUpDate, QString key, QString patientName);
    static QCoro::Task<void> showFollowUpNotification(QStringList patientNames);
    static QCoro::Task<void> showAiJobReady(QString title, QString body);

    static int reminderId(const QString &key);
    static QDateTime reminderTime(const QDateTime &followUpDate);
    static QString followUpSummary(const QStringList &patientNames);

    static LocalNotificationScheduler &scheduler();
    static void setPresenter(std::shared_ptr<NotificationPresenter> presenter);

    // Test hooks: a clock other than the wall clock, and a fresh state.
    static void setClockForTesting(std::function<QDateTime()> now);
    static void resetForTesting();
};

} // namespace orvanta
