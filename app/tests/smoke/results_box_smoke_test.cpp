// The results reader's box after a run in the built keld on a virtual X
// display with a window manager (openbox), as on a desktop: the example case
// (two cases) on the command line, F4, the engine's outputs awaited
// (bounded); the box "Multiple Control Sections Found. Please Check .KDF
// File." is painted: its picture, taken while it waits for the user, shows
// its text (against its control image). A click on its OK button answers it,
// as a user answers it, and the program then ends on SIGTERM with exit code
// 0. Skipped where a tool of the real-window tests
// (with a window manager) is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// Writes whether the outputs came to outputs.txt, the box's geometry to
// box.txt and the screenshot with it to box.png, and "answered" to
// answered.txt once a click on OK closed it; wm.txt says which window
// manager runs. OK is the box's one button, in
// its bottom right corner (where its control image has it).
const char* const kResultsBoxScript = R"sh(
xprop -root _NET_SUPPORTING_WM_CHECK >wm.txt 2>&1
if [ -n "$id" ]; then
  sleep 1
  focus_window "$id"
  xdotool key F4
  await_outputs
  box=$(wait_for_window '"KELD"' '' "$pid")
  if [ -z "$box" ]; then
    echo "no box" >>keld.out
  else
    sleep 2
    window_geometry "$box" >box.txt
    "$keldshot" box.png >>keld.out 2>&1
    read bx by bw bh <box.txt
    xdotool mousemove $((bx + bw - 51)) $((by + bh - 23)) click 1
    for i in $(seq 1 100); do
      xwininfo -id "$box" >/dev/null 2>&1 || { echo answered >answered.txt; break; }
      xwininfo -id "$box" 2>/dev/null | grep -q IsUnMapped && { echo answered >answered.txt; break; }
      sleep 0.1
    done
  fi
fi
)sh";

TEST(KeldResultsBoxSmoke, TheBoxAfterTheResultsReadIsPaintedAndAnswered) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool({}, true);
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/results_box_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(keld::app::testing::kStartWithCase) + keld::app::testing::kAwaitOutputs +
           kResultsBoxScript + keld::app::testing::kEndWithSigterm,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
       240,
       false,
       true,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_NE(contentsOf(folder + "/wm.txt").find("window id"), std::string::npos)
      << "no window manager ran: " << contentsOf(folder + "/wm.txt");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  ASSERT_EQ(contentsOf(folder + "/outputs.txt"), "outputs\n") << output;
  const auto box = windowGeometryIn(folder + "/box.txt");
  ASSERT_TRUE(box) << "no box: " << output;
  const QImage shot(QString::fromStdString(folder + "/box.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shot.copy(box->x, box->y, box->width, box->height), "results_two_cases_box_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  EXPECT_EQ(contentsOf(folder + "/answered.txt"), "answered\n") << output;
}

}  // namespace
