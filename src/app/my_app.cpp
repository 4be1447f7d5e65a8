#include "app/my_app.h"

#include "app/main_app_window.h"
#include "services/startup/boot_service.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanta {

namespace {
MyApp *&currentApp()
{
    static MyApp *app = nullptr;
    return app;
}

QString statusText()
{
    const BootService &boot = BootService::instance();
    if (boot.isDone())
        return QStringLiteral("Ready");
    return boot.status().isEmpty() ? QString() : QStringLiteral("Loading ") + boot.status() + QStringLiteral("…");
}
} // namespace

MyApp::MyApp(MainAppWindow *window, QObject *parent)
    : QObject(parent), _holders(new AppStateHolders(this)), _window(window)
{
    currentApp() = this;
}

MyApp::~MyApp()
{
    if (currentApp() == this)
        currentApp() = nullptr;
}

MyApp *MyApp::current() { return currentApp(); }

void MyApp::showHome()
{
    if (!_window)
        return;
    auto *home = new QWidget(_window->content());
    home->setObjectName(QStringLiteral("app_placeholder"));
    auto *layout = new QVBoxLayout(home);
    auto *title = new QLabel(QStringLiteral("Orvanta RX"), home);
    title->setAlignment(Qt::AlignCenter);
    auto *status = new QLabel(statusText(), home);
    status->setObjectName(QStringLiteral("boot_status"));
    status->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(status);
    layout->addStretch();

    BootService &boot = BootService::instance();
    connect(&boot, &BootService::statusChanged, status, [status]() { status->setText(statusText()); });
    connect(&boot, &BootService::finished, status, [status]() { status->setText(statusText()); });

    _window->content()->addWidget(home);
    _window->content()->setCurrentWidget(home);
}

} // namespace orvanta
