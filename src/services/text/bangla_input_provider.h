#pragma once
// The application-wide Bangla phonetic typing switch. Starts in English mode on every start
// (never stored); only toggleMode changes it. Event loop thread only.

#include <QObject>

namespace orvanta {

class BanglaInputProvider : public QObject
{
    Q_OBJECT
public:
    // The program's switch, for callers that have none passed to them yet.
    static BanglaInputProvider &instance();
    explicit BanglaInputProvider(QObject *parent = nullptr) : QObject(parent) {}

    bool isBanglaMode() const { return _isBanglaMode; }
    // Inverts the mode and emits changed().
    void toggleMode();

    // Test hook: back to English mode without notifying.
    void resetForTesting() { _isBanglaMode = false; }

Q_SIGNALS:
    void changed();

private:
    bool _isBanglaMode = false;
};

} // namespace orvanta
