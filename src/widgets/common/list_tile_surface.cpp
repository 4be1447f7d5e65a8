#include "widgets/common/list_tile_surface.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvanta {

ListTileSurface::ListTileSurface(QWidget *child, Options options, QWidget *parent)
    : QWidget(parent), _child(child), _options(std::move(options))
{
    setObjectName(QStringLiteral("listTileSurface"));
    auto *layout = new QVBoxLayout(this);
    // The child sits inside the outline.
    layout->setContentsMargins(_options.margin + QMargins(1, 1, 1, 1));
    layout->setSpacing(0);
    if (_child) {
        layout->addWidget(_child);
        _child->installEventFilter(this);
    }
    if (!_options.boxShadow.isEmpty())
        applyShadow(this, _options.boxShadow);
}

QRect ListTileSurface::surfaceRect() const
{
    return rect().marginsRemoved(_options.margin);
}

void ListTileSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(surfaceRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(_options.borderColor, 1));
    p.setBrush(_options.color);
    p.drawRoundedRect(r, _options.borderRadius, _options.borderRadius);
}

bool ListTileSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _child && event->type() == QEvent::Resize) {
        // Clip the row to the rounded inside so its highlights keep to the corners.
        QPainterPath path;
        const double inner = std::max(0.0, _options.borderRadius - 1);
        path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(_child->size())), inner, inner);
        _child->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    return false;
}

} // namespace orvanta
