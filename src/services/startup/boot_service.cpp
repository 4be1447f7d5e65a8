#include "services/startup/boot_service.h"

#include "utils/error_text.h"

#include <QCoro/QCoroTimer>
#include <QDebug>

#include <chrono>

namespace orvanta {

namespace {

// Lets the event loop paint a frame.
QCoro::Task<void> yieldOnce()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// Runs an action, turning a failure (thrown at once or later) into a value.
struct Outcome
{
    std::exception_ptr error;
};

QCoro::Task<Outcome> capture(BootAction action)
{
    Outcome out;
    try {
        co_await action();
    } catch (...) {
        out.error = std::current_exception();
    }
    co_return out;
}

QCoro::Task<void> runPrefetch(BootAction action, std::shared_ptr<BootPrefetch::State> state);

} // namespace

QCoro::Task<void> BootPrefetch::settle() const
{
    auto state = _state;
    co_await state->settled.done();
    if (state->error)
        std::rethrow_exception(state->error);
}

bool BootPrefetch::isSettled() const { return _state->settled.isCompleted(); }

namespace {
QCoro::Task<void> runPrefetch(BootAction action, std::shared_ptr<BootPrefetch::State> state)
{
    // Tasks are made in their own statements: g++ 12 destroys temporaries inside a co_await
    // expression twice.
    auto capturing = capture(std::move(action));
    state->error = (co_await capturing).error;
    state->settled.complete();
}
} // namespace

void BootService::setStatus(const QString &status)
{
    if (_status == status)
        return;
    _status = status;
    Q_EMIT statusChanged(_status);
}

void BootService::logStepFailure(const QString &label, const QString &error)
{
    qWarning().noquote() << QStringLiteral("BootService: step \"") + label + QStringLiteral("\" failed — continuing: ")
                                + error;
}

QCoro::Task<void> BootService::start(Sequence sequence)
{
    if (_started) {
        co_await _done.done();
        co_return;
    }
    _started = true;
    // This object outlives the sequence (see the header).
    const BootAction whole = [this, sequence]() { return sequence(*this); };
    auto capturing = capture(whole);
    const std::exception_ptr error = (co_await capturing).error;
    if (error)
        qWarning().noquote() << "BootService: unexpected boot failure: " + errorText(error);
    setStatus(QString());
    qInfo() << "BootService: boot sequence finished";
    if (!_done.isCompleted()) {
        _done.complete();
        Q_EMIT finished();
    }
}

QCoro::Task<void> BootService::step(QString label, BootAction action)
{
    setStatus(label);
    auto capturing = capture(std::move(action));
    const std::exception_ptr error = (co_await capturing).error;
    if (error)
        logStepFailure(label, errorText(error));
    co_await yieldOnce();
}

QCoro::Task<void> BootService::parallel(QList<QPair<QString, BootAction>> actions)
{
    if (actions.isEmpty())
        co_return;
    setStatus(actions.first().first);
    // Tasks start running when made, so all of them are under way before the first await.
    std::vector<QCoro::Task<Outcome>> running;
    running.reserve(size_t(actions.size()));
    for (const auto &[label, action] : actions)
        running.push_back(capture(action));
    for (size_t i = 0; i < running.size(); ++i) {
        const std::exception_ptr error = (co_await std::move(running[i])).error;
        if (error)
            logStepFailure(actions.at(qsizetype(i)).first, errorText(error));
    }
    co_await yieldOnce();
}

BootPrefetch BootService::prefetch(BootAction action)
{
    BootPrefetch prefetch;
    // Detached on purpose: the state it fills is what settle() waits on.
    runPrefetch(std::move(action), prefetch._state);
    return prefetch;
}

} // namespace orvanta
