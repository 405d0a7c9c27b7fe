// The X-side inlet distribution in the built keld on a virtual X display.
// keld opens a copy of the example case whose record 602 gives one element
// across the bundle; the Distribution form is opened from the Input menu
// and "Number of elements across bundle" 3 typed (xdotool) and stored with
// OK, which opens the inlet distribution form on the 2 x 3 grids of the
// case's records 603 and 604. A mass-flux cell is emptied and OK pressed:
// message 40 (a screenshot of the box against its control image), and the
// form stays. The cell filled with 20 and OK: the form stores and closes.
// Reopened the same way (1, then 3 again, across), its grids show what was
// stored, the fluxes normalised to 100 % (against its control image).
// File > Exit then asks whether to save the changed case; No ends keld with
// exit code 0 and the case file as it was. The Distribution form's
// Temperatures tab of a case whose line 604A has values of its own shows
// both lines of record 604, a column each, scrolled to the last row too
// (against control images). Skipped where Xvfb, xwininfo or xdotool is
// missing.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// After the start (kStartWithCase), it writes keld's exit code to rc.txt,
// the main window's geometry to window.txt, the screenshot of the form as
// it opened (opened.png), the message box's geometry (refused.txt) and
// screenshot (refused.png), the screenshot after the box (kept.png) and
// after the second OK (closed.png), and that of the form reopened
// (reopened.png). The places are those of the main window's client area:
// the box of the number of elements across at (416, 178) and the
// Distribution form's OK at (374, 389), both one cascade step ($step) in
// (the tabbed form opens behind the case's diagram); the inlet distribution
// form, which opens at the work area's top left, its top-left mass-flux
// cell at (106, 134) and its OK at (260, 225).
const char* const kDistributionScript = R"(
# The Distribution form from the Input menu, "Number of elements across
# bundle" set to $1 and the form's OK.
store_across() {
  focus_window "$id"
  xdotool key alt+i
  settle
  xdotool key d
  settle_changed "key d"
  xdotool mousemove $((x + step + 416)) $((y + step + 178)) click 1
  settle
  xdotool key End BackSpace
  xdotool type "$1"
  xdotool mousemove $((x + step + 374)) $((y + step + 389)) click 1
  settle_changed "the click"
}
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  store_across 3
  "$keldshot" opened.png >>keld.out 2>&1
  # The top-left mass-flux cell emptied, then OK.
  xdotool mousemove $((x + 106)) $((y + 134)) click 1
  settle
  xdotool key space
  settle
  xdotool mousemove $((x + 260)) $((y + 225)) click 1
  box=$(wait_for_window '"KELD Warning Message  40"')
  if [ -z "$box" ]; then
    echo "no message 40" >>keld.out
  else
    settle
    window_geometry "$box" >refused.txt
    "$keldshot" refused.png >>keld.out 2>&1
    focus_window "$box"
    xdotool key Return
  fi
  settle
  "$keldshot" kept.png >>keld.out 2>&1
  # The cell filled, then OK.
  xdotool mousemove $((x + 106)) $((y + 134)) click 1
  settle
  xdotool type 20
  settle
  xdotool mousemove $((x + 260)) $((y + 225)) click 1
  settle_changed "the click"
  "$keldshot" closed.png >>keld.out 2>&1
  # Opened again: one element across stored (the form shows that grid and
  # closes unstored with OK), then three again.
  store_across 1
  xdotool mousemove $((x + 260)) $((y + 225)) click 1
  settle_changed "the click"
  store_across 3
  "$keldshot" reopened.png >>keld.out 2>&1
fi
)";

// A copy of the example case in `folder` with the line `line` of it
// replaced by `by`; empty when the example has no such line.
std::string exampleWithLine(const std::string& folder, const std::string& line,
                            const std::string& by) {
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  std::string deck = contentsOf(kdi);
  const auto at = deck.find(line);
  if (at == std::string::npos) return "";
  deck.replace(at, line.size(), by);
  std::ofstream(kdi, std::ios::binary | std::ios::trunc) << deck;
  return kdi;
}

