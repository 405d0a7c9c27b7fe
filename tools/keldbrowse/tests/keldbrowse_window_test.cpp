// keldbrowse in a real window: started with a copy of the example case on a
// virtual X display as a user starts it, its window awaited, a screenshot
// of the screen taken with keldshot and the window's part of it compared
// with a control image, then SIGTERM, which ends it: exit code 0; the same
// with the glycol fixture's stream node clicked; SIGTERM and SIGINT end it
// while a modal box or dialog waits on a user.
// Skipped where Xvfb, xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace keld::browser {
namespace keldbrowse_window_test {

namespace fs = std::filesystem;
using app::testing::contentsOf;

// The script: keldbrowse started on the case, its window awaited, the
// clicks made at their places in the window ("dx,dy" each, with xdotool, as
// a user clicks), the screenshot, SIGTERM.
const char* const kScript = R"(
browse="$1"; keldshot="$2"; case="$3"; title="$4"; clicks="$5"
: >rc.txt
"$browse" "$case" >>browse.out 2>&1 &
pid=$!
id=$(wait_for_window "\"$title - keldbrowse\"" "" "$pid")
if [ -n "$id" ]; then
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  settle
  for c in $clicks; do
    xdotool mousemove $((x + ${c%,*})) $((y + ${c#*,})) click 1 >>browse.out 2>&1
    settle_changed "the click at $c"
  done
  "$keldshot" shot.png >>browse.out 2>&1
else
  echo "no window" >>browse.out
fi
kill -TERM "$pid"
wait "$pid"
echo $? >>rc.txt
exit 0
)";

// Runs keldbrowse on a copy of a case, makes the clicks, and compares the
// window's part of its screenshot with a control image; SIGTERM ends it
// with exit code 0.
void browseAndCompare(const std::string& source, const std::string& name,
                      const std::string& clicks, const std::string& image) {
  std::vector<std::string> tools = {"Xvfb", "xwininfo"};
  if (!clicks.empty()) tools.push_back("xdotool");
  const std::string missing = app::testing::missingTool(tools);
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = platform::tempFolder() + "/keldbrowse_window_" + image;
  fs::create_directories(folder + "/cases");
  // The build's registry (the installation and the engine registered).
  fs::copy_file(std::string(KELD_BUILD_WINDIR) + "/registry.txt",
                platform::windowsFolder() + "/registry.txt", fs::copy_options::overwrite_existing);
  const std::string kdi = folder + "/cases/" + name;
  fs::copy_file(source, kdi, fs::copy_options::overwrite_existing);
  // A session bus of the run's own, as a desktop has one.
  app::testing::runOnVirtualDisplay(
      {folder, kScript, {KELD_BROWSE_PROGRAM, KELD_SCREENSHOT_TOOL, kdi, name, clicks}, 180, true,
       true});
  const std::string output = contentsOf(folder + "/browse.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  const auto window = app::testing::windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(window) << "no window: " << output;
  const QImage shot(QString::fromStdString(folder + "/shot.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_TRUE(app::testing::matchesControlImage(
      shot.copy(window->x, window->y, window->width, window->height), image, KELD_TEST_DIR,
      KELD_TEST_OUTPUT_DIR));
}

TEST(KeldbrowseWindow, ShowsTheExampleCaseAndEndsOnSigterm) {
  browseAndCompare(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI", "aircooler.KDI", "",
                   "keldbrowse_xvfb");
}

// The glycol fixture: the expander of "Physical Properties" clicked, then
// its first child, the stream's node.
TEST(KeldbrowseWindow, AClickOnAStreamNodeShowsItsPage) {
  browseAndCompare(std::string(KELD_SOURCE_DIR) + "/browser/tests/data/glycol_direct.KDI",
                   "glycol_direct.KDI", "31,279 100,297", "keldbrowse_stream_xvfb");
}

// The script of a request to end while keldbrowse waits on a user: "box",
// the box of a case that cannot be opened (the main window and the box both
// named "keldbrowse"), or "dialog", the Open dialog (Ctrl+O) over the case.
// The signal $4 then goes to keldbrowse, and its exit code to rc.txt, or
// "running" when it still ran 20 s later (it is then killed).
const char* const kWaitingScript = R"sh(
browse="$1"; case="$2"; state="$3"; signal="$4"; keldshot="$5"
: >rc.txt
# Started with SIGINT at its default, which the shell ignores for a job in
# the background.
python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execv(sys.argv[1], sys.argv[1:])' \
  "$browse" "$case" >>browse.out 2>&1 &
pid=$!
up=""
if [ "$state" = box ]; then
  for i in $(seq 1 600); do
    [ "$(xwininfo -root -tree 2>/dev/null | grep -c '"keldbrowse"')" -ge 2 ] && { up=yes; break; }
    process_running "$pid" || break
    sleep 0.1
  done
else
  id=$(wait_for_window "\"$(basename "$case") - keldbrowse\"" "" "$pid")
  if [ -n "$id" ]; then
    settle
    focus_window "$id"
    xdotool key ctrl+o
    [ -n "$(wait_for_window '"Open"' '' "$pid")" ] && up=yes
  fi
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

// SIGTERM and SIGINT end keldbrowse while it waits on a user, a modal box
// or dialog up, and nothing is left beside the case.
TEST(KeldbrowseWindow, EndsOnSigtermAndSigintWhileABoxOrDialogWaits) {
  const std::string missing = app::testing::missingRealWindowTool({"python3"});
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  fs::copy_file(std::string(KELD_BUILD_WINDIR) + "/registry.txt",
                platform::windowsFolder() + "/registry.txt", fs::copy_options::overwrite_existing);
  for (const std::string state : {"box", "dialog"}) {
    for (const std::string signal : {"TERM", "INT"}) {
      SCOPED_TRACE(state + " " + signal);
      const std::string folder =
          platform::tempFolder() + "/keldbrowse_waiting_" + state + "_" + signal;
      fs::remove_all(folder);
      fs::create_directories(folder + "/cases");
      const std::string kdi = folder + "/cases/aircooler.KDI";
      if (state == "dialog")
        fs::copy_file(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI", kdi);
      app::testing::runOnVirtualDisplay(
          {folder, kWaitingScript, {KELD_BROWSE_PROGRAM, kdi, state, signal, KELD_SCREENSHOT_TOOL}, 180, true, true});
      const std::string output =
          contentsOf(folder + "/browse.out") + contentsOf(folder + "/xvfb.out");
      ASSERT_EQ(contentsOf(folder + "/up.txt"), "up\n") << "nothing waited: " << output;
      // Ended: by its event loop (0), or by the watcher when the signal came
      // while the program was busy (the databanks still loading) and not
      // waiting yet.
      const std::string rc = contentsOf(folder + "/rc.txt");
      const std::string bySignal = std::to_string(128 + (signal == "TERM" ? 15 : 2)) + "\n";
      EXPECT_TRUE(rc == "0\n" || rc == bySignal) << rc << output;
      std::vector<std::string> left;
      for (const auto& e : fs::directory_iterator(folder + "/cases"))
        left.push_back(e.path().filename().string());
      EXPECT_EQ(left, (state == "dialog" ? std::vector<std::string>{"aircooler.KDI"}
                                         : std::vector<std::string>{}));
    }
  }
}

}  // namespace keldbrowse_window_test
}  // namespace keld::browser
