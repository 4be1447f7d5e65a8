#pragma once
// Scrolling the workspace's scroll view to a widget inside it: the medicine list brings a new
// line's end into view, the advice part its header to the top before the advice picker opens.

class QScrollArea;
class QWidget;

namespace orvanta::workspace_scroll {

// The nearest scroll view whose content holds `w`; null when there is none.
QScrollArea *enclosingView(QWidget *w);
// The scroll value that puts the top of `w` `aboveBottom` pixels above the bottom of the
// view, within the scroll range; the end of the range when `w` is not laid out. Pending
// layouts run first, so that a widget just added has its height.
int valueShowingAtBottom(QScrollArea &view, const QWidget &w, int aboveBottom);
// The scroll value that puts the top of `w` at the top of the view, within the range.
int valueShowingAtTop(QScrollArea &view, const QWidget &w);
// An ease-out animation of the view's scroll value to `value`.
void animateTo(QScrollArea &view, int value, int milliseconds);

} // namespace orvanta::workspace_scroll
