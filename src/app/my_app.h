#pragma once
// The application object: makes the application-wide state holders (the settings holder with
// itself, the sign-in holder when the first screen is shown, the main window's holders with
// the first main window) and shows the first screen in the main window. Everything it makes
// is destroyed with it.

#include <QObject>
#include <QPointer>

#include <memory>

namespace orvanta {

class AuthNavigation;
class AuthProvider;
class MainAppWindow;
class MedicineMemory;
class SettingsProvider;
class ShellProviders;
class StoreDashboardHomeSource;

class MyApp : public QObject
{
    Q_OBJECT
public:
    explicit MyApp(MainAppWindow *window, QObject *parent = nullptr);
    ~MyApp() override;

    SettingsProvider &settings() const { return *_settings; }
    MainAppWindow *window() const { return _window; }

    // Puts the first screen into the window. Called once.
    void showHome();

    // The medicine memory services of this application.
    MedicineMemory &medicineMemory() { return *_medicine; }

private:
    void wireMedicineMemory();
    // Made with the first main window: some read the signed-in doctor's settings when made.
    ShellProviders &shellProviders();
    QWidget *makeDashboard();

    SettingsProvider *_settings;
    AuthProvider *_auth = nullptr;
    std::unique_ptr<AuthNavigation> _navigation;
    std::unique_ptr<ShellProviders> _shell;
    std::shared_ptr<StoreDashboardHomeSource> _homeRecords;
    std::unique_ptr<MedicineMemory> _medicine;
    QPointer<MainAppWindow> _window;
};

} // namespace orvanta
