// A tabbed input form in the built keld on a virtual X display: a copy of
// the example case on its command line, the Geometry form opened from the
// Input menu by its access keys (Alt+I, G), a number beyond the permitted
// range of the number of passes typed into its box as a user types it
// (xdotool) and Tab: the range warning (a screenshot of the box against its
// control image), Enter, the box shows the check's replacement, the form's
// OK; the form opened again shows the value stored, against its control
// image. File > Exit then asks whether to save the changed case; No ends the
// program with exit code 0 and the case file as it was. Skipped where
// Xvfb, xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

// The input form opens one cascade step in from the work area's top left.
constexpr int kStep = keld::app::testing::kCascadeStepPixels;

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// Writes keld's exit code to rc.txt, the main window's geometry to
// window.txt, the warning box's to warning.txt, and the screenshots of the
// box (warning.png), of the form after Enter (replaced.png) and of the form
// opened again (reopened.png), in the current folder. The form's places are
// those of the main window's client area, one cascade step ($step) in (the
// form opens behind the case's diagram): the box of the number of passes at
// (156, 109), the form's OK at (374, 389).
const char* const kTabFormScript = R"(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key alt+i
  settle
  xdotool key g
  settle_changed "key g"
  xdotool mousemove $((x + step + 156)) $((y + step + 109)) click 1
  settle
  xdotool key ctrl+a
  xdotool type 99
  xdotool key Tab
  box=$(wait_for_window '"Warning"')
  if [ -z "$box" ]; then
    echo "no warning" >>keld.out
  else
    settle
    window_geometry "$box" >warning.txt
    "$keldshot" warning.png >>keld.out 2>&1
    focus_window "$box"
    xdotool key Return
  fi
  settle
  "$keldshot" replaced.png >>keld.out 2>&1
  xdotool mousemove $((x + step + 374)) $((y + step + 389)) click 1
  settle_changed "the click"
  focus_window "$id"
  xdotool key alt+i
  settle
  xdotool key g
  settle_changed "key g"
  "$keldshot" reopened.png >>keld.out 2>&1
fi
)";

TEST(KeldTabFormSmoke, ARangeWarningReplacesTheValueAndTheReopenedFormShowsWhatWasStored) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/tab_form_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               kTabFormScript +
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
  const auto box = windowGeometryIn(folder + "/warning.txt");
  ASSERT_TRUE(box) << "no range warning: " << output;
  const QImage warning(QString::fromStdString(folder + "/warning.png"));
  ASSERT_FALSE(warning.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      warning.copy(box->x, box->y, box->width, box->height), "tab_form_range_warning_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  // The form one cascade step in from the work area's top left, below the
  // menu bar and the toolbar.
  const QRect form(keldWindow->x + kStep, keldWindow->y + 56 + kStep, 548, 361);
  // The reopened form gives the keyboard to its first box, whose caret
  // blinks: the box's first pixels may hold it or not.
  const std::vector<keld::app::testing::PictureRegion> caret = {
      {"caret of the number of passes", QRect(121, 46, 6, 20), 6 * 20}};
  for (const char* shot : {"replaced", "reopened"}) {
    SCOPED_TRACE(shot);
    const QImage picture(QString::fromStdString(folder + "/" + shot + ".png"));
    ASSERT_FALSE(picture.isNull()) << output;
    EXPECT_TRUE(keld::app::testing::matchesControlImage(
        picture.copy(form), std::string("tab_form_") + shot + "_xvfb", KELD_TEST_DIR,
        KELD_TEST_OUTPUT_DIR,
        std::string(shot) == "reopened" ? caret : std::vector<keld::app::testing::PictureRegion>{}));
  }
}

}  // namespace
