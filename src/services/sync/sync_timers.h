#pragma once
// The background sync's clocks: the upload check every `uploadCheck`, and the one idle sync,
// armed `idleFirst` after a start and again every `idlePeriod`. They only call back; what a
// tick does is the owner's. Never two timers of a kind. Event loop thread only.

#include <QObject>

#include <chrono>
#include <functional>

class QTimer;

namespace orvanta {

class SyncTimers : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        std::chrono::milliseconds uploadCheck = std::chrono::seconds(30);
        std::chrono::milliseconds idleFirst = std::chrono::seconds(60);
        std::chrono::milliseconds idlePeriod = std::chrono::seconds(600);
        std::function<void()> onUploadCheck;
        std::function<void()> onIdleSync;
    };

    explicit SyncTimers(Deps deps, QObject *parent = nullptr);

    // (Re)starts the upload check, the first idle sync and the idle period.
    void start();
    // (Re)arms the one idle sync after `delay`.
    void scheduleIdleSync(std::chrono::milliseconds delay);
    void stop();
    // Whether the upload check runs.
    bool isRunning() const;

private:
    Deps _deps;
    QTimer *_uploadCheck = nullptr;
    QTimer *_idle = nullptr;
    QTimer *_idlePeriod = nullptr;
};

} // namespace orvanta
