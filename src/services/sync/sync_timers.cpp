#include "services/sync/sync_timers.h"

#include <QTimer>

namespace orvanta {

SyncTimers::SyncTimers(Deps deps, QObject *parent) : QObject(parent), _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.onUploadCheck && _deps.onIdleSync, "SyncTimers", "both callbacks are required");
}

void SyncTimers::start()
{
    if (!_uploadCheck) {
        _uploadCheck = new QTimer(this);
        connect(_uploadCheck, &QTimer::timeout, this, [this] { _deps.onUploadCheck(); });
    }
    _uploadCheck->start(_deps.uploadCheck);

    scheduleIdleSync(_deps.idleFirst);

    if (!_idlePeriod) {
        _idlePeriod = new QTimer(this);
        connect(_idlePeriod, &QTimer::timeout, this, [this] { scheduleIdleSync(std::chrono::milliseconds(0)); });
    }
    _idlePeriod->start(_deps.idlePeriod);
}

void SyncTimers::scheduleIdleSync(std::chrono::milliseconds delay)
{
    if (!_idle) {
        _idle = new QTimer(this);
        _idle->setSingleShot(true);
        connect(_idle, &QTimer::timeout, this, [this] { _deps.onIdleSync(); });
    }
    _idle->start(delay);
}

void SyncTimers::stop()
{
    for (QTimer *timer : {_uploadCheck, _idle, _idlePeriod})
        if (timer)
            timer->stop();
}

bool SyncTimers::isRunning() const { return _uploadCheck && _uploadCheck->isActive(); }

} // namespace orvanta
