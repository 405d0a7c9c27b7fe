#include "app/controls/testing/real_window.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace keld::app::testing {

namespace {

const char* const kWindowFunctions = R"(
wait_for_window() {
  watched="${3:-${pid:-}}"
  for i in $(seq 1 600); do
    tree=$(xwininfo -root -tree 2>/dev/null)
    line=$(printf '%s\n' "$tree" | grep -- "$1" | head -n 1)
    if [ -n "$line" ] && { [ -z "$2" ] || ! printf '%s\n' "$tree" | grep -q -- "$2"; }; then
      printf '%s\n' "$line" | awk '{print $1}'
      return 0
    fi
    if [ -n "$watched" ] && ! process_running "$watched"; then
      echo "wait_for_window: process $watched ended before a window $1 came" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "wait_for_window: no window $1 within 60 s" >&2
  return 1
}
process_running() {
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c 1)
  [ -n "$state" ] && [ "$state" != Z ]
}
window_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2}
    END {print x, y, w, h}'
}
settle() {
  "$keldshot" --still screen.png 30 >&2 || {
    echo "settle: the screen did not stop changing${1:+ after $1}" >&2
    return 1
  }
}
settle_changed() {
  "$keldshot" --changed screen.png screen.png 30 >&2 || {
    echo "settle_changed: the screen did not change and settle${1:+ after $1}" >&2
    return 1
  }
}
wait_for_file() {
  tenths=$(( ${2:-30} * 10 ))
  for i in $(seq 1 $tenths); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  echo "wait_for_file: $1 was not written within ${2:-30} s" >&2
  return 1
}
focus_window() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
}
)";

// Runs its arguments on a virtual display of its own: Xvfb picks a free
// display number itself (-displayfd) and writes it once it accepts clients,
// so runs started at once, by this or another program, never meet on one
// display. The server never resets (-noreset): without it, it resets
// whenever its last client disconnects, as each short-lived client of the
// scripts (xwininfo, xprop, xdotool) does, and a program whose connection
// set-up meets a reset is cut off ("could not connect to display"). Before
// the command runs, the server must answer a client (three tries, a second
// apart). The server ends with the command; the command's exit code is the
// script's.
const char* const kOnVirtualDisplay = R"sh(
: >display.txt
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>display.txt >>xvfb.out 2>&1 &
server=$!
for i in $(seq 1 300); do
  [ -s display.txt ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n 1 display.txt)
if [ -z "$display" ]; then
  echo "Xvfb did not start" >>xvfb.out
  kill "$server" 2>/dev/null
  exit 1
fi
answered=""
for attempt in 1 2 3; do
  DISPLAY=":$display" xwininfo -root >/dev/null 2>&1 && { answered=yes; break; }
  echo "Xvfb on display :$display does not answer (attempt $attempt)" >>xvfb.out
  sleep 1
done
if [ -z "$answered" ]; then
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  exit 1
fi
# With KELD_WINDOW_MANAGER_RUN set, a window manager (openbox, its cache in
# the run's folder) frames, places and focuses the windows as on a desktop;
# the command starts once it has named itself on the root window.
wm=""
if [ -n "${KELD_WINDOW_MANAGER_RUN:-}" ]; then
  DISPLAY=":$display" XDG_CACHE_HOME="$PWD/wm-cache" openbox --sm-disable >>xvfb.out 2>&1 &
  wm=$!
  up=""
  for i in $(seq 1 200); do
    DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { up=yes; break; }
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$up" ]; then
    echo "openbox did not start on display :$display" >>xvfb.out
    kill "$wm" "$server" 2>/dev/null
    wait
    exit 1
  fi
  export KELD_WINDOW_MANAGER=openbox
fi
DISPLAY=":$display" "$@"
rc=$?
[ -n "$wm" ] && kill "$wm" 2>/dev/null
kill "$server" 2>/dev/null
wait
exit $rc
)sh";

// A word for sh: in single quotes, a single quote written as '\''.
std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

std::string missingTool(const std::vector<std::string>& tools) {
  for (const std::string& tool : tools)
    if (std::system(("command -v " + quoted(tool) + " >/dev/null 2>&1").c_str()) != 0) return tool;
  return "";
}

const std::vector<std::string> kRealWindowTools = {"Xvfb", "xwininfo", "xdotool", "timeout"};
const std::vector<std::string> kWindowManagerTools = {"openbox", "xprop"};

std::string missingRealWindowTool(const std::vector<std::string>& further, bool windowManager) {
  std::vector<std::string> tools = kRealWindowTools;
  if (windowManager)
    tools.insert(tools.end(), kWindowManagerTools.begin(), kWindowManagerTools.end());
  tools.insert(tools.end(), further.begin(), further.end());
  return missingTool(tools);
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void runOnVirtualDisplay(const VirtualDisplayRun& run) {
  namespace fs = std::filesystem;
  const std::string runtime = run.folder + "/runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  std::ofstream(run.folder + "/run.sh", std::ios::trunc) << kWindowFunctions << run.script;
  std::ofstream(run.folder + "/display.sh", std::ios::trunc) << kOnVirtualDisplay;
  std::string command = "cd " + quoted(run.folder) + " && env ";
  if (run.withoutTestLeakOptions) command += "-u LSAN_OPTIONS ";
  if (run.windowManager) command += "KELD_WINDOW_MANAGER_RUN=1 ";
  command += "QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion XDG_RUNTIME_DIR=" + quoted(runtime) +
             " timeout " + std::to_string(run.timeoutSeconds) + " sh display.sh " +
             (run.sessionBus ? "dbus-run-session -- " : "") + "sh run.sh";
  for (const std::string& a : run.arguments) command += " " + quoted(a);
  command += " >xvfb.out 2>&1";
  (void)std::system(command.c_str());
}

std::optional<WindowGeometry> windowGeometryIn(const std::string& path) {
  std::istringstream in(contentsOf(path));
  WindowGeometry g;
  in >> g.x >> g.y >> g.width >> g.height;
  if (!in) return std::nullopt;
  return g;
}

}  // namespace keld::app::testing
