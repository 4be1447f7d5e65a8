#include "app/main_app_window.h"

#include "services/deep_link/single_instance.h"
#include "widgets/text_input/bangla_toggle_shortcut.h"

#include <QStackedWidget>

namespace orvanta {

MainAppWindow::MainAppWindow(BanglaInputProvider &bangla, QWidget *parent)
    : QMainWindow(parent), _content(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(QStringLiteral("Orvanta RX"));
    setCentralWidget(_content);
    // Bangla typing is one switch for the whole application; its key is handled here.
    installBanglaToggleShortcut(this, bangla);
}

void MainAppWindow::bringToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainAppWindow::followLaterLaunches(SingleInstance &instance)
{
    connect(&instance, &SingleInstance::showRequested, this, &MainAppWindow::bringToFront);
}

} // namespace orvanta
