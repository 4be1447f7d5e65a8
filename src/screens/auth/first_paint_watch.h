#pragma once
// Start-up figures: when a screen first reached the display.

#include <functional>

class QWidget;

namespace orvanta::authui {

// Calls `done` once, on the event loop right after the first frame in which `root` or a widget
// inside it was painted. Nothing is called when `root` goes away before that.
void onFirstPaint(QWidget *root, std::function<void()> done);

} // namespace orvanta::authui
