#pragma once
// The system's notifications: the follow-up reminder the day before a follow-up, today's
// follow-up summary and the notice that a background AI job has finished.
//
// One object per process (the composition root's), over its own scheduler. Everything runs on
// the event loop thread.

#include "services/notifications/local_notification_scheduler.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

namespace orvanta {

class NotificationService
{
public:
    static constexpr int kTodaysFollowUpsId = 1001;
    static constexpr int kAiJobFirstId = 2000;
    static constexpr int kAiJobIdCount = 500;

    struct Deps
    {
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };
    NotificationService();
    explicit NotificationService(Deps deps);
    NotificationService(const NotificationService &) = delete;
    NotificationService &operator=(const NotificationService &) = delete;

    // Checks the time-zone database and the presenter; AI-job notices are dropped until this
    // has succeeded. Throws when the local time zone cannot be found.
    QCoro::Task<void> initialize();
    bool isInitialized() const { return _initialized; }

    // 08:00 local time on the day before the follow-up; skipped with a log line when past.
    // One pending reminder per key.
    QCoro::Task<void> scheduleFollowUpReminder(QDateTime followUpDate, QString key, QString patientName);
    QCoro::Task<void> showFollowUpNotification(QStringList patientNames);
    QCoro::Task<void> showAiJobReady(QString title, QString body);

    static int reminderId(const QString &key);
    static QDateTime reminderTime(const QDateTime &followUpDate);
    static QString followUpSummary(const QStringList &patientNames);

    LocalNotificationScheduler &scheduler() { return _scheduler; }
    // Where notifications are shown; the platform's, installed at start-up.
    void setPresenter(std::shared_ptr<NotificationPresenter> presenter);

private:
    Deps _deps;
    bool _initialized = false;
    int _aiJobCounter = 0;
    LocalNotificationScheduler _scheduler;
};

} // namespace orvanta
