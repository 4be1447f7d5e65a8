#pragma once
// The start-up step runner: every step has a label that the splash screen shows, a failing step
// is logged and skipped, independent steps can run together, slow loads can start early and be
// collected later, and `done` completes exactly once when the sequence has ended, however it
// ended.
//
// The composition root owns the program's one; it outlives the sequence it runs. Everything
// runs on the event loop thread.

#ifndef Q_MOC_RUN
#include "hoardex/util/completion.h"
#endif

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace orvanta {

using BootAction = std::function<QCoro::Task<void>()>;

// A task started early. Its failure is kept, not reported, until settle() rethrows it; settle()
// is meant as the action of a step, which logs it under the step's label.
class BootPrefetch
{
public:
    QCoro::Task<void> settle() const;
    bool isSettled() const;

    struct State
    {
        hoardex::Completion settled;
        std::exception_ptr error;
    };
private:
    friend class BootService;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

class BootService : public QObject
{
    Q_OBJECT
public:
    using Sequence = std::function<QCoro::Task<void>(BootService &)>;

    explicit BootService(QObject *parent = nullptr) : QObject(parent) {}

    // The label of the running step; empty when none runs.
    QString status() const { return _status; }
    bool isStarted() const { return _started; }
    bool isDone() const { return _done.isCompleted(); }
    // Awaitable; completes once, never with an error.
    hoardex::Completion done() const { return _done; }

    // The first call runs the sequence, then clears the status and completes `done`; a failure
    // escaping the sequence is logged ("unexpected boot failure"). Later calls only wait for
    // `done`.
    QCoro::Task<void> start(Sequence sequence);
    // Shows the label, runs the action, logs a failure and carries on; yields to the event loop
    // afterwards so the new status can be painted. Never throws.
    QCoro::Task<void> step(QString label, BootAction action);
    // Runs the actions together; the status shows the first label. Each failure is logged
    // under its own label. Never throws.
    QCoro::Task<void> parallel(QList<QPair<QString, BootAction>> actions);
    // Calls the action now.
    BootPrefetch prefetch(BootAction action);

Q_SIGNALS:
    void statusChanged(const QString &status);
    void finished();

private:
    void setStatus(const QString &status);
    static void logStepFailure(const QString &label, const QString &error);

    QString _status;
    bool _started = false;
    hoardex::Completion _done;
};

} // namespace orvanta
