#include "app/app_entry.h"

#include "app/main_app_window.h"
#include "app/my_app.h"
#include "providers/platform_facility_registry.h"
#include "services/startup/app_startup.h"

#include <QApplication>
#include <QDebug>

namespace orvanta {

namespace {

// Start-up, then the window. Started without waiting; start-up's steps log their own failures.
QCoro::Task<void> startUp(QPointer<MainAppWindow> window, QPointer<MyApp> app)
{
    try {
        co_await AppStartup::run();
    } catch (const std::exception &e) {
        qWarning().noquote() << "AppStartup failed: " + QString::fromUtf8(e.what());
    }
    if (!window || !app)
        co_return;
    app->showHome();
    if (auto *wm = PlatformFacilityRegistry::instance().get<WindowManagementFacility>())
        wm->prepareAndShow(window, WindowSetup{});
    else
        window->showMaximized();
}

} // namespace

int runApp(MainAppWindow &window)
{
    // Closing the main window (the last one) ends the program.
    QApplication::setQuitOnLastWindowClosed(true);
    MyApp app(&window);
    startUp(QPointer<MainAppWindow>(&window), QPointer<MyApp>(&app));
    return QApplication::exec();
}

} // namespace orvanta
