#pragma once
// A one-shot completion signal that coroutines can await, possibly many at once.
// Waiters are resumed in the order they started waiting, synchronously inside complete().
// Copies share one state.

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace hoardex {

class Completion
{
    struct State
    {
        bool done = false;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    Completion() : _s(std::make_shared<State>()) {}
    static Completion completed()
    {
        Completion c;
        c._s->done = true;
        return c;
    }

    bool isCompleted() const { return _s->done; }

    // Completes once; later calls are ignored.
    void complete(std::exception_ptr error = nullptr)
    {
        if (_s->done)
            return;
        _s->done = true;
        _s->error = error;
        auto waiters = std::move(_s->waiters);
        auto keepAlive = _s;
        for (auto h : waiters)
            h.resume();
    }

    struct Awaiter
    {
        std::shared_ptr<State> s;
        bool rethrow;
        bool await_ready() const noexcept { return s->done; }
        void await_suspend(std::coroutine_handle<> h) { s->waiters.push_back(h); }
        void await_resume() const
        {
            if (rethrow && s->error)
                std::rethrow_exception(s->error);
        }
    };
    // Awaiting rethrows the error the signal was completed with.
    Awaiter operator co_await() const { return Awaiter{_s, true}; }
    // Waits for completion only, ignoring any error.
    Awaiter done() const { return Awaiter{_s, false}; }

private:
    std::shared_ptr<State> _s;
};

} // namespace hoardex
