#pragma once
// A restartable one-shot delay, behind an interface so that tests drive it by hand instead of
// waiting. QtRefreshTimer is the real one (a single-shot QTimer it owns).

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace orvanta {

class RefreshTimer
{
public:
    virtual ~RefreshTimer() = default;
    // Cancels a pending delay and starts a new one; `fire` runs once when it ends.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
    virtual bool isPending() const = 0;
};

class QtRefreshTimer final : public RefreshTimer
{
public:
    QtRefreshTimer();
    ~QtRefreshTimer() override;
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void cancel() override;
    bool isPending() const override;

private:
    std::unique_ptr<QTimer> _timer;
    std::function<void()> _fire;
};

} // namespace orvanta
