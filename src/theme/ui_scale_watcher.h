#pragma once
// Keeps the one scale the window is drawn at: the doctor's zoom times the fit factor of the
// window's size (AdaptiveDisplayScale::uiScale). It follows the zoom holder and the window's
// resizes and announces each change; the main window lays its content out at
// size / scale() and draws it scaled back to fill itself.

#include <QObject>
#include <QPointer>

class QWidget;

namespace orvanta {

class ZoomProvider;

class UiScaleWatcher : public QObject
{
    Q_OBJECT
public:
    UiScaleWatcher(QWidget *window, ZoomProvider *zoom, QObject *parent = nullptr);

    double scale() const { return _scale; }

Q_SIGNALS:
    void scaleChanged(double scale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recompute();

    QPointer<QWidget> _window;
    QPointer<ZoomProvider> _zoom;
    double _scale = 1.0;
};

} // namespace orvanta
