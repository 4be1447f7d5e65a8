#pragma once
// Tells a control that the theme switched between light and dark: it watches the palette
// changes that reach the widget and, once they have reached every widget (on the next turn of
// the event loop), calls back when the brightness of the widget's window differs from the last
// one seen. Controls that build style sheets from the theme's colours restyle there.

#include "theme/app_tokens.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace orvanta {

class BrightnessWatcher : public QObject
{
    Q_OBJECT
public:
    // Owned by `widget`; `onChange` runs with the widget alive.
    BrightnessWatcher(QWidget *widget, std::function<void()> onChange);

    Brightness brightness() const { return _seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();

    QPointer<QWidget> _widget;
    Brightness _seen;
    QTimer _later;
    std::function<void()> _onChange;
};

} // namespace orvanta
