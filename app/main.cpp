// The desktop program keld: creates the application object, installs the
// desktop prompt and hands over to the application shell's Main.
#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "app/controls/control_helpers.h"
#include "app/controls/fonts.h"
#include "app/mainform/shell_main.h"
#include "app/util/shell_seam.h"
#include "platform/stop_signals.h"

#if defined(KELD_LSAN_SUPPRESSIONS)
#include "keld_lsan_suppressions.h"
// The sanitizer build's leak check leaves out the one-time allocations of the
// system libraries that the program loads, however it is started.
extern "C" const char* __lsan_default_suppressions() { return kLeakSuppressions; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

int main(int argc, char** argv) {
  // Without a display the program runs on Qt's offscreen platform, where the
  // desktop prompt answers every box at once instead of waiting; it says so,
  // since no window and no prompt will be seen.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::cerr << "keld: no display: running on the offscreen platform; no window is shown "
                 "and every message box is answered at once\n";
  }
  // Before the first thread starts, so that only the watcher takes SIGTERM
  // and SIGINT: the program ends within a second of either in every state
  // (the shell closes the main window at the request; the watcher ends the
  // program by the signal when that has not happened within its grace).
  keld::platform::watchStopSignals();
  QApplication application(argc, argv);
  QApplication::setApplicationName("keld");
  // The forms' layouts were fitted to their font's widths: every window
  // takes the forms' font, mapped to a metric-compatible family.
  keld::app::controls::installFormFont();
  keld::app::controls::installWidgetServices();
  keld::app::mainform::installShell();
  auto& shell = keld::app::shellMainSeam();
  if (!shell) {
    std::cerr << keld::app::kNoShellNotice << "\n";
    return keld::app::kNoShellExitCode;
  }
  return shell();
}
