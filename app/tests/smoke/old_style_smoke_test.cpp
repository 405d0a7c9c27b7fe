// The old-style stream property form in the built keld on a virtual X
// display: keld opens the LPG case of the example alone (a deck of its own);
// Ctrl+F12 opens "Properties (Old Style)", Add Pressure adds a second level
// (its tab chosen, the name box focused), four Tabs reach the reference
// pressure, 11 is typed and Apply stores both levels (xdotool); a screenshot
// of the form against its control image. SIGTERM asks whether to save
// the changed case; No ends keld with exit code 0 and the case file as it
// was. Skipped where xvfb-run, xauth, xwininfo or xdotool is missing.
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
  sleep 1
  window_geometry "$id" >window.txt
  focus_window "$id"
  xdotool key ctrl+F12
  sleep 2
  xdotool key alt+p
  sleep 1
  for i in 1 2 3 4; do
    xdotool key Tab
    sleep 0.2
  done
  xdotool type 11
  sleep 0.5
  xdotool key alt+a
  sleep 1.5
  "$keldshot" applied.png >>keld.out 2>&1
fi
)";

TEST(KeldOldStyleSmoke, AddPressureAndApplyStoreASecondLevel) {
  const std::string missing =
      keld::app::testing::missingTool({"xvfb-run", "xauth", "xwininfo", "xdotool", "timeout"});
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/old_style_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  {
    const std::string lpg = keld::app::testing::lpgCaseOf(contentsOf(kdi));
    ASSERT_NE(lpg.find("301 STRE S LPG"), std::string::npos) << "the example's LPG case";
    std::ofstream(kdi, std::ios::binary | std::ios::trunc) << lpg;
  }
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               kOldStyleScript +
                                               keld::app::testing::kCloseWithoutSaving,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           180,
                                           false,
                                           true});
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

}  // namespace old_style_smoke_test
