#include "app/tray_notification_presenter.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace orvanta {

TrayNotificationPresenter::TrayNotificationPresenter()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    _tray = new QSystemTrayIcon(QApplication::windowIcon(), qApp);
    _tray->setToolTip(QStringLiteral("Orvanta RX"));
    _tray->show();
}

TrayNotificationPresenter::~TrayNotificationPresenter()
{
    if (_tray)
        _tray->deleteLater();
}

bool TrayNotificationPresenter::isAvailable() const { return _tray && QSystemTrayIcon::supportsMessages(); }

bool TrayNotificationPresenter::show(const LocalNotification &notification)
{
    if (!isAvailable())
        return false;
    _tray->showMessage(notification.title, notification.body, QSystemTrayIcon::Information);
    return true;
}

} // namespace orvanta
