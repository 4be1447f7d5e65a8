#pragma once
// Notifications shown by the operating system: a presenter that shows one at once, and a
// scheduler of our own that shows one at a given instant while the program runs.
//
// Scheduling under an id that is already pending replaces it. Long waits are cut into steps of
// at most a day, so far dates (beyond a QTimer's range) and clock changes are handled.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace orvanta {

struct LocalNotification
{
    int id = 0;
    QString title;
    QString body;
    QString channel;
};

class NotificationPresenter
{
public:
    virtual ~NotificationPresenter() = default;
    // False when the platform has nowhere to show it (no tray, headless); the caller only logs.
    virtual bool show(const LocalNotification &notification) = 0;
};

class LocalNotificationScheduler : public QObject
{
    Q_OBJECT
public:
    explicit LocalNotificationScheduler(QObject *parent = nullptr);
    ~LocalNotificationScheduler() override;

    void setPresenter(std::shared_ptr<NotificationPresenter> presenter);
    NotificationPresenter *presenter() const { return _presenter.get(); }

    void showNow(const LocalNotification &notification);
    void schedule(const LocalNotification &notification, const QDateTime &at);
    void cancel(int id);

    QList<int> pendingIds() const;
    std::optional<QDateTime> pendingTime(int id) const;

Q_SIGNALS:
    void shown(const orvanta::LocalNotification &notification);

private:
    struct Pending
    {
        LocalNotification notification;
        QDateTime at;
        QTimer *timer = nullptr;
    };
    void arm(int id);
    void fire(int id);

    std::shared_ptr<NotificationPresenter> _presenter;
    QHash<int, Pending> _pending;
};

} // namespace orvanta
