#include "widgets/common/busy_spinner.h"

#include <QPainter>
#include <QTimer>

namespace orvanta {

BusySpinner::BusySpinner(double size, double stroke, const QColor &color, QWidget *parent)
    : QWidget(parent), _stroke(stroke), _color(color), _timer(new QTimer(this))
{
    setFixedSize(qRound(size), qRound(size));
    setAttribute(Qt::WA_TranslucentBackground);
    _timer->setInterval(40);
    connect(_timer, &QTimer::timeout, this, [this] {
        _angle = (_angle + 12) % 360;
        update();
    });
}

void BusySpinner::setColor(const QColor &color)
{
    _color = color;
    update();
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(_color, _stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double inset = _stroke / 2 + 0.5;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.drawArc(r, -_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent *)
{
    _timer->start();
}

void BusySpinner::hideEvent(QHideEvent *)
{
    _timer->stop();
}

} // namespace orvanta
