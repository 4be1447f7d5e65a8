#pragma once
// A wait that doubles after each failure in a row, from `first` up to `max`; a success ends
// it. Times are milliseconds of a monotonic clock the caller reads, so the rule can be
// checked without waiting.

#include <QtGlobal>

#include <algorithm>
#include <chrono>

namespace orvanta {

class Backoff
{
public:
    Backoff(std::chrono::milliseconds first, std::chrono::milliseconds max) : _first(first), _max(max) {}

    // Whether an attempt may be made at `nowMs`: no failure yet, or its wait is over.
    bool allowsAt(qint64 nowMs) const { return _failures == 0 || nowMs >= _nextMs; }
    // A failure at `nowMs`: the next attempt waits the current wait, which then doubles.
    void failedAt(qint64 nowMs)
    {
        _wait = _failures == 0 ? _first : std::min(_wait * 2, _max);
        ++_failures;
        _nextMs = nowMs + _wait.count();
    }
    void succeeded()
    {
        _failures = 0;
        _wait = std::chrono::milliseconds(0);
    }

    int failures() const { return _failures; }
    // The wait after the latest failure; zero without one.
    std::chrono::milliseconds wait() const { return _wait; }

private:
    std::chrono::milliseconds _first;
    std::chrono::milliseconds _max;
    std::chrono::milliseconds _wait{0};
    int _failures = 0;
    qint64 _nextMs = 0;
};

} // namespace orvanta
