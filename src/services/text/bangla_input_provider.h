#pragma once
// The application-wide Bangla phonetic typing switch. Starts in English mode on every start
// (never stored); only toggleMode changes it. Event loop thread only.

#include <QObject>

namespace orvanta {

class BanglaInputProvider : public QObject
{
    Q_OBJECT
public:
    explicit BanglaInputProvider(QObject *parent = nullptr) : QObject(parent) {}

    bool isBanglaMode() const { return _isBanglaMode; }
    // Inverts the mode and emits changed().
    void toggleMode();

Q_SIGNALS:
    void changed();

private:
    bool _isBanglaMode = false;
};

} // namespace orvanta
