#include "app/main_app_window.h"

#include "services/deep_link/single_instance.h"

#include <QStackedWidget>

namespace orvanta {

MainAppWindow::MainAppWindow(QWidget *parent) : QMainWindow(parent), _content(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(QStringLiteral("Orvanta RX"));
    setCentralWidget(_content);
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
