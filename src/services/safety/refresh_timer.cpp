#include "services/safety/refresh_timer.h"

#include <QTimer>

namespace orvanta {

QtRefreshTimer::QtRefreshTimer() : _timer(std::make_unique<QTimer>())
{
    _timer->setSingleShot(true);
    QObject::connect(_timer.get(), &QTimer::timeout, _timer.get(), [this] {
        // Taken out first: the callback may start the timer again.
        auto fire = std::move(_fire);
        _fire = nullptr;
        if (fire)
            fire();
    });
}

QtRefreshTimer::~QtRefreshTimer() = default;

void QtRefreshTimer::start(std::chrono::milliseconds delay, std::function<void()> fire)
{
    _fire = std::move(fire);
    _timer->start(delay);
}

void QtRefreshTimer::cancel()
{
    _timer->stop();
    _fire = nullptr;
}

bool QtRefreshTimer::isPending() const { return _timer->isActive(); }

} // namespace orvanta
