#include "services/notifications/notification_service.h"

#include <QDebug>
#include <QHash>
#include <QTimeZone>

namespace orvanta {

namespace {

const QString kFollowUpTitle = QStringLiteral("ফলো-আপ রিমাইন্ডার / Follow-Up Reminder");
const QString kTodayTitle = QStringLiteral("আজকের ফলো-আপ / Today's Follow-Ups");

} // namespace

NotificationService::NotificationService() : NotificationService(Deps{}) {}

NotificationService::NotificationService(Deps deps) : _deps(std::move(deps)) {}

void NotificationService::setPresenter(std::shared_ptr<NotificationPresenter> presenter)
{
    scheduler().setPresenter(std::move(presenter));
}

QCoro::Task<void> NotificationService::initialize()
{
    if (_initialized)
        co_return;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        throw std::runtime_error("no local time zone");
    _initialized = true;
}

int NotificationService::reminderId(const QString &key)
{
    return int(qHash(key, 0) & 0x7fffffff);
}

QDateTime NotificationService::reminderTime(const QDateTime &followUpDate)
{
    const QDate day = followUpDate.toLocalTime().addSecs(-24 * 60 * 60).date();
    return QDateTime(day, QTime(8, 0), QTimeZone::systemTimeZone());
}

QCoro::Task<void> NotificationService::scheduleFollowUpReminder(QDateTime followUpDate, QString key, QString patientName)
{
    const QDateTime at = reminderTime(followUpDate);
    if (at <= (_deps.clock ? _deps.clock() : QDateTime::currentDateTime())) {
        qInfo().noquote() << QStringLiteral(
                                 "NotificationService.scheduleFollowUpReminder: reminder %1 is past; skipped")
                                 .arg(reminderId(key));
        co_return;
    }
    scheduler().schedule({reminderId(key), kFollowUpTitle, patientName + QStringLiteral(" — follow-up tomorrow"),
                          QStringLiteral("follow_up")},
                         at);
    qInfo().noquote() << QStringLiteral("NotificationService.scheduleFollowUpReminder: reminder %1 scheduled for %2")
                             .arg(reminderId(key))
                             .arg(at.toString(Qt::ISODate));
}

QString NotificationService::followUpSummary(const QStringList &patientNames)
{
    const qsizetype n = patientNames.size();
    const QString names = patientNames.mid(0, 2).join(QStringLiteral(", "));
    if (n <= 2)
        return QString::number(n) + QStringLiteral(" patient") + (n == 2 ? QStringLiteral("s") : QString())
               + QStringLiteral(" due today: ") + names;
    return QString::number(n) + QStringLiteral(" patients due today: ") + names + QStringLiteral("...");
}

QCoro::Task<void> NotificationService::showFollowUpNotification(QStringList patientNames)
{
    if (patientNames.isEmpty())
        co_return;
    scheduler().showNow({kTodaysFollowUpsId, kTodayTitle, followUpSummary(patientNames), QStringLiteral("follow_up")});
    qInfo().noquote() << QStringLiteral("NotificationService.showFollowUpNotification: %1 follow-up(s) shown")
                             .arg(patientNames.size());
}

QCoro::Task<void> NotificationService::showAiJobReady(QString title, QString body)
{
    if (!_initialized)
        co_return;
    const int c = _aiJobCounter++;
    const int id = kAiJobFirstId + c % kAiJobIdCount;
    scheduler().showNow({id, title, body, QStringLiteral("ai_jobs")});
    qInfo().noquote() << QStringLiteral("NotificationService.showAiJobReady: notification %1 shown").arg(id);
}

} // namespace orvanta
