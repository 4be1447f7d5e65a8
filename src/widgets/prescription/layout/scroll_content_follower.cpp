#include "widgets/prescription/layout/scroll_content_follower.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>

namespace orvanta {

ScrollContentFollower::ScrollContentFollower(QScrollArea *area) : QObject(area), _area(area) {}

void ScrollContentFollower::follow(QScrollArea *area)
{
    if (area && area->widget())
        area->widget()->installEventFilter(new ScrollContentFollower(area));
}

bool ScrollContentFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched == _area->widget())
        QCoreApplication::postEvent(_area, new QEvent(QEvent::LayoutRequest));
    return QObject::eventFilter(watched, event);
}

} // namespace orvanta
