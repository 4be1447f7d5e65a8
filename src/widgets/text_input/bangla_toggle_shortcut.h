#pragma once
// Ctrl+B anywhere in `window` flips the application-wide Bangla typing switch.

class QShortcut;
class QWidget;

namespace orvanta {

QShortcut *installBanglaToggleShortcut(QWidget *window);

} // namespace orvanta
