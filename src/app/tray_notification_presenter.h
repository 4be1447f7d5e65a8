#pragma once
// Shows notifications as balloon messages of a tray icon. Without a system tray (headless,
// some desktops) it shows nothing and says so, and the scheduler only logs.

#include "services/notifications/local_notification_scheduler.h"

#include <QPointer>

class QSystemTrayIcon;

namespace orvanta {

class TrayNotificationPresenter final : public NotificationPresenter
{
public:
    TrayNotificationPresenter();
    ~TrayNotificationPresenter() override;
    bool isAvailable() const;
    bool show(const LocalNotification &notification) override;

private:
    QPointer<QSystemTrayIcon> _tray;
};

} // namespace orvanta
