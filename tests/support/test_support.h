#pragma once
// Helpers shared by every test executable.

#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <functional>
#include <optional>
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

namespace detail {
template<typename T>
QCoro::Task<void> drive(QCoro::Task<T> *task, std::optional<T> *out, std::exception_ptr *error, bool *done,
                        QEventLoop *loop)
{
    try {
        out->emplace(co_await *task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

inline QCoro::Task<void> drive(QCoro::Task<void> *task, std::exception_ptr *error, bool *done, QEventLoop *loop)
{
    try {
        co_await *task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}
} // namespace detail

// Runs a task to its end on a local event loop and returns its result; rethrows its failure.
// (QCoro::waitFor hangs on a task that fails, and loses the error.)
template<typename T>
T run(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    detail::drive(&task, &out, &error, &done, &loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*out);
}

inline void run(QCoro::Task<void> &&task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    detail::drive(&task, &error, &done, &loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}

// Lets queued events run (timers of zero, deferred calls).
void processEvents();

// Runs the event loop until `done` holds or `timeoutMs` pass; whether it held.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000);

// A path inside the source tree (data files beside the tests, the assets folder). Tests must
// not use __FILE__ for this: the compiler cache turns it into a path relative to the build.
QString sourcePath(const QString &relative);

} // namespace orvanta::test
