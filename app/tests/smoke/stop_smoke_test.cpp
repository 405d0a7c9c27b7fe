// Requests to end from the system in the built keld on a virtual X display:
// SIGTERM or SIGINT while the main window waits for the user, while the
// open dialog (Ctrl+O) waits, while the print-files dialog (File > Print)
// waits and while a run (F4) goes on. keld ends each time, asking nothing, and leaves nothing beside the
// case or in its Windows folder: from the main window with exit code 0 (the
// main window closed as the system closes it), under a dialog by the
// signal, during a run once the run has stopped. Skipped where Xvfb, xwininfo, xdotool or python3 is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/testing/real_window.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;

// $4 the state (idle, open, print, run), $5 the signal. Writes "up" to up.txt
// once the state is reached, and keld's exit code to rc.txt, or "running"
// when it still ran 20 s after the signal (it is then killed).
const char* const kStopScript = R"sh(
keld="$1"; keldshot="$2"; case="$3"; state="$4"; signal="$5"
: >rc.txt
# Started with SIGINT at its default, which the shell ignores for a job in
# the background.
python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execv(sys.argv[1], sys.argv[1:])' \
  "$keld" "$case" >>keld.out 2>&1 &
pid=$!
id=$(wait_for_window '"aircooler.KDI ' '"KELD splash"' "$pid")
up=""
if [ -n "$id" ]; then
  settle
  focus_window "$id"
  case "$state" in
    idle) up=yes ;;
    open)
      xdotool key ctrl+o
      [ -n "$(wait_for_window '"Open File"')" ] && up=yes ;;
    print)
      xdotool key alt+f
      settle
      xdotool key p
      [ -n "$(wait_for_window '"Printer Output Files"')" ] && up=yes ;;
    run)
      # F4 runs the case: the signal goes once the engine has begun to write.
      xdotool key F4
      stem="${case%.KDI}"
      for i in $(seq 1 1200); do
        for f in "$stem".KD[CEFL]; do [ -e "$f" ] && up=yes; done
        [ -n "$up" ] && break
        sleep 0.05
      done ;;
  esac
fi
[ -n "$up" ] && echo up >up.txt
kill -"$signal" "$pid"
for i in $(seq 1 200); do
  process_running "$pid" || break
  sleep 0.1
done
if process_running "$pid"; then
  echo running >>rc.txt
  kill -KILL "$pid"
  wait "$pid"
else
  wait "$pid"
  echo $? >>rc.txt
fi
exit 0
)sh";

// The names in a folder and its subfolders that an atomic write's temporary
// would have (".NAME.tmp-PID").
std::vector<std::string> temporariesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos)
      found.push_back(e.path().string());
  }
  return found;
}

TEST(KeldStopSmoke, SigtermAndSigintEndKeldInTheMainWindowAndUnderADialog) {
  const std::string missing = keld::app::testing::missingRealWindowTool({"python3"});
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  struct State {
    std::string name;
    std::string exitCode;  // of a keld that ended
  };
  const std::vector<State> states = {
      {"idle", "0\n"}, {"open", ""}, {"print", ""}, {"run", ""}};
  for (const State& state : states) {
    for (const std::string signal : {"TERM", "INT"}) {
      SCOPED_TRACE(state.name + " " + signal);
      const std::string folder =
          keld::platform::tempFolder() + "/stop_smoke_" + state.name + "_" + signal;
      fs::remove_all(folder);
      const std::string kdi = keld::app::testing::exampleCaseIn(folder);
      const std::string before = contentsOf(kdi);
      keld::app::testing::runOnVirtualDisplay(
          {folder, kStopScript, {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi, state.name, signal}, 180,
           false, true});
      const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
      ASSERT_EQ(contentsOf(folder + "/up.txt"), "up\n") << "the state was not reached: " << output;
      const std::string rc = contentsOf(folder + "/rc.txt");
      EXPECT_NE(rc, "running\n") << "keld did not end: " << output;
      if (!state.exitCode.empty()) {
        EXPECT_EQ(rc, state.exitCode) << output;
      }
      EXPECT_EQ(contentsOf(kdi), before) << "the case as it was";
      // A stopped run removes its scratch interface file, as every run does.
      EXPECT_FALSE(fs::exists(folder + "/cases/aircooler.KDC")) << rc;
      EXPECT_EQ(temporariesIn(folder), std::vector<std::string>{});
      EXPECT_EQ(temporariesIn(keld::platform::windowsFolder()), std::vector<std::string>{});
    }
  }
}

}  // namespace