// Runs keld on the case with the script between the start and the close
// that asks to save a changed case (answered No); gives the output of keld
// and of the display.
std::string runWithCase(const std::string& folder, const char* script, const std::string& kdi) {
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               script + keld::app::testing::kCloseWithoutSaving,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           180,
                                           false,
                                           true});
  return contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
}

TEST(KeldDistributionSmoke, ARefusedStoreKeepsTheFormAndTheReopenedGridsShowWhatWasStored) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/distribution_smoke";
  // One element across the bundle, so that typing 3 is a change to store.
  const std::string kdi =
      exampleWithLine(folder, "602          2         3", "602          2         1");
  ASSERT_FALSE(kdi.empty()) << "the example's record 602";
  const std::string before = contentsOf(kdi);
  const std::string output = runWithCase(folder, kDistributionScript, kdi);
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "asked\n") << "the case was changed: " << output;
  EXPECT_EQ(contentsOf(kdi), before) << "nothing saved";

  const auto keldWindow = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(keldWindow) << "no main window: " << output;
  const auto box = windowGeometryIn(folder + "/refused.txt");
  ASSERT_TRUE(box) << "no message 40: " << output;
  const QImage refused(QString::fromStdString(folder + "/refused.png"));
  ASSERT_FALSE(refused.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      refused.copy(box->x, box->y, box->width, box->height), "distribution_refused_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  // The inlet distribution form at the work area's top left, below the menu
  // bar and the toolbar: as it opened, kept after the box, gone after the
  // store and shown again with the stored values.
  const QRect form(keldWindow->x, keldWindow->y + 56, 569, 227);
  for (const char* shot : {"opened", "kept", "closed", "reopened"}) {
    SCOPED_TRACE(shot);
    const QImage picture(QString::fromStdString(folder + "/" + shot + ".png"));
    ASSERT_FALSE(picture.isNull()) << output;
    EXPECT_TRUE(keld::app::testing::matchesControlImage(
        picture.copy(form), std::string("distribution_") + shot + "_xvfb", KELD_TEST_DIR,
        KELD_TEST_OUTPUT_DIR));
  }
}

// The Distribution form from the Input menu, its Temperatures tab chosen
// with the mouse (at its place in the strip, one cascade step in): the grid
// shows a column per line of record 604, the second line (604A) with the
// values of its own that the case gives it (against its control image).
const char* const kTemperatureLinesScript = R"(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key alt+i
  settle
  xdotool key d
  settle_changed "key d"
  xdotool mousemove $((x + step + 203)) $((y + step + 355)) click 1
  settle_changed "the click"
  "$keldshot" temperatures.png >>keld.out 2>&1
  # The grid scrolled down by the wheel: its last row.
  xdotool mousemove $((x + step + 300)) $((y + step + 250)) click 5
  settle_changed "the wheel"
  "$keldshot" scrolled.png >>keld.out 2>&1
fi
)";

TEST(KeldDistributionSmoke, TheTemperatureTabShowsEveryLineOfRecord604) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/distribution_lines_smoke";
  // The second line of record 604 with temperatures of its own.
  const std::string kdi =
      exampleWithLine(folder, "604A        21      31.5        22       30.        23       30.",
                      "604A        21       33.        22       32.        23       28.");
  ASSERT_FALSE(kdi.empty()) << "the example's line 604A";
  const std::string before = contentsOf(kdi);
  const std::string output = runWithCase(folder, kTemperatureLinesScript, kdi);
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "") << "nothing typed, nothing to save: " << output;
  EXPECT_EQ(contentsOf(kdi), before) << "nothing saved";
  const auto keldWindow = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(keldWindow) << "no main window: " << output;
  // The Distribution form, one cascade step in from the work area's top
  // left, as chosen and scrolled.
  const QRect form(keldWindow->x + 17, keldWindow->y + 72, 541, 354);
  for (const char* shot : {"temperatures", "scrolled"}) {
    SCOPED_TRACE(shot);
    const QImage picture(QString::fromStdString(folder + "/" + shot + ".png"));
    ASSERT_FALSE(picture.isNull()) << output;
    EXPECT_TRUE(keld::app::testing::matchesControlImage(
        picture.copy(form), std::string("distribution_") + shot + "_lines_xvfb", KELD_TEST_DIR,
        KELD_TEST_OUTPUT_DIR));
  }
}

}  // namespace
