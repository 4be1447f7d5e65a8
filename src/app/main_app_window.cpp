#include "app/main_app_window.h"

#include <QStackedWidget>

namespace orvanta {

MainAppWindow::MainAppWindow(QWidget *parent) : QMainWindow(parent), _content(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(QStringLiteral("Orvanta RX"));
    setCentralWidget(_content);
}

} // namespace orvanta
