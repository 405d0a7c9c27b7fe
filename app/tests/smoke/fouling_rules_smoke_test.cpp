// The fouling option on the Process form in the built keld on a virtual X
// display: a copy of the example case on its command line, the form opened
// by its Input menu shortcut (Shift+F5), its Fouling tab clicked, the
// fouling option moved to "Fouling correlation (record 241)" with the arrow
// keys and Apply (Alt+A) as a user does it (xdotool):
// the box that points to the Tubeside Options form (a screenshot against its
// control image), Enter, and the tab with its three field groups disabled
// (a screenshot against its control image). File > Exit then asks whether to
// save the changed case; No ends the program. Skipped where Xvfb,
// xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

// The input form opens one cascade step in from the work area's top left.
constexpr int kStep = keld::app::testing::kCascadeStepPixels;

using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// Writes keld's exit code to rc.txt, the main window's geometry to
// window.txt, the box's to box.txt, and the screenshots of the box (box.png)
// and of the form after Enter (disabled.png), in the current folder. The
// form opens one cascade step ($step) in from the work area's top left, the
// case's diagram behind it; the places are the form's: its Fouling tab at (260, 354) of
// the main window, the fouling option's list at (192, 109). The example's
// option is 1, the constant fouling resistance: two entries down is the
// correlation.
const char* const kFoulingRulesScript = R"(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  focus_window "$id"
  xdotool key shift+F5
  settle_changed "key shift+F5"
  read x y w h <window.txt
  xdotool mousemove $((x + step + 262)) $((y + step + 357)) click 1
  settle_changed "the click"
  # The fouling option's list, opened by a click; two entries down and
  # Enter choose the correlation; Alt+A is Apply.
  xdotool mousemove $((x + step + 192)) $((y + step + 109)) click 1
  settle
  xdotool key Down Down Return
  settle
  xdotool key alt+a
  box=$(wait_for_window '"KELD"')
  if [ -z "$box" ]; then
    echo "no fouling box" >>keld.out
  else
    settle
    window_geometry "$box" >box.txt
    "$keldshot" box.png >>keld.out 2>&1
    focus_window "$box"
    xdotool key Return
  fi
  settle
  "$keldshot" disabled.png >>keld.out 2>&1
fi
)";

TEST(KeldFoulingRulesSmoke,
     TheFoulingCorrelationPointsToTheTubesideOptionsAndDisablesTheTabsFields) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/fouling_rules_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               kFoulingRulesScript +
                                               keld::app::testing::kCloseWithoutSaving,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           180,
                                           false,
                                           true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "asked\n") << "the option was stored: " << output;
  EXPECT_EQ(contentsOf(kdi), before) << "nothing saved";

  const auto keldWindow = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(keldWindow) << "no main window: " << output;
  const auto box = windowGeometryIn(folder + "/box.txt");
  ASSERT_TRUE(box) << "no fouling box: " << output;
  const QImage boxShot(QString::fromStdString(folder + "/box.png"));
  ASSERT_FALSE(boxShot.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      boxShot.copy(box->x, box->y, box->width, box->height), "fouling_rules_box_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  // The form one cascade step in from the work area's top left, below the
  // menu bar and the toolbar.
  const QRect form(keldWindow->x + kStep, keldWindow->y + 56 + kStep, 548, 361);
  const QImage disabled(QString::fromStdString(folder + "/disabled.png"));
  ASSERT_FALSE(disabled.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      disabled.copy(form), "fouling_rules_disabled_xvfb", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
