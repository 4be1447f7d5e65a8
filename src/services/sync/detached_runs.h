#pragma once
// Runs started without waiting for them (a timer's tick, a reconnection's sync), counted
// until they end. Their owner is destroyed only once none is under way: a run that wakes
// up after its owner died would use freed memory. Event loop thread only.

#include <QCoro/QCoroTask>

#include <memory>

namespace orvanta {

class DetachedRuns
{
public:
    // Starts `task` and lets it run on; it logs its own failures (one that escapes is
    // logged here and dropped).
    void start(QCoro::Task<void> task);
    // Runs started and not yet ended.
    int underWay() const { return *_count; }

private:
    // Shared with the runs, which outlive a DetachedRuns that is destroyed too early.
    std::shared_ptr<int> _count = std::make_shared<int>(0);
};

} // namespace orvanta
