#pragma once
// The application's entry point. The program creates the QApplication, the composition root
// and the main window and registers the platform facilities first; this runs start-up, shows
// the first screen and the window, and runs the event loop until the main window closes.

namespace orvanta {

class Composition;
class MainAppWindow;

// Returns the event loop's exit code (0 after the main window was closed).
int runApp(MainAppWindow &window, Composition &composition);

} // namespace orvanta
