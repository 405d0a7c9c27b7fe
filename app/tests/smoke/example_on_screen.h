#pragma once
// What the tests of keld with the example case on a virtual display share:
// the copy of the case and the start of their scripts.

#include <filesystem>
#include <string>

#include "keld_test_paths.h"
#include "platform/paths.h"

namespace keld::app::testing {

// The start of a script that runOnVirtualDisplay runs with the arguments
// keld, keldshot and a case file: rc.txt emptied, keld started with the case
// (its output to keld.out, its process in $pid), and $id the main window's
// once the splash has gone, empty (and "no main window" in keld.out) when
// none came. $step is the cascade step in pixels (250 twips): the case's
// diagram is the work area's first child, so the first input form opens one
// step in from the area's top left.
inline constexpr const char* kStartWithCase = R"(
keld="$1"; keldshot="$2"; case="$3"
step=17
: >rc.txt
"$keld" "$case" >>keld.out 2>&1 &
pid=$!
id=$(wait_for_window '"aircooler.KDI ' '"KELD splash"' "$pid")
[ -z "$id" ] && echo "no main window" >>keld.out
)";

// The cascade step (250 twips) in pixels, as $step in the scripts.
inline constexpr int kCascadeStepPixels = 17;

// A shell function of the scripts that run the case: await_outputs waits
// until the run's outputs are complete and writes "outputs" to outputs.txt
// when they came.
inline constexpr const char* kAwaitOutputs = R"sh(
await_outputs() {
  stem="${case%.KDI}"
  for i in $(seq 1 1500); do
    [ -s "$stem.KDF" ] && [ -s "$stem.KDE" ] && { echo outputs >outputs.txt; return 0; }
    sleep 0.1
  done
  return 1
}
)sh";

// A shell function of the scripts: window_menu FILE opens the Window menu of
// the main window $id, writes its popup's geometry into FILE (the popup grows
// with each window listed), screenshots it into FILE's .png and closes it.
inline constexpr const char* kWindowMenu = R"sh(
window_menu() {
  focus_window "$id"
  xdotool key alt+w
  settle
  # The popup: a window of keld's without a title of its own.
  xwininfo -root -tree | grep '"keld": ("keld" "keld")' |
    grep -o '[0-9]*x[0-9]*+[0-9-]*+[0-9-]*' | head -n 1 >>"$1"
  "$keldshot" "${1%.txt}.png" >>keld.out 2>&1
  xdotool key Escape
  settle
}
)sh";

// The end of a script that left the case as it was: SIGTERM ends keld, its
// exit code goes to rc.txt.
inline constexpr const char* kEndWithSigterm = R"sh(
kill -TERM "$pid"
wait "$pid"
echo $? >>rc.txt
exit 0
)sh";

// Closes keld as a user does, by File > Exit in its main window (SIGTERM, a
// request from the system, asks nothing).
inline constexpr const char* kExitByMenu = R"sh(
main=$(wait_for_window 'Velra KELD 2004' '' "$pid")
if [ -n "$main" ]; then
  focus_window "$main"
  xdotool key alt+f
  settle "the File menu"
  xdotool key x
else
  kill -TERM "$pid"
fi
)sh";

// The end of a script that may have changed the case: the user's close
// (kExitByMenu) asks whether to save a changed case, and No ends keld;
// "asked" goes to asked.txt and keld's exit code to rc.txt. An unchanged
// case ends keld without the question, which is then not waited for.
inline const std::string kCloseWithoutSaving = std::string(kExitByMenu) + R"(
question=$(wait_for_window '"KELD Warning Message  4"' '' "$pid")
if [ -n "$question" ]; then
  echo asked >asked.txt
  focus_window "$question"
  xdotool key alt+n
fi
wait "$pid"
echo $? >>rc.txt
exit 0
)";

// The example's second case, LPG, as a deck of its own: the lines after the
// first case's EXEC (empty when the example has none).
inline std::string lpgCaseOf(const std::string& example) {
  const auto end = example.find("EXEC\n");
  return end == std::string::npos ? std::string() : example.substr(end + 5);
}

// A copy of the example case in `folder`/cases, and the build's registry in
// the test's Windows folder, so that keld finds its engine registered.
inline std::string exampleCaseIn(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::copy_file(std::string(KELD_BUILD_WINDIR) + "/registry.txt",
                platform::windowsFolder() + "/registry.txt", fs::copy_options::overwrite_existing);
  fs::create_directories(folder + "/cases");
  const std::string kdi = folder + "/cases/aircooler.KDI";
  fs::copy_file(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI", kdi,
                fs::copy_options::overwrite_existing);
  return kdi;
}

}  // namespace keld::app::testing
