#include "hoardex/box/change_notifier.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace hoardex {

void ChangeNotifier::publish(BoxEvent event)
{
    if (_closed || _listeners.empty() || !QCoreApplication::instance())
        return;
    // Listeners present now receive the event asynchronously.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [listeners = _listeners, event = std::move(event)] {
            for (const auto &l : listeners)
                l(event);
        },
        Qt::QueuedConnection);
}

} // namespace hoardex
