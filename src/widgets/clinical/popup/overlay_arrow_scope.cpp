#include "widgets/clinical/popup/overlay_arrow_scope.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

OverlayArrowScope::OverlayArrowScope(QWidget *parent) : QWidget(parent) {}

OverlayArrowScope *OverlayArrowScope::of(const QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *scope = qobject_cast<OverlayArrowScope *>(p))
            return scope;
    return nullptr;
}

bool OverlayArrowScope::isClinicalOverlayHost(const QWidget *w) { return of(w) != nullptr; }

QMargins OverlayArrowScope::insetPadding(const QWidget *w, const QSizeF &screen)
{
    const OverlayArrowScope *scope = of(w);
    if (!scope || scope->hostRect().isNull())
        return {};
    const QRectF r = scope->hostRect();
    const double sw = screen.width(), sh = screen.height();
    const auto c = [](double v, double hi) { return int(std::lround(std::clamp(v, 0.0, std::max(0.0, hi)))); };
    return {c(r.left() + 16, sw / 2), c(r.top() + 16, sh / 2), c(sw - r.right() + 16, sw / 2),
            c(sh - r.bottom() + 16, sh / 2)};
}

void OverlayArrowScope::setArrow(double pointerOffset, OverlayPointerSide side, const QRectF &hostRect)
{
    if (qFuzzyCompare(pointerOffset, _pointerOffset) && side == _side && hostRect == _hostRect)
        return;
    _pointerOffset = pointerOffset;
    _side = side;
    _hostRect = hostRect;
    Q_EMIT arrowChanged();
}

} // namespace orvanta
