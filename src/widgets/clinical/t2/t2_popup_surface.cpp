#include "widgets/clinical/t2/t2_popup_surface.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvanta {

namespace {
// Drawn above the content and blind to the pointer; its stroke also hides the hard edge of
// the content's clip mask.
class SurfaceBorder : public QWidget
{
public:
    SurfaceBorder(double radius, QWidget *parent) : QWidget(parent), _radius(radius)
    {
        setObjectName(QStringLiteral("t2PopupSurfaceBorder"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double half = T2PopupSurface::kBorderWidth / 2;
        p.setPen(QPen(QColor(0xFFCBD5E1), T2PopupSurface::kBorderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), _radius, _radius);
    }

private:
    double _radius;
};
} // namespace

T2PopupSurface::T2PopupSurface(QWidget *child, double radius, QWidget *parent)
    : QWidget(parent), _child(child), _radius(radius)
{
    setObjectName(QStringLiteral("t2PopupSurface"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (_child)
        column->addWidget(_child);
    _border = new SurfaceBorder(radius, this);
    _border->raise();
}

void T2PopupSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _border->setGeometry(rect());
    _border->raise();
    if (_child) {
        // The child fills the surface; its own size may lag until the layout runs.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), _radius, _radius);
        _child->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
}

} // namespace orvanta
