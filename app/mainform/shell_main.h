#pragma once
// The shell's Main as the executable runs it: the command line from the
// program's arguments, the widget side of the start procedure (splash, timer,
// the main window's load, show and unload), the message loop while the main
// window lives, and SIGTERM and SIGINT taken as the system's close of the
// main window, which asks nothing.

#include <memory>

namespace keld::app::mainform {

class MainForm;

// The widget side of the start procedure: the splash component, the system
// timers, the executable's path, and the main window made into `form`,
// loaded, shown and unloaded.
void installStartServices(std::unique_ptr<MainForm>& form);
// Fills the executable's shell seam (app/util/shell_seam.h).
void installShell();
// The shell's Main and message loop; the program's exit code: 0 after the
// main window closed and after a start by automation (which this build does
// not serve, saying so on standard error), 1 when the start-up ended the
// program before the main window was shown.
int runShell();

}  // namespace keld::app::mainform
