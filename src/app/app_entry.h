#pragma once
// The application's entry point. The program creates the QApplication and the main window and
// registers the platform facilities first; this runs start-up, shows the first screen and the
// window, and runs the event loop until the main window closes.

namespace orvanta {

class MainAppWindow;
class PlatformFacilityRegistry;

// Returns the event loop's exit code (0 after the main window was closed). `facilities` holds
// what the program registered; it outlives the call.
int runApp(MainAppWindow &window, const PlatformFacilityRegistry &facilities);

} // namespace orvanta
