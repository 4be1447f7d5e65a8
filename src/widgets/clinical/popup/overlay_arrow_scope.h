#pragma once
// The widget that places a floating popup tells the card inside it where its pointer goes and
// where the popup lies: pickers find the nearest such ancestor and follow its arrowChanged().
// A picker outside any scope is docked (no host): it keeps its own side and offset 14.

#include "widgets/clinical/popup/clinical_overlay_layout.h"

#include <QMargins>
#include <QRectF>
#include <QWidget>

namespace orvanta {

class OverlayArrowScope : public QWidget
{
    Q_OBJECT
public:
    explicit OverlayArrowScope(QWidget *parent = nullptr);

    double pointerOffset() const { return _pointerOffset; }
    OverlayPointerSide side() const { return _side; }
    // The popup's rectangle in the coordinates of the window that positions it.
    QRectF hostRect() const { return _hostRect; }

    // The nearest enclosing scope of a widget, or null.
    static OverlayArrowScope *of(const QWidget *w);
    // True when a popup host encloses the widget (floating, not docked).
    static bool isClinicalOverlayHost(const QWidget *w);
    // Insets that keep a dialog opened from inside a popup 16 inside the popup's rectangle,
    // none beyond half the window; zero without a host.
    static QMargins insetPadding(const QWidget *w, const QSizeF &screen);

Q_SIGNALS:
    void arrowChanged();

protected:
    void setArrow(double pointerOffset, OverlayPointerSide side, const QRectF &hostRect);

private:
    double _pointerOffset = 14;
    OverlayPointerSide _side = OverlayPointerSide::left;
    QRectF _hostRect;
};

} // namespace orvanta
