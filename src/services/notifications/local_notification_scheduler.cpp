#include "services/notifications/local_notification_scheduler.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace {
constexpr qint64 kMaxStepMs = 24LL * 60 * 60 * 1000;
}

LocalNotificationScheduler::LocalNotificationScheduler(QObject *parent) : QObject(parent) {}

LocalNotificationScheduler::~LocalNotificationScheduler() = default;

void LocalNotificationScheduler::setPresenter(std::shared_ptr<NotificationPresenter> presenter)
{
    _presenter = std::move(presenter);
}

void LocalNotificationScheduler::showNow(const LocalNotification &notification)
{
    const bool shown = _presenter && _presenter->show(notification);
    if (!shown)
        qInfo().noquote() << QStringLiteral("LocalNotificationScheduler.showNow: no notification area for %1 (%2)")
                                 .arg(notification.id)
                                 .arg(notification.channel);
    Q_EMIT this->shown(notification);
}

void LocalNotificationScheduler::schedule(const LocalNotification &notification, const QDateTime &at)
{
    cancel(notification.id);
    Pending p{notification, at, new QTimer(this)};
    p.timer->setSingleShot(true);
    const int id = notification.id;
    connect(p.timer, &QTimer::timeout, this, [this, id]() { fire(id); });
    _pending.insert(id, p);
    arm(id);
}

void LocalNotificationScheduler::arm(int id)
{
    Pending &p = _pending[id];
    const qint64 wait = std::clamp<qint64>(QDateTime::currentDateTime().msecsTo(p.at), 0, kMaxStepMs);
    p.timer->start(int(wait));
}

void LocalNotificationScheduler::fire(int id)
{
    const auto it = _pending.find(id);
    if (it == _pending.end())
        return;
    if (QDateTime::currentDateTime() < it->at) {
        arm(id);
        return;
    }
    const LocalNotification notification = it->notification;
    it->timer->deleteLater();
    _pending.erase(it);
    showNow(notification);
}

void LocalNotificationScheduler::cancel(int id)
{
    const auto it = _pending.find(id);
    if (it == _pending.end())
        return;
    it->timer->stop();
    it->timer->deleteLater();
    _pending.erase(it);
}

QList<int> LocalNotificationScheduler::pendingIds() const { return _pending.keys(); }

std::optional<QDateTime> LocalNotificationScheduler::pendingTime(int id) const
{
    const auto it = _pending.constFind(id);
    if (it == _pending.constEnd())
        return std::nullopt;
    return it->at;
}

} // namespace orvanta
