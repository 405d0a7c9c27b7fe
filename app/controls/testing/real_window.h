#pragma once
// Programs in real windows, for the tests that start a built program as a
// user starts it: a shell script run on a virtual X display of its own (Xvfb, a
// screen of 1024 x 768 pixels) with Qt's X platform in the Fusion style, in
// a folder of the test's own where the script leaves what it found. Every
// script may use these shell functions:
//   wait_for_window PATTERN [ABSENT [PID]]  prints the id of the first
//       top-level window whose line in xwininfo's tree matches PATTERN while
//       none matches ABSENT (may be empty); nothing (and status 1, with a
//       line on standard error saying why) after 60 s, or as soon as the
//       process PID (by default $pid, the program the script started) has
//       ended
//   process_running PID               status 0 while the process runs (a
//       process that has ended but is not yet waited for does not)
//   window_geometry ID                prints "x y width height" of the window
//   focus_window ID                   gives the window the keyboard, as a
//       click on it would
//   settle [WHAT]                     waits until the screen has stopped
//       changing (keldshot --still, $keldshot the screenshot tool) and
//       keeps its picture in screen.png
//   settle_changed [WHAT]             waits until the screen differs from
//       screen.png (the last settled picture), then as settle: for a step
//       whose input must change what the screen shows
//   wait_for_file FILE [SECONDS]      waits until FILE holds something
//   Each wait gives up after 30 s (a file's after SECONDS), with status 1
//   and a line on standard error saying what did not happen.

#include <optional>
#include <string>
#include <vector>

namespace keld::app::testing {

// The first of the tools that is not on the PATH; empty when all are.
std::string missingTool(const std::vector<std::string>& tools);

// The tools every real-window test needs: the virtual display (Xvfb),
// xwininfo, which finds the windows, xdotool, which gives the keys, clicks
// and focus, and timeout, which bounds the run; with a window manager also
// openbox and xprop, which sees it start.
extern const std::vector<std::string> kRealWindowTools;
extern const std::vector<std::string> kWindowManagerTools;
// The first of those (the window manager's when the test asks for one), then
// of the test's own further tools, that is not on the PATH; empty when all
// are. A real-window test skips, naming it, when one is missing.
std::string missingRealWindowTool(const std::vector<std::string>& further = {},
                                  bool windowManager = false);

// A file's bytes; empty when it cannot be read.
std::string contentsOf(const std::string& path);

struct VirtualDisplayRun {
  std::string folder;                  // the script runs there (created)
  std::string script;                  // sh; its arguments follow
  std::vector<std::string> arguments;  // $1, $2, ...
  int timeoutSeconds = 180;
  bool sessionBus = false;  // a session bus of the run's own (dbus-run-session)
  // The tests' leak suppressions left out: a sanitizer build of the program
  // brings its own, as a user starts it.
  bool withoutTestLeakOptions = false;
  // A window manager (openbox) on the display, as on a desktop: windows are
  // framed and placed by it, and a box is given the keyboard as it comes.
  bool windowManager = false;
};

// Writes the script (after the shell functions) as run.sh into the folder
// and runs it there on a virtual display (with openbox when the run asks for
// one); the output of the display server and of the script goes to xvfb.out. XDG_RUNTIME_DIR is the folder's runtime/ (mode 0700).
void runOnVirtualDisplay(const VirtualDisplayRun& run);

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};
// The geometry window_geometry wrote to a file; nothing when it holds none.
std::optional<WindowGeometry> windowGeometryIn(const std::string& path);

}  // namespace keld::app::testing
