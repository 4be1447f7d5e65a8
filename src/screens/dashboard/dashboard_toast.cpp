#include "screens/dashboard/dashboard_toast.h"

#include "widgets/common/chrome_colors.h"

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
    _color = color;
    _icon = icon;
    draw();
    show();
    raise();
    _timer.start(durationMs);
}

void DashboardToast::setUiScale(double scale)
{
    _scale = scale;
    if (!_message.isEmpty())
        draw();
}

void DashboardToast::draw()
{
    const auto px = [this](double v) { return scaledPx(v, _scale); };
    setText(QStringLiteral("<span style=\"font-family:'Material Icons'; font-size:%1px;\">%2</span>"
                           "&nbsp;&nbsp;<span style=\"font-size:%3px;\">%4</span>")
                .arg(QString::number(px(18)), _icon, QString::number(px(14)), _message.toHtmlEscaped()));
    setStyleSheet(QStringLiteral("QLabel#dashboardToast { background: %1; color: white; border-radius: %2px; "
                                 "padding: %3px %4px; }")
                      .arg(_color.name())
                      .arg(px(6))
                      .arg(px(10))
                      .arg(px(16)));
    adjustSize();
    place();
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
    move((host->width() - width()) / 2, host->height() - height() - scaledPx(24, _scale));
}

} // namespace orvanta
