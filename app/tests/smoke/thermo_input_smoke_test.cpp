// The thermodynamics input window in the built keld on a virtual X display.
// keld opens a copy of the example case; the Physical Properties command
// (Shift+F12) opens "NORV Thermo - Properties Input" over the case's streams
// (a screenshot of the window against its control image). The pressure of
// the first stream's first level is typed anew, the window closed with
// its close box and the question whether to keep the changes answered Yes; File
// Save (Ctrl+S) writes the case, whose record 303 then holds the typed
// pressure (450000 Pa, 4.5 in the case's bar), and SIGTERM ends keld
// without a question. The data source is first set to "Points from the
// case tables": a stream whose source is not set here keeps no change. Skipped where
// Xvfb, xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// After the start (kStartWithCase): the main window's geometry to
// window.txt, the screenshot of the window as it opened (shown.png), the
// keep-the-changes box's geometry (kept.txt), the screenshot after the save
// (saved.png); kCloseWithoutSaving then ends keld. The window opens one
// cascade step ($step) in from the work area's top left, the case's diagram
// behind it; the places are the window's, from the main window's client
// area: the data source list at (400, 126), the level's pressure box at
// (560, 219) and the window's system-menu icon at (13, 68).
const char* const kThermoScript = R"(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key shift+F12
  settle_changed "key shift+F12"
  "$keldshot" shown.png >>keld.out 2>&1
  # The data source: the last entry, "Points from the case tables".
  xdotool mousemove $((x + step + 400)) $((y + step + 126)) click 1
  settle
  xdotool key End Return
  settle
  # The selected level's pressure.
  xdotool mousemove $((x + step + 560)) $((y + step + 219)) click 1
  settle
  xdotool key ctrl+a
  xdotool type 450000
  xdotool key Tab
  settle
  "$keldshot" typed.png >>keld.out 2>&1
  # The window's close box: its system menu's last entry, Close.
  xdotool mousemove $((x + step + 13)) $((y + step + 68)) click 1
  settle
  xdotool key Up Return
  settle_changed "key Up Return"
  "$keldshot" closing.png >>keld.out 2>&1
  box=$(wait_for_window '"KELD"')
  if [ -z "$box" ]; then
    echo "no keep question" >>keld.out
  else
    window_geometry "$box" >kept.txt
    focus_window "$box"
    xdotool key alt+y
  fi
  settle
  focus_window "$id"
  xdotool key ctrl+s
  settle_changed "key ctrl+s"
  "$keldshot" saved.png >>keld.out 2>&1
fi
)";

// The text of record 303's first line of stream 1 in a deck.
std::string firstRecord303(const std::string& deck) {
  std::istringstream lines(deck);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("303", 0) == 0) return line;
  return {};
}

TEST(KeldThermoInputSmoke, TheWindowShowsTheCasesStreamsAndAKeptPressureIsSaved) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/thermo_input_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(keld::app::testing::kStartWithCase) + kThermoScript +
           keld::app::testing::kCloseWithoutSaving,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
       180,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "") << "saved: no question at the end";
  const auto keldWindow = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(keldWindow) << "no main window: " << output;
  const QImage shown(QString::fromStdString(folder + "/shown.png"));
  ASSERT_FALSE(shown.isNull()) << output;
  // The main window above its status bar, whose resources figure varies.
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shown.copy(keldWindow->x, keldWindow->y, keldWindow->width, keldWindow->height - 30),
      "thermo_input_xvfb", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  EXPECT_TRUE(windowGeometryIn(folder + "/kept.txt")) << "no keep question: " << output;
  const std::string after = contentsOf(kdi);
  EXPECT_NE(after, before) << "the case was saved";
  // 450000 Pa in the case's bar.
  EXPECT_NE(firstRecord303(after).find(" 4.5 "), std::string::npos) << firstRecord303(after);
}

}  // namespace
