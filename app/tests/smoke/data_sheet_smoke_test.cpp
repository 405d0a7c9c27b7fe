// The API data sheet in the built keld on a virtual X display: the
// example's first case run with F4, the input sheet opened from the Input
// menu ("API Inp&ut"), the arrow keys moved to the first free-text cell, a
// remark typed into it and the next arrow key storing it, then File > Print:
// the sheet window against its control image, the remark in the case's side
// file and in the printed PDF. SIGTERM ends keld with exit code 0. Skipped where Xvfb,
// xwininfo, xdotool or pdftotext is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// Pages go to pdf/ of the run's folder.
const char* const kPdfFolder = R"(
mkdir -p pdf
export KELD_PRINT_TO_PDF="$PWD/pdf"
)";

// After the start (kStartWithCase): the run, the input sheet, three Right
// arrows to field 3 (the first free-text cell), the remark, one more Right
// arrow, File > Print, a click on the page's margin; sheet.txt, sheet.png
// and rc.txt.
const char* const kSheetScript = R"sh(
if [ -n "$id" ]; then
  settle
  focus_window "$id"
  xdotool key F4
  await_outputs
  settle
  focus_window "$id"
  xdotool key alt+i
  settle
  xdotool key u
  sheet=$(wait_for_window '"NORV Specification Sheet - Input"')
  if [ -n "$sheet" ]; then
    settle
    window_geometry "$sheet" >sheet.txt
    focus_window "$sheet"
    settle
    xdotool key Right Right Right
    settle
    xdotool type --delay 50 "Hot air"
    settle
    xdotool key Right
    settle
    xdotool key alt+f
    settle
    xdotool key p
    settle_changed "key p"
    # A click on the page's blank top margin takes the focus (and the
    # editor's blinking cursor) away from the editor.
    read sx sy sw sh <sheet.txt
    xdotool mousemove $((sx + 400)) $((sy + 70)) click 1
    settle_changed "the click"
    "$keldshot" sheet.png >>keld.out 2>&1
  else
    echo "no sheet window" >>keld.out
  fi
fi
)sh";

std::string pdfText(const std::string& path) {
  std::string out;
  if (FILE* p = popen(("pdftotext -layout '" + path + "' - 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
      out.append(buffer, n);
    pclose(p);
  }
  return out;
}

TEST(KeldDataSheetSmoke, ARemarkTypedIntoTheInputSheetIsKeptAndPrinted) {
  const std::string missing = keld::app::testing::missingRealWindowTool({"pdftotext"});
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/data_sheet_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string all = contentsOf(KELD_SOURCE_DIR "/examples/aircooler.KDI");
  const std::string first = all.substr(0, all.find("START", all.find("START") + 1)) + "FINISH\n";
  std::ofstream(kdi, std::ios::binary | std::ios::trunc) << first;
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(kPdfFolder) + keld::app::testing::kStartWithCase +
           keld::app::testing::kAwaitOutputs + kSheetScript + keld::app::testing::kEndWithSigterm,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
       300,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  const std::string stem = kdi.substr(0, kdi.size() - 4);
  const std::string side = contentsOf(stem + ".KDS");
  EXPECT_NE(side.find(",\"Hot air\""), std::string::npos) << side << output;
  std::string printed;
  if (fs::exists(folder + "/pdf"))
    for (const auto& e : fs::directory_iterator(folder + "/pdf"))
      printed += pdfText(e.path().string());
  EXPECT_NE(printed.find("Hot air"), std::string::npos) << output;
  const auto g = windowGeometryIn(folder + "/sheet.txt");
  ASSERT_TRUE(g.has_value()) << output;
  const QImage shot(QString::fromStdString(folder + "/sheet.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(shot.copy(g->x, g->y, g->width, g->height),
                                                      "data_sheet_input", KELD_TEST_DIR,
                                                      KELD_TEST_OUTPUT_DIR));
}

}  // namespace
