#pragma once
// The doctor's AI credit balance while a prescription workspace is open: asked when it starts,
// every 30 s while the program is in the foreground, and at once when it returns there. A new
// balance goes to the toolbar (Deps::updateCredits); a failed answer changes nothing. Event loop
// only; an answer that arrives after this object is gone is dropped.

#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace orvanta {

class OrvantaAiService;

class WorkspaceAiCredits : public QObject
{
    Q_OBJECT
public:
    struct Deps
    {
        // Null: the balance is never asked.
        OrvantaAiService *ai = nullptr;
        // GlobalAppBarController::updateCredits; may be empty.
        std::function<void(std::optional<int>)> updateCredits;
        std::chrono::milliseconds interval = std::chrono::seconds(30);
    };

    explicit WorkspaceAiCredits(Deps deps, QObject *parent = nullptr);

    // Asks now and starts the periodic refresh.
    void start();
    // The application's life cycle: a return to the foreground asks at once; in the background
    // the timer's ticks ask nothing.
    void setForeground(bool resumed);
    QCoro::Task<void> refresh();

    std::optional<int> credits() const { return _credits; }

Q_SIGNALS:
    void creditsChanged(std::optional<int> credits);

private:
    void _refreshLogged();

    Deps _deps;
    QTimer *_timer;
    bool _foreground = true;
    std::optional<int> _credits;
};

} // namespace orvanta
