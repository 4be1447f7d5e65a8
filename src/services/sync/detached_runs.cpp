#include "services/sync/detached_runs.h"

#include <QDebug>

#include <exception>

namespace orvanta {

namespace {

QCoro::Task<void> counted(QCoro::Task<void> task, std::shared_ptr<int> count)
{
    ++*count;
    try {
        co_await task;
    } catch (const std::exception &e) {
        qWarning().noquote() << "DetachedRuns.start: a run failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << "DetachedRuns.start: a run failed";
    }
    --*count;
}

} // namespace

void DetachedRuns::start(QCoro::Task<void> task)
{
    // Dropping a started task is safe: it runs on and frees itself.
    auto run = counted(std::move(task), _count);
}

} // namespace orvanta
