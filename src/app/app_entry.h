#pragma once

namespace orvanta {
// Runs the application inside an existing QApplication and returns its exit code.
int runApp(int argc, char **argv);
}
