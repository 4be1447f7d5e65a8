#pragma once
// The one main window. The program creates it; the application fills its stacked content.
// Ctrl+B, the Bangla typing switch, works from the moment it exists.

#include <QMainWindow>

class QStackedWidget;

namespace orvanta {

class BanglaInputProvider;
class SingleInstance;

class MainAppWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `bangla` is the program's Bangla typing switch; it outlives the window.
    explicit MainAppWindow(BanglaInputProvider &bangla, QWidget *parent = nullptr);
    QStackedWidget *content() const { return _content; }

    // Restores a minimised window, raises it and asks for the focus.
    void bringToFront();
    // Every later launch of the program brings this window to the front.
    void followLaterLaunches(SingleInstance &instance);

private:
    QStackedWidget *_content;
};

} // namespace orvanta
