#include "hoardex/backend/sync_writer.h"

#include <QMetaObject>

namespace hoardex {

SyncWriter::SyncWriter() : _thread([this] { run(); }) {}

SyncWriter::~SyncWriter()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_one();
    _thread.join();
    // Completions already posted die with _context: Qt drops queued calls to a deleted object.
}

void SyncWriter::submit(std::function<void()> work, std::function<void()> done)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.emplace_back(std::move(work), std::move(done));
    }
    _wake.notify_one();
}

void SyncWriter::run()
{
    for (;;) {
        std::pair<std::function<void()>, std::function<void()>> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping)
                return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job.first();
        QMetaObject::invokeMethod(&_context, std::move(job.second), Qt::QueuedConnection);
    }
}

} // namespace hoardex
