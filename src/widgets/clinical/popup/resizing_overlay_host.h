#pragma once
// Holds a floating popup at its layout inside the window and keeps it there.
//
// The layout is re-measured when the window, the anchor or any of the anchor's ancestors
// moves or resizes (a scroll moves the scrolled content, so the anchor's chain sees it),
// coalesced to one measurement per turn of the event loop, and applied only when a value
// moved by more than half a pixel. A layout callback answering none (the anchor is gone)
// leaves the popup where it was. The clamp rectangle, when given, keeps the popup inside it
// with at least 360 x 240. The popup takes the layout's full height, and its full width when
// the layout fills it (else the card's own width, at most the layout's).

#include "widgets/clinical/popup/clinical_overlay_layout.h"
#include "widgets/clinical/popup/overlay_arrow_scope.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace orvanta {

class ResizingOverlayHost : public OverlayArrowScope
{
    Q_OBJECT
public:
    using LayoutFn = std::function<std::optional<ClinicalOverlayLayout>()>;
    using ClampFn = std::function<std::optional<QRectF>()>;

    static constexpr double kMinWidth = 360;
    static constexpr double kMinHeight = 240;

    // A child of `window`, holding `child`. Measures once at once.
    ResizingOverlayHost(LayoutFn layout, QWidget *child, ClampFn clampBounds, QWidget *window);

    // Re-measure whenever `anchor` or one of its ancestors moves, resizes or hides.
    void watch(QWidget *anchor);
    // Measures now; true when the layout changed.
    bool measure();
    std::optional<ClinicalOverlayLayout> currentLayout() const { return _layout; }
    QWidget *child() const { return _child; }

    // The opening and closing transition: 0 (hidden, 85 % about `origin`) to 1 (in place).
    void setTransition(double progress, const QPointF &origin);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleMeasure();
    void apply();

    LayoutFn _layoutFn;
    ClampFn _clampFn;
    QWidget *_child;
    std::optional<ClinicalOverlayLayout> _layout;
    QList<QPointer<QWidget>> _watched;
    bool _measurePending = false;
    double _progress = 1.0;
    QPointF _origin;
};

} // namespace orvanta
