#pragma once
// The application object: makes the application-wide state holders (the settings holder with
// itself, the main window's holders with the first main window) over the composition root's
// services and shows the first screen in the main window. Everything it makes is destroyed
// with it.

#include <QObject>
#include <QPointer>

#include <memory>

namespace orvanta {

class AuthNavigation;
class Composition;
class MainAppWindow;
class SettingsProvider;
class ShellProviders;
class StoreDashboardHomeSource;

class PlatformFacilityRegistry;

class MyApp : public QObject
{
    Q_OBJECT
public:
    // `composition` holds the services; it outlives this object.
    // `facilities` (printing, sharing, links; may be null) outlive this object too.
    MyApp(MainAppWindow *window, Composition &composition, const PlatformFacilityRegistry *facilities = nullptr,
          QObject *parent = nullptr);
    ~MyApp() override;

    SettingsProvider &settings() const { return *_settings; }
    MainAppWindow *window() const { return _window; }

    // Puts the first screen into the window. Called once.
    void showHome();

private:
    // Made with the first main window: some read the signed-in doctor's settings when made.
    ShellProviders &shellProviders();
    QWidget *makeDashboard();

    Composition &_composition;
    const PlatformFacilityRegistry *_facilities;
    SettingsProvider *_settings;
    std::unique_ptr<AuthNavigation> _navigation;
    std::unique_ptr<ShellProviders> _shell;
    std::shared_ptr<StoreDashboardHomeSource> _homeRecords;
    QPointer<MainAppWindow> _window;
};

} // namespace orvanta
