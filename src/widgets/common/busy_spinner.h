#pragma once
// A small indeterminate progress circle: a quarter arc that turns while the widget is shown.

#include <QColor>
#include <QWidget>

class QTimer;

namespace orvanta {

class BusySpinner : public QWidget
{
    Q_OBJECT
public:
    BusySpinner(double size, double stroke, const QColor &color, QWidget *parent = nullptr);

    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    double _stroke;
    QColor _color;
    int _angle = 0;
    QTimer *_timer;
};

} // namespace orvanta
