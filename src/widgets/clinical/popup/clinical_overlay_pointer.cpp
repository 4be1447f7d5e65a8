#include "widgets/clinical/popup/clinical_overlay_pointer.h"

#include "widgets/clinical/popup/expanded_workspace_scope.h"
#include "widgets/clinical/popup/overlay_arrow_scope.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

ClinicalOverlayPointer::ClinicalOverlayPointer(QWidget *child, OverlayPointerSide side, bool showBorder,
                                               double pointerOffset, QWidget *parent)
    : QWidget(parent), _child(child), _side(side), _showBorder(showBorder), _pointerOffset(pointerOffset)
{
    setObjectName(QStringLiteral("clinicalOverlayPointer"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (_child)
        layout->addWidget(_child);
    applyPadding();
}

QPainterPath ClinicalOverlayPointer::bubblePath(bool showPointer, OverlayPointerSide side, const QSizeF &size,
                                                double pointerOffset)
{
    const double w = size.width(), h = size.height(), r = kRadius, d = kBodyInset;
    QPainterPath p;
    if (!showPointer) {
        p.addRoundedRect(QRectF(0, 0, w, h), r, r);
        return p;
    }
    const double along = side == OverlayPointerSide::top ? w : h;
    const double o = std::clamp(pointerOffset, 12.0, std::max(12.0, along - 30));
    const double tip = o + kBase / 2;
    if (side == OverlayPointerSide::top) {
        p.moveTo(r, d);
        p.lineTo(o, d);
        p.lineTo(tip, 0);
        p.lineTo(o + kBase, d);
        p.lineTo(w - r, d);
        p.quadTo(w, d, w, d + r);
        p.lineTo(w, h - r);
        p.quadTo(w, h, w - r, h);
        p.lineTo(r, h);
        p.quadTo(0, h, 0, h - r);
        p.lineTo(0, d + r);
        p.quadTo(0, d, r, d);
    } else if (side == OverlayPointerSide::left) {
        p.moveTo(d + r, 0);
        p.lineTo(w - r, 0);
        p.quadTo(w, 0, w, r);
        p.lineTo(w, h - r);
        p.quadTo(w, h, w - r, h);
        p.lineTo(d + r, h);
        p.quadTo(d, h, d, h - r);
        p.lineTo(d, o + kBase);
        p.lineTo(0, tip);
        p.lineTo(d, o);
        p.lineTo(d, r);
        p.quadTo(d, 0, d + r, 0);
    } else {
        const double right = w - d;
        p.moveTo(r, 0);
        p.lineTo(right - r, 0);
        p.quadTo(right, 0, right, r);
        p.lineTo(right, o);
        p.lineTo(w, tip);
        p.lineTo(right, o + kBase);
        p.lineTo(right, h - r);
        p.quadTo(right, h, right - r, h);
        p.lineTo(r, h);
        p.quadTo(0, h, 0, h - r);
        p.lineTo(0, r);
        p.quadTo(0, 0, r, 0);
    }
    p.closeSubpath();
    return p;
}

QString ClinicalOverlayPointer::cardStyleSheet(const QString &objectName, bool showBorder)
{
    return QStringLiteral("#%1{background:white;border-radius:10px;border:%2;}")
        .arg(objectName, showBorder ? QStringLiteral("2px solid #94A3B8") : QStringLiteral("1.85px solid #CBD5E1"));
}

void ClinicalOverlayPointer::constrainCard(QWidget *card)
{
    card->setMinimumHeight(200);
    if (OverlayArrowScope::isClinicalOverlayHost(card)) {
        card->setMaximumHeight(QWIDGETSIZE_MAX);
        card->setSizePolicy(card->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    } else {
        card->setMaximumHeight(520);
    }
}

OverlayPointerSide ClinicalOverlayPointer::effectiveSide() const { return _scope ? _scope->side() : _side; }

double ClinicalOverlayPointer::effectiveOffset() const { return _scope ? _scope->pointerOffset() : _pointerOffset; }

bool ClinicalOverlayPointer::showsPointer() const
{
    return !ExpandedWorkspaceScope::isCollapsed(this) && effectiveSide() != OverlayPointerSide::none;
}

void ClinicalOverlayPointer::showEvent(QShowEvent *event)
{
    follow();
    QWidget::showEvent(event);
}

void ClinicalOverlayPointer::follow()
{
    OverlayArrowScope *scope = OverlayArrowScope::of(this);
    if (scope != _scope) {
        if (_scope)
            disconnect(_scope, nullptr, this, nullptr);
        _scope = scope;
        if (_scope)
            connect(_scope, &OverlayArrowScope::arrowChanged, this, [this] {
                applyPadding();
                update();
            });
    }
    applyPadding();
}

void ClinicalOverlayPointer::applyPadding()
{
    const int inset = showsPointer() ? int(kBodyInset) : 0;
    QMargins m;
    switch (effectiveSide()) {
    case OverlayPointerSide::left:
        m.setLeft(inset);
        break;
    case OverlayPointerSide::right:
        m.setRight(inset);
        break;
    case OverlayPointerSide::top:
        m.setTop(inset);
        break;
    case OverlayPointerSide::none:
        break;
    }
    layout()->setContentsMargins(m);
}

void ClinicalOverlayPointer::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by the stroke so the border is not cut at the widget's edge.
    const QSizeF size(width() - 2, height() - 3);
    const QPainterPath path = bubblePath(showsPointer(), effectiveSide(), size, effectiveOffset()).translated(1, 1);
    painter.setPen(Qt::NoPen);
    for (int i = 1; i <= 2; ++i)
        painter.fillPath(path.translated(0, i * 0.75), QColor(0, 0, 0, 20)); // a soft drop shadow
    painter.fillPath(path, Qt::white);
    QPen pen(_showBorder ? QColor(0xFF94A3B8) : QColor(0xFFCBD5E1), _showBorder ? 2.0 : 1.85);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, pen);
}

} // namespace orvanta
