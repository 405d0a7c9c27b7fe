// The old-style stream property form in the built keld on a virtual X
// display: keld opens the LPG case of the example alone (a deck of its own);
// Ctrl+F12 opens "Properties (Old Style)", Add Pressure adds a second level
// (its tab chosen, the name box focused), four Tabs reach the reference
// pressure, 11 is typed and Apply stores both levels (xdotool); a screenshot
// of the form against its control image. File > Exit asks whether to save
// the changed case; No ends keld with exit code 0 and the case file as it
// was. The advanced options of the same case are opened from the form with
// the keyboard: a screenshot of the window against its control image, then
// Escape (its Cancel) and the form's Cancel leave the case unchanged, so
// SIGTERM ends keld with 0 and no question. Skipped where Xvfb,
// xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace old_style_smoke_test {

// The input form opens one cascade step in from the work area's top left.
constexpr int kStep = keld::app::testing::kCascadeStepPixels;

using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// After the start (kStartWithCase), it writes the main window's geometry to
// window.txt and the screenshot after Apply to applied.png.
const char* const kOldStyleScript = R"(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  focus_window "$id"
  xdotool key ctrl+F12
  settle_changed "key ctrl+F12"
  xdotool key alt+p
  settle_changed "key alt+p"
  for i in 1 2 3 4; do
    xdotool key Tab
    sleep 0.2
  done
  xdotool type 11
  settle
  xdotool key alt+a
  settle_changed "key alt+a"
  "$keldshot" applied.png >>keld.out 2>&1
fi
)";

// keld run on a virtual display with the example's LPG case alone (a deck
// of its own, in a copy of the example under `folder`), the script between
// the start and the end given; the case file's text before the run, empty
// when the example holds no LPG case.
std::string runWithLpgCase(const std::string& folder, const char* script, const std::string& end) {
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string lpg = keld::app::testing::lpgCaseOf(contentsOf(kdi));
  if (lpg.find("301 STRE S LPG") == std::string::npos) return {};
  std::ofstream(kdi, std::ios::binary | std::ios::trunc) << lpg;
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(keld::app::testing::kStartWithCase) + script + end,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
       180,
       false,
       true});
  return lpg;
}

TEST(KeldOldStyleSmoke, AddPressureAndApplyStoreASecondLevel) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/old_style_smoke";
  const std::string before =
      runWithLpgCase(folder, kOldStyleScript, keld::app::testing::kCloseWithoutSaving);
  ASSERT_FALSE(before.empty()) << "the example's LPG case";
  const std::string kdi = folder + "/cases/aircooler.KDI";
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "asked\n") << "Apply changed the case: " << output;
  EXPECT_EQ(contentsOf(kdi), before) << "nothing saved";

  const auto keldWindow = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(keldWindow) << "no main window: " << output;
  // The form one cascade step in from the work area's top left, below the
  // menu bar and the toolbar, the case's diagram behind it (the status bar's
  // resource figure changes from run to run).
  const QImage shot(QString::fromStdString(folder + "/applied.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  // The reference pressure's box holds the focus: its text cursor blinks.
  const keld::app::testing::PictureRegion cursor{"the reference pressure's cursor",
                                                 QRect(156, 186, 80, 24), 24};
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shot.copy(keldWindow->x + kStep, keldWindow->y + 56 + kStep, 575, 350),
      "old_style_two_levels_xvfb", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR, {cursor}));
}

// After the start (kStartWithCase), it opens the form, moves the focus back
// over the tab strip and Output Options to the advanced button ("Specify
// Mixture..." for LPG's mixture) and presses it; writes the advanced
// window's geometry to advanced.txt and its screenshot to advanced.png;
// Escape cancels the window ("closed" to closed.txt once it is gone), and
// the form's Cancel closes the form.
const char* const kAdvancedScript = R"(
if [ -n "$id" ]; then
  settle
  focus_window "$id"
  xdotool key ctrl+F12
  settle_changed "key ctrl+F12"
  for i in 1 2 3; do
    xdotool key shift+Tab
    sleep 0.2
  done
  xdotool key space
  advanced=$(wait_for_window '"Specify Mixture - Stream 1 LPG"')
  if [ -n "$advanced" ]; then
    settle
    window_geometry "$advanced" >advanced.txt
    "$keldshot" advanced.png >>keld.out 2>&1
    focus_window "$advanced"
    xdotool key Escape
    settle_changed "key Escape"
    xwininfo -root -tree | grep -q '"Specify Mixture - Stream 1 LPG"' || echo closed >closed.txt
  fi
  xdotool key alt+c
  settle_changed "key alt+c"
fi
)";

TEST(KeldOldStyleSmoke, TheAdvancedOptionsOpenByKeyboardAndCancelLeavesTheCase) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/old_style_advanced_smoke";
  const std::string before =
      runWithLpgCase(folder, kAdvancedScript, keld::app::testing::kEndWithSigterm);
  ASSERT_FALSE(before.empty()) << "the example's LPG case";
  const std::string kdi = folder + "/cases/aircooler.KDI";
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  const auto advanced = windowGeometryIn(folder + "/advanced.txt");
  ASSERT_TRUE(advanced) << "no advanced options window: " << output;
  EXPECT_EQ(contentsOf(folder + "/closed.txt"), "closed\n") << "Escape closes it: " << output;
  // Nothing changed: keld ends at SIGTERM without asking to save.
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(kdi), before) << "nothing saved";

  const QImage shot(QString::fromStdString(folder + "/advanced.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  // The lower temperature's box holds the focus: its text cursor blinks.
  const keld::app::testing::PictureRegion cursor{"the lower temperature's cursor",
                                                 QRect(152, 26, 82, 24), 24};
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shot.copy(advanced->x, advanced->y, advanced->width, advanced->height),
      "old_style_advanced_mixture_xvfb", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR, {cursor}));
}

}  // namespace old_style_smoke_test
