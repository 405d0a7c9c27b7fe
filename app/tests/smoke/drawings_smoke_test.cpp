// The drawings in the built keld on a virtual X display: a copy of the
// example case on keld's command line (the case's diagram comes up with it),
// the View menu's diagram entry ("Process &Diagram" in this program) chosen
// with the keyboard: the diagram shows in the main window's area, the menu
// closed
// (a screenshot against its control image). File > Exit then ends keld without a
// question, with exit code 0 and the case file as it was. And the tube-pass
// layout window as the input rules open it: a copy of the example without
// its symmetrical pass rule, the Geometry form's bundle relative direction
// typed and applied; pass 2 chosen and a rectangle of tubes dragged with
// the mouse (screenshots before and after against their control images);
// File > Exit asks about the changed case and No ends keld, the case file as it
// was. Skipped where Xvfb, xwininfo or xdotool is missing.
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

// After the start (kStartWithCase), it writes the main window's geometry to
// window.txt and the screenshot to diagram.png.
const char* const kDiagramScript = R"(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key alt+v
  settle
  xdotool key d
  settle_changed "key d"
  xdotool mousemove $((x + 600)) $((y + 400))
  settle
  "$keldshot" diagram.png >>keld.out 2>&1
fi
)";
// The rest of the script: the question awaited after the user's close.
const char* const kDiagramScriptEnd = R"(
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  question=$(xdotool search --onlyvisible --name '^KELD Warning Message  4$' 2>/dev/null | head -n 1)
  if [ -n "$question" ]; then
    echo asked >asked.txt
    focus_window "$question"
    xdotool key alt+n
  fi
  sleep 0.1
done
wait "$pid"
echo $? >>rc.txt
exit 0
)";

TEST(KeldDrawingsSmoke, TheViewMenuShowsTheExchangerDiagramOfTheCase) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/drawings_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay(
      {folder, std::string(keld::app::testing::kStartWithCase) + kDiagramScript +
           keld::app::testing::kExitByMenu + kDiagramScriptEnd,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi}, 120, false, true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "") << "the diagram changes nothing";
  EXPECT_EQ(contentsOf(kdi), before);
  const auto keldWindow = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(keldWindow) << "no main window: " << output;
  const QImage shot(QString::fromStdString(folder + "/diagram.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  // The diagram at the work area's top left, below the menu bar and the
  // toolbar.
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shot.copy(keldWindow->x, keldWindow->y + 56, 640, 300), "drawings_diagram_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

// After the start (kStartWithCase), the Geometry form from the Input menu
// (its Bundle tab first; in the main window's client area the box "Bundle
// relative direction" at (173, 195), Apply at (326, 406)), 5 typed and
// applied: the input rules open the tube-pass layout window (at the
// screen's top left, no window manager). Its geometry goes to layout.txt,
// the screen before the drag to before.png; pass 2's button at (73, 29) of
// the window, a drag with the left button from the first tube of row 2 to
// the thirteenth of row 1, then after.png.
const char* const kLayoutScript = R"(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key alt+i
  settle
  xdotool key g
  settle_changed "key g"
  xdotool mousemove $((x + 173)) $((y + 195)) click 1
  settle
  xdotool type 5
  settle
  xdotool mousemove $((x + 326)) $((y + 406)) click 1
  layout=$(wait_for_window '"Pass Layout for Non-symmetrical Bundle"')
  if [ -n "$layout" ]; then
    settle
    window_geometry "$layout" >layout.txt
    read lx ly lw lh <layout.txt
    "$keldshot" before.png >>keld.out 2>&1
    focus_window "$layout"
    xdotool mousemove $((lx + 73)) $((ly + 29)) click 1
    settle
    xdotool mousemove $((lx + 41)) $((ly + 86))
    settle
    xdotool mousedown 1
    settle
    xdotool mousemove $((lx + 150)) $((ly + 90))
    settle
    xdotool mousemove $((lx + 296)) $((ly + 96))
    settle
    xdotool mouseup 1
    settle
    "$keldshot" after.png >>keld.out 2>&1
  fi
fi
)";

TEST(KeldDrawingsSmoke, TheLayoutWindowOpenedByTheInputRulesTakesADrag) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/drawings_layout_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  {
    // A bundle without its symmetrical pass rule (record 106): the window
    // edits the passes tube by tube.
    std::string text = contentsOf(kdi), kept;
    std::size_t from = 0;
    while (from < text.size()) {
      const std::size_t end = std::min(text.find('\n', from), text.size());
      const std::string line = text.substr(from, end - from + 1);
      if (line.rfind("106 ", 0) != 0) kept += line;
      from = end + 1;
    }
    std::ofstream(kdi, std::ios::binary | std::ios::trunc) << kept;
  }
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(keld::app::testing::kStartWithCase) + kLayoutScript +
           keld::app::testing::kCloseWithoutSaving,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
       150,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "asked\n") << "the case was changed: " << output;
  EXPECT_EQ(contentsOf(kdi), before) << "nothing saved";
  const auto layout = windowGeometryIn(folder + "/layout.txt");
  ASSERT_TRUE(layout) << "the input rules opened no layout window: " << output;
  // The window before the drag (every tube in pass 1) and after it (the
  // dragged tubes in pass 2's colour, the counts changed).
  const QImage first(QString::fromStdString(folder + "/before.png"));
  const QImage second(QString::fromStdString(folder + "/after.png"));
  ASSERT_FALSE(first.isNull()) << output;
  ASSERT_FALSE(second.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      first.copy(layout->x, layout->y, layout->width, layout->height), "drawings_layout_before_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      second.copy(layout->x, layout->y, layout->width, layout->height), "drawings_layout_dragged_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
