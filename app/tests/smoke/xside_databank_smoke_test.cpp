// The X-side user databank window in the built keld on a virtual X display:
// a copy of the example case on its command line, the X-side Performance
// form opened by its Input menu shortcut (Shift+F7), its First Fin Data tab
// clicked, the format of input data moved to "From the X-side user
// databank" with the arrow keys and Apply (Alt+A) as a user does it
// (xdotool): the window "X-side Performance Databank" opens, top-level and
// without owner, over the form (a screenshot against its control image; the
// test's own Windows folder and the program folder hold no XSUSER.DAT, so it
// shows its no-data state).
// File > Exit then asks whether to save the changed case; No ends the program.
// Skipped where Xvfb, xwininfo or xdotool is missing.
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

// Writes the main window's geometry to window.txt, the databank window's to
// databank.txt and a screenshot with the databank window (databank.png), in
// the current folder. The form opens one cascade step ($step) in from the work area's top
// left, the case's diagram behind it; the places are the form's: its First
// Fin Data tab at (209, 354) of the main window, the first set's format list
// at (192, 109). The example's format is 0; one entry down is the databank.
const char* const kXsideDatabankScript = R"(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  focus_window "$id"
  xdotool key shift+F7
  settle_changed "key shift+F7"
  read x y w h <window.txt
  xdotool mousemove $((x + step + XTAB)) $((y + step + YTAB)) click 1
  settle_changed "the click"
  xdotool mousemove $((x + step + XLIST)) $((y + step + YLIST)) click 1
  settle
  xdotool key Down Return
  settle
  xdotool key alt+a
  db=$(wait_for_window '"X-side Performance Databank"')
  if [ -z "$db" ]; then
    echo "no databank window" >>keld.out
  else
    settle
    window_geometry "$db" >databank.txt
    "$keldshot" databank.png >>keld.out 2>&1
  fi
fi
)";

std::string script() {
  std::string s = kXsideDatabankScript;
  const std::pair<const char*, const char*> places[] = {
      {"XTAB", "209"}, {"YTAB", "354"}, {"XLIST", "192"}, {"YLIST", "109"}};
  for (const auto& [key, value] : places)
    for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key))
      s.replace(at, std::string(key).size(), value);
  return s;
}

TEST(KeldXsideDatabankSmoke, TheDatabankFormatOpensTheDatabankWindowOverTheForm) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/xside_databank_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               script() + keld::app::testing::kCloseWithoutSaving,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           180,
                                           false,
                                           true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "asked\n") << "the format was stored: " << output;
  EXPECT_EQ(contentsOf(kdi), before) << "nothing saved";
  const auto window = windowGeometryIn(folder + "/databank.txt");
  ASSERT_TRUE(window) << "no databank window: " << output;
  const QImage shot(QString::fromStdString(folder + "/databank.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shot.copy(window->x, window->y, window->width, window->height), "xside_databank_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
