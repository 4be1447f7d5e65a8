#pragma once
// Helpers shared by every test executable.

#include <QCoro/QCoroTask>
#include <QString>
#include <QTemporaryDir>

namespace orvanta::test {

// A fresh folder per test, removed afterwards.
class TempDir
{
public:
    TempDir();
    QString path() const { return _dir.path(); }
    QString file(const QString &name) const { return _dir.filePath(name); }

private:
    QTemporaryDir _dir;
};

// Runs a task to its end on a local event loop and returns its result (rethrows its failure).
template<typename T>
T run(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}

inline void run(QCoro::Task<void> &&task)
{
    QCoro::waitFor(std::move(task));
}

// Lets queued events run (timers of zero, deferred calls).
void processEvents();

} // namespace orvanta::test
