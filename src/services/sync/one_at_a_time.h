#pragma once
// A turn that async work takes one after another: a second taker waits until the holder
// leaves. Turns are handed on in the order the waiters resume. Event loop thread only.

#include "hoardex/util/completion.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orvanta {

class OneAtATime
{
public:
    // Leaves the turn when it goes out of scope, whichever way.
    class Turn
    {
    public:
        explicit Turn(OneAtATime &gate) : _gate(gate) {}
        ~Turn() { _gate.leave(); }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

    private:
        OneAtATime &_gate;
    };

    // Waits until nobody holds the turn, then holds it.
    QCoro::Task<void> enter();
    // Hands the turn on (no-op when nobody holds it).
    void leave();

private:
    std::optional<hoardex::Completion> _held;
};

} // namespace orvanta
