#pragma once
// The application's entry point. The program creates the QApplication, the composition root
// and the main window and registers the platform facilities first; this runs start-up, shows
// the first screen and the window, and runs the event loop until the main window closes.

namespace orvanta {

class Composition;
class MainAppWindow;
class PlatformFacilityRegistry;

// Returns the event loop's exit code (0 after the main window was closed). `composition` holds
// the services and `facilities` what the program registered; both outlive the call.
int runApp(MainAppWindow &window, Composition &composition, const PlatformFacilityRegistry &facilities);

} // namespace orvanta
