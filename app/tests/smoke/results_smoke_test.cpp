// The results windows in the built keld on a virtual X display, reached as
// a user reaches them (xdotool): the example's first case run with F4, its
// "Results Summary" from the Output menu by the access keys, Edit > Copy
// read back from the X clipboard (xclip), and the detailed results window's
// "T/S Temp." drawing its graph; and the example's condenser, opened with
// its results beside it, whose "&Graphical Results" turns to the Flow Maps
// page with Ctrl+Tab. The results windows live inside the main window, so
// the scripts find the main window by its title and wait for what is drawn
// inside it; each picture is compared with its control image. SIGTERM ends
// the program with exit code 0. Skipped where Xvfb, xwininfo,
// xdotool or xclip is missing.
#include <gtest/gtest.h>

#include <QImage>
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
using keld::app::testing::windowGeometryIn;

// Record 010 as the example gives it, and with the detailed tables.
constexpr const char* kPlain010 = "010          1         1         0        60         0";
constexpr const char* kDetailed010 = "010          1         1         1        60         0";

// The example deck's text; its cases start at their START lines.
std::string exampleText() { return contentsOf(KELD_SOURCE_DIR "/examples/aircooler.KDI"); }

// The work area of the main window (below the menu bar and the toolbar,
// above the status bar), where the results windows stand.
QImage workArea(const QImage& shot, const keld::app::testing::WindowGeometry& g) {
  const int menuBar = 19, toolbar = 37, statusBar = 21;
  return shot.copy(g.x, g.y + menuBar + toolbar, g.width,
                   g.height - menuBar - toolbar - statusBar);
}

// The summary: F4 runs the first case; Alt+O, S opens "Results Summary";
// Alt+E, C copies it; Window > Close All; the detailed results window
// (Alt+O, G), its Detailed Results page (Ctrl+Tab) and the option
// "T/S Temp." clicked. Writes
// window.txt, summary.png, clipboard.txt, detailed.png, graph.png and rc.txt.
const char* const kSummaryScript = R"sh(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key F4
  await_outputs
  # The run's status window closes its progress; the windows settle.
  settle
  focus_window "$id"
  xdotool key alt+o
  settle
  xdotool key s
  settle_changed "key s"
  "$keldshot" summary.png >>keld.out 2>&1
  xdotool key alt+e
  settle
  xdotool key c
  settle_changed "key c"
  xclip -o -selection clipboard >clipboard.txt 2>>keld.out
  # Window > Close All, then the detailed results window alone.
  xdotool key alt+w
  settle
  xdotool key a
  settle_changed "key a"
  xdotool key alt+o
  settle
  xdotool key g
  settle_changed "key g"
  # The chosen table option clicked, as a user puts the keyboard into the
  # window, then the next page.
  xdotool mousemove $((x + 35)) $((y + 132)) click 1
  settle
  xdotool key ctrl+Tab
  settle_changed "key ctrl+Tab"
  "$keldshot" detailed.png >>keld.out 2>&1
  # The option "T/S Temp." of the Detailed Results page (Tubeside
  # Temperature).
  xdotool mousemove $((x + 228)) $((y + 221)) click 1
  settle_changed "the click"
  "$keldshot" graph.png >>keld.out 2>&1
fi
)sh";

// The condenser, its results beside it: Alt+O, G and Ctrl+Tab twice to the
// last page, Flow Maps. Writes
// window.txt, maps.png and rc.txt.
const char* const kCondenserScript = R"sh(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  focus_window "$id"
  xdotool key alt+o
  settle
  xdotool key g
  settle_changed "key g"
  # The chosen table option clicked, as a user puts the keyboard into the
  # window.
  read x y w h <window.txt
  xdotool mousemove $((x + 35)) $((y + 132)) click 1
  settle
  xdotool key ctrl+Tab
  settle_changed "key ctrl+Tab"
  xdotool key ctrl+Tab
  settle_changed "key ctrl+Tab"
  "$keldshot" maps.png >>keld.out 2>&1
fi
)sh";

std::string missingTools() {
  return keld::app::testing::missingRealWindowTool({"xclip"});
}

