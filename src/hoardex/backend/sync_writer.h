#pragma once
// The one thread that writes and syncs a box file's appends, so the event loop never waits
// for the disk. A job runs on that thread; its completion is posted back to the thread that
// made the writer, as one queued call. That is the least a durable write off the event loop
// can cost: one wake of this thread, one wake of the event loop.
//
// Made, used and destroyed on the event loop's thread. The destructor waits for the job in
// hand, drops the ones not started, and never delivers a completion after it returns.

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace hoardex {

class SyncWriter
{
public:
    SyncWriter();
    ~SyncWriter();
    SyncWriter(const SyncWriter &) = delete;
    SyncWriter &operator=(const SyncWriter &) = delete;

    // Runs `work` on the writer thread, then `done` on this thread's event loop.
    void submit(std::function<void()> work, std::function<void()> done);

private:
    void run();

    QObject _context;  // lives on the event loop; completions are delivered to it
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> _jobs;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace hoardex
