#pragma once
// The three-button zoom control in a picker's header: "−", the percentage (resets to 100 %)
// and "+", in 0.05 steps within 0.75..1.25. The control shows the zoom it is given and asks
// for a new one through zoomRequested(); the picker's PickerZoom keeps and stores the value.
// Buttons are named prefix + "out", "percent" and "in".

#include <QWidget>

class QToolButton;

namespace orvanta {

class ClinicalOverlayZoomControl : public QWidget
{
    Q_OBJECT
public:
    ClinicalOverlayZoomControl(const QString &keyPrefix, double zoom, QWidget *parent = nullptr);

    double zoom() const { return _zoom; }
    void setZoom(double zoom);

    QToolButton *zoomOutButton() const { return _out; }
    QToolButton *percentButton() const { return _percent; }
    QToolButton *zoomInButton() const { return _in; }

Q_SIGNALS:
    void zoomRequested(double zoom); // already clamped and rounded

private:
    void request(double zoom);
    void refresh();

    double _zoom;
    QToolButton *_out;
    QToolButton *_percent;
    QToolButton *_in;
};

} // namespace orvanta
