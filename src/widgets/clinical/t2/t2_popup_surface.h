#pragma once
// The framed surface of a template-2 picker: the picker's content clipped to a rounded
// rectangle, with a 1.85 px slate border drawn over the content so the content never covers
// it. The counterpart of the classic picker card; it sits inside the same pointer bubble when
// the picker floats.

#include <QWidget>

namespace orvanta {

class T2PopupSurface : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kBorderWidth = 1.85;

    // Takes ownership of `child`.
    explicit T2PopupSurface(QWidget *child, double radius = 10, QWidget *parent = nullptr);

    QWidget *child() const { return _child; }
    QWidget *border() const { return _border; }
    double radius() const { return _radius; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_child;
    QWidget *_border;
    double _radius;
};

} // namespace orvanta