TEST(KeldResultsSmoke, TheSummaryOfARunIsCopiedAndTheDetailedQuantityDrawsItsGraph) {
  const std::string missing = missingTools();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/results_smoke_summary";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  // The first case alone, with the detailed tables asked for (record 010
  // item 3), which the detailed results' quantities need.
  const std::string all = exampleText();
  std::string first = all.substr(0, all.find("START", all.find("START") + 1)) + "FINISH\n";
  ASSERT_NE(first.find(kPlain010), std::string::npos);
  first.replace(first.find(kPlain010), std::string(kPlain010).size(), kDetailed010);
  std::ofstream(kdi, std::ios::binary | std::ios::trunc) << first;
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(keld::app::testing::kStartWithCase) + keld::app::testing::kAwaitOutputs +
           kSummaryScript + keld::app::testing::kEndWithSigterm,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
       300,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  ASSERT_TRUE(fs::exists(folder + "/outputs.txt")) << "the run gave no outputs: " << output;
  const auto g = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(g) << "no main window: " << output;

  // The copied summary: its 25 rows, each ended by CR LF, cells by TAB.
  const std::string copied = contentsOf(folder + "/clipboard.txt");
  std::istringstream rows(copied);
  std::vector<std::string> lines;
  for (std::string line; std::getline(rows, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u) << copied;
  EXPECT_EQ(lines[0], "Velra KELD 2004 - Standard Simulation\t\t\t\t\t\t\r");
  EXPECT_EQ(lines[2].rfind("  Fans / Bundles / Bays\t2\t\t2\t\t1\t", 0), 0u) << lines[2];
  EXPECT_EQ(lines[23], "Run Status\tERRORS\t\tWARNINGS\t\t\t\r");
  EXPECT_EQ(lines[24], "  Total (Input / Calculation)\t0  (0 / 0)\t\t0  (0 / 0)\t\t\t\r");
  // The caption holds the case's path, which is the test's own folder: its
  // title bar is left out of the picture (the offscreen tests check the
  // caption's text).
  const std::vector<keld::app::testing::PictureRegion> summaryRegions = {
      {"title bar", QRect(0, 0, 700, 24), 700 * 24}};
  for (const char* shot : {"summary", "detailed", "graph"}) {
    SCOPED_TRACE(shot);
    const QImage picture(QString::fromStdString(folder + "/" + shot + ".png"));
    ASSERT_FALSE(picture.isNull()) << output;
    EXPECT_TRUE(keld::app::testing::matchesControlImage(
        workArea(picture, *g), std::string("results_") + shot + "_xvfb", KELD_TEST_DIR,
        KELD_TEST_OUTPUT_DIR,
        std::string(shot) == "summary" ? summaryRegions
                                       : std::vector<keld::app::testing::PictureRegion>{}));
  }
}

TEST(KeldResultsSmoke, TheCondensersGraphicalResultsTurnToItsFlowMaps) {
  const std::string missing = missingTools();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/results_smoke_condenser";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  // The example's second case, the LPG condenser, as a case of its own with
  // the detailed tables asked for (record 010 item 3), and its results.
  const std::string all = exampleText();
  std::string condenser = all.substr(all.find("START", all.find("START") + 1));
  ASSERT_NE(condenser.find(kPlain010), std::string::npos);
  condenser.replace(condenser.find(kPlain010), std::string(kPlain010).size(), kDetailed010);
  std::ofstream(kdi, std::ios::binary | std::ios::trunc) << condenser;
  const std::string run = "cd '" + folder + "/cases' && '" KELD_ENGINE_RUNNER "' aircooler.KDI >'" +
                          folder + "/keldrun.out' 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << contentsOf(folder + "/keldrun.out");
  ASSERT_TRUE(fs::exists(folder + "/cases/aircooler.KDF"));
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               kCondenserScript +
                                               keld::app::testing::kEndWithSigterm,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
                                           240,
                                           false,
                                           true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  const auto g = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(g) << "no main window: " << output;
  const QImage picture(QString::fromStdString(folder + "/maps.png"));
  ASSERT_FALSE(picture.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(workArea(picture, *g),
                                                      "results_flow_maps_xvfb", KELD_TEST_DIR,
                                                      KELD_TEST_OUTPUT_DIR));
}

}  // namespace
