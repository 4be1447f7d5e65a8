#include "services/sync/one_at_a_time.h"

namespace orvanta {

QCoro::Task<void> OneAtATime::enter()
{
    // Waiters are resumed one by one inside complete(): the first takes the turn again, the
    // others find it taken and wait for that one.
    while (_held && !_held->isCompleted()) {
        const hoardex::Completion running = *_held;
        co_await running.done();
    }
    _held = hoardex::Completion();
}

void OneAtATime::leave()
{
    if (!_held)
        return;
    hoardex::Completion finished = *_held;
    _held.reset();
    finished.complete();
}

} // namespace orvanta
