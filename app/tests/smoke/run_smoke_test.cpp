// The calculation run in the built keld on a virtual X display: a copy of
// the example case on its command line, F4 pressed as a user presses it
// (xdotool), the engine's outputs awaited (bounded), the results reader's
// box of a file of two cases answered with Enter, a screenshot of the main
// window's corner where the status window stands compared with a control
// image, and SIGTERM, which ends the program with exit code 0. Skipped where
// Xvfb, xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;

// Writes keld's exit code to rc.txt, the main window's client geometry to
// window.txt, whether the outputs came to outputs.txt and the screenshot to
// shot.png, all in the current folder.
const char* const kRunScript = R"(
if [ -n "$id" ]; then
  settle
  xdotool windowfocus --sync "$id" >>keld.out 2>&1
  xdotool key F4 >>keld.out 2>&1
  stem="${case%.KDI}"
  for i in $(seq 1 1200); do
    [ -s "$stem.KDF" ] && [ -s "$stem.KDE" ] && break
    sleep 0.1
  done
  [ -s "$stem.KDF" ] && echo outputs >outputs.txt
  # The results reader's box, then the windows settle.
  box=$(wait_for_window '"KELD"')
  if [ -z "$box" ]; then
    echo "no box of the results reader" >>keld.out
  else
    settle "the box"
    focus_window "$box"
    xdotool key Return >>keld.out 2>&1
    settle_changed "Return on the box"
  fi
  window_geometry "$id" >window.txt
  "$keldshot" shot.png >>keld.out 2>&1
fi
kill -TERM "$pid"
wait "$pid"
echo $? >>rc.txt
exit 0
)";

TEST(KeldRunSmoke, F4RunsTheExampleAndSigtermEndsTheProgram) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/run_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) + kRunScript,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           300,
                                           false,
                                           true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  ASSERT_TRUE(fs::exists(folder + "/outputs.txt")) << output;
  std::istringstream kdf(contentsOf(folder + "/cases/aircooler.KDF"));
  int controls = 0;
  for (std::string line; std::getline(kdf, line);)
    controls += line.rfind(" %%CONTROL", 0) == 0;
  EXPECT_EQ(controls, 2);

  const auto placed = keld::app::testing::windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(placed) << "no main window geometry: " << output;
  const auto [x, y, width, height] = *placed;
  QImage shot(QString::fromStdString(folder + "/shot.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  // The corner of the client area: the menu bar, the toolbar and the status
  // window at the area's top left (7545 x 3255 twips at 15 to the pixel).
  // The file line names the case run, whose path is the test's own folder:
  // it is left out of the picture (the offscreen run tests check its text).
  const QImage corner = shot.copy(x, y, std::min(width, 503), std::min(height, 300));
  const std::vector<keld::app::testing::PictureRegion> fileLine = {
      {"file line", QRect(66, 106, 437, 20), 437 * 20}};
  EXPECT_TRUE(keld::app::testing::matchesControlImage(corner, "run_status_corner_xvfb",
                                                      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
                                                      fileLine));
}

}  // namespace
