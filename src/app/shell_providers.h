#pragma once
// The state holders of the signed-in main window, made once and shared by every main window
// the program opens (sign-out and sign-in again keep them). The application object makes them
// when the first main window is built; tests make their own.

#include "providers/global_app_bar_controller.h"
#include "providers/prescription_theme_provider.h"
#include "providers/prescription_workspace_controller.h"
#include "providers/rx_toolbar_settings_provider.h"
#include "providers/sync_provider.h"
#include "providers/update_provider.h"
#include "providers/zoom_provider.h"
#include "screens/dashboard/dashboard_screen.h"

namespace orvanta {

class DoctorSessionHolder;
class OnlineModeService;
class Preferences;
class UpdateService;

class ShellProviders
{
public:
    // The services outlive the holders.
    struct Deps
    {
        Preferences &preferences;
        // Whose settings the per-doctor holders read.
        const DoctorSessionHolder &doctor;
        OnlineModeService &onlineMode;
        SyncOperations sync;
        UpdateService &updates;
    };

    explicit ShellProviders(Deps deps);
    ShellProviders(const ShellProviders &) = delete;
    ShellProviders &operator=(const ShellProviders &) = delete;

    // Pointers into this object, for the main window's dependencies.
    DashboardProviders pointers();

    GlobalAppBarController appBar;
    RxToolbarSettingsProvider toolbarSettings;
    PrescriptionThemeProvider theme;
    UpdateProvider updates;
    PrescriptionWorkspaceController workspace;
    SyncProvider sync;
    ZoomProvider zoom;
};

} // namespace orvanta
