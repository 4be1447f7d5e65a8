#include "screens/dashboard/dashboard_toast.h"

#include <QEvent>

namespace orvanta {

DashboardToast::DashboardToast(QWidget *host) : QLabel(host)
{
    Q_ASSERT_X(host, "DashboardToast", "the message is placed over its host");
    setObjectName(QStringLiteral("dashboardToast"));
    setTextFormat(Qt::RichText);
    hide();
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &QWidget::hide);
    host->installEventFilter(this);
}

void DashboardToast::showMessage(const QString &text, const QColor &color, const QString &icon, int durationMs)
{
    _message = text;
    setText(QStringLiteral("<span style=\"font-family:'Material Icons'; font-size:18px;\">%1</span>"
                           "&nbsp;&nbsp;<span style=\"font-size:14px;\">%2</span>")
                .arg(icon, text.toHtmlEscaped()));
    setStyleSheet(QStringLiteral("QLabel#dashboardToast { background: %1; color: white; border-radius: 6px; "
                                 "padding: 10px 16px; }")
                      .arg(color.name()));
    adjustSize();
    place();
    show();
    raise();
    _timer.start(durationMs);
}

QString DashboardToast::message() const { return isVisible() ? _message : QString(); }

bool DashboardToast::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void DashboardToast::place()
{
    const QWidget *host = parentWidget();
    move((host->width() - width()) / 2, host->height() - height() - 24);
}

} // namespace orvanta
