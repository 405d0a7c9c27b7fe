// The input field rules in the built keld on a virtual X display: a copy of
// the example case on keld's command line (one fin type), the Geometry form
// opened from the Input menu, its Tubes tab chosen, the keyboard walked by
// Tab to "Number of fin types", 2 typed (xdotool) and Apply: the diameters
// of tube type 2 are offered, those of types 3 and 4 stay greyed (a
// screenshot against its control image). The Fins form opened from the
// Input menu (Shift+F3) then shows two fin tabs (against its control
// image). File > Exit asks whether to save the changed case; No ends keld with
// exit code 0 and the case file as it was. Skipped where Xvfb,
// xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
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

// After the start (kStartWithCase), it writes keld's exit code to rc.txt,
// the main window's geometry to window.txt and the screenshots of the
// Geometry form after Apply (geometry.png) and of the Fins form
// (fins.png). The places are those of the main window's client area: the
// Tubes tab at (156, 354) and the form's Apply at (309, 389). The Tubes tab
// gives its first box, "Effective tube length", the focus; nine Tabs pass
// the enabled boxes to "Number of fin types".
const char* const kFieldRulesScript = R"(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key alt+i
  settle
  xdotool key g
  settle_changed "key g"
  xdotool mousemove $((x + step + 156)) $((y + step + 354)) click 1
  settle_changed "the click"
  for i in 1 2 3 4 5 6 7 8 9; do
    xdotool key Tab
    sleep 0.1
  done
  settle
  xdotool type 2
  settle
  xdotool mousemove $((x + step + 309)) $((y + step + 389)) click 1
  settle_changed "the click"
  "$keldshot" geometry.png >>keld.out 2>&1
  xdotool key shift+F3
  settle_changed "key shift+F3"
  "$keldshot" fins.png >>keld.out 2>&1
fi
)";

TEST(KeldFieldRulesSmoke, TwoFinTypesTypedOnTheGeometryFormOfferTwoTubeTypesAndTwoFinTabs) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/field_rules_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               kFieldRulesScript +
                                               keld::app::testing::kCloseWithoutSaving,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           180,
                                           false,
                                           true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "asked\n") << "the case was changed: " << output;
  EXPECT_EQ(contentsOf(kdi), before) << "nothing saved";

  const auto keldWindow = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(keldWindow) << "no main window: " << output;
  // The Geometry form one cascade step in from the work area's top left
  // (the case's diagram behind it), below the menu bar and the toolbar; the
  // Fins form a further step below and to the right.
  const QImage geometry(QString::fromStdString(folder + "/geometry.png"));
  ASSERT_FALSE(geometry.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      geometry.copy(keldWindow->x + kStep, keldWindow->y + 56 + kStep, 548, 361),
      "rules_geometry_two_fin_types_xvfb", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  const QImage fins(QString::fromStdString(folder + "/fins.png"));
  ASSERT_FALSE(fins.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      fins.copy(keldWindow->x + kStep, keldWindow->y + 56 + kStep, 565, 378),
      "rules_fins_two_fin_types_xvfb", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
