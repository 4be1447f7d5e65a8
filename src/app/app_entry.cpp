#include "app/app_entry.h"

#include "app/composition.h"
#include "app/main_app_window.h"
#include "app/my_app.h"
#include "providers/platform_facility_registry.h"
#include "providers/settings_provider.h"
#include "services/notifications/notification_service.h"
#include "app/app_startup.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QDebug>

namespace orvanta {

namespace {

// Start-up, then the window. Started without waiting; start-up's steps log their own failures.
QCoro::Task<void> startUp(QPointer<MainAppWindow> window, QPointer<MyApp> app, Composition *composition,
                          const PlatformFacilityRegistry *facilities)
{
    try {
        auto *links = facilities->get<DeepLinkFacility>();
        co_await AppStartup::run(composition, links ? links->source() : nullptr);
    } catch (const std::exception &e) {
        qWarning().noquote() << "AppStartup failed: " + QString::fromUtf8(e.what());
    }
    if (!window || !app)
        co_return;
    app->showHome();
    if (auto *wm = facilities->get<WindowManagementFacility>())
        wm->prepareAndShow(window, WindowSetup{});
    else
        window->showMaximized();
}

} // namespace

int runApp(MainAppWindow &window, Composition &composition, const PlatformFacilityRegistry &facilities)
{
    // Closing the main window (the last one) ends the program.
    QApplication::setQuitOnLastWindowClosed(true);
    if (auto *notifications = facilities.get<LocalNotificationsFacility>())
        composition.notifications().setPresenter(notifications->presenter());
    MyApp app(&window, composition, &facilities);
    // The theme follows the doctor's light/dark choice ("system" reads as light for now).
    auto applyTheme = [&app] {
        const bool dark = app.settings().themeMode() == AppThemeMode::dark;
        if (auto *gui = qobject_cast<QApplication *>(QCoreApplication::instance()))
            applyAppTheme(*gui, ClickCursorTheme::withClickCursors(buildAppTheme(dark ? Brightness::dark : Brightness::light)));
    };
    applyTheme();
    QObject::connect(&app.settings(), &SettingsProvider::changed, &app, applyTheme);
    startUp(QPointer<MainAppWindow>(&window), QPointer<MyApp>(&app), &composition, &facilities);
    return QApplication::exec();
}

} // namespace orvanta
