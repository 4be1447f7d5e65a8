#include "widgets/medicine/workspace_scroll.h"

#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace orvanta::workspace_scroll {

QScrollArea *enclosingView(QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *view = qobject_cast<QScrollArea *>(p))
            return view->widget() && view->widget()->isAncestorOf(w) ? view : nullptr;
    return nullptr;
}

int valueShowingAtBottom(QScrollArea &view, const QWidget &w, int aboveBottom)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QScrollBar *bar = view.verticalScrollBar();
    const QWidget *viewport = view.viewport();
    if (!w.isVisible() || viewport->height() <= 0)
        return bar->maximum();
    const int top = w.mapTo(viewport, QPoint(0, 0)).y();
    return std::clamp(bar->value() + top - viewport->height() + aboveBottom, bar->minimum(), bar->maximum());
}

int valueShowingAtTop(QScrollArea &view, const QWidget &w)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QScrollBar *bar = view.verticalScrollBar();
    const int top = w.mapTo(view.viewport(), QPoint(0, 0)).y();
    return std::clamp(bar->value() + top, bar->minimum(), bar->maximum());
}

void animateTo(QScrollArea &view, int value, int milliseconds)
{
    QScrollBar *bar = view.verticalScrollBar();
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(value);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace orvanta::workspace_scroll
