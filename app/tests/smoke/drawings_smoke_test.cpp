// The drawings in the built keld on a virtual X display: a copy of the
// example case on keld's command line (the case's diagram comes up with it),
// the View menu's diagram entry ("Process &Diagram" in this program) chosen
// with the keyboard: the diagram shows in the main window's area, the menu
// closed
// (a screenshot against its control image). SIGTERM then ends keld without a
// question, with exit code 0 and the case file as it was. Skipped where
// xvfb-run, xauth, xwininfo or xdotool is missing.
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

using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// After the start (kStartWithCase), it writes the main window's geometry to
// window.txt and the screenshot to diagram.png.
const char* const kDiagramScript = R"(
if [ -n "$id" ]; then
  sleep 1
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key alt+v
  sleep 0.7
  xdotool key d
  sleep 2
  xdotool mousemove $((x + 600)) $((y + 400))
  sleep 1
  "$keldshot" diagram.png >>keld.out 2>&1
fi
kill -TERM "$pid"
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
      keld::app::testing::missingTool({"xvfb-run", "xauth", "xwininfo", "xdotool", "timeout"});
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/drawings_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string before = contentsOf(kdi);
  keld::app::testing::runOnVirtualDisplay(
      {folder, std::string(keld::app::testing::kStartWithCase) + kDiagramScript,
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

}  // namespace
