// The property output in the built keld on a virtual X display, reached as a
// user reaches it (xdotool): the example's first case run with F4; the
// Output menu's "Stream &Properties" opens the property table of stream 1,
// Edit > Copy puts its text on the X clipboard (read back with xclip), its
// Plot button (Alt+L) opens the plot; "&T- h - x" opens the heat-release
// table and its plot; File > Print with the printer set to a PDF file
// prints the property table; the detailed results window's fan page leaves
// "&Fan Curve" disabled, since the engine writes no fan curve. Then the same
// case opened beside a results file that carries a fan curve section opens
// the fan window. Each picture is compared with its control image; SIGTERM
// ends the program with exit code 0. Skipped where Xvfb,
// xwininfo, xdotool, xclip or pdftotext is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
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

std::string firstExampleCase() {
  const std::string all = contentsOf(KELD_SOURCE_DIR "/examples/aircooler.KDI");
  return all.substr(0, all.find("START", all.find("START") + 1)) + "FINISH\n";
}

// The work area of the main window (below the menu bar and the toolbar,
// above the status bar), where the child windows stand.
QImage propertyWorkArea(const QImage& shot, const keld::app::testing::WindowGeometry& g) {
  const int menuBar = 19, toolbar = 37, statusBar = 21;
  return shot.copy(g.x, g.y + menuBar + toolbar, g.width,
                   g.height - menuBar - toolbar - statusBar);
}

// Closes every child window (Window > Close All).
const char* const kCloseAll = R"sh(
close_all() {
  xdotool key alt+w
  settle
  xdotool key a
  settle_changed "key a"
}
)sh";

// Printing goes to PDF files in pdf/.
const char* const kPrintToPdf = R"sh(
mkdir -p pdf
export KELD_PRINT_TO_PDF="$PWD/pdf"
)sh";

// Writes window.txt, props.png, clipboard.txt, propplot.png, thx.png,
// thxplot.png, pdf/*.pdf, fanpage.png and rc.txt.
const char* const kPropertyOutputScript = R"sh(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key F4
  await_outputs
  settle
  focus_window "$id"
  xdotool key alt+o
  settle
  xdotool key p
  settle_changed "key p"
  "$keldshot" props.png >>keld.out 2>&1
  xdotool key alt+e
  settle
  xdotool key c
  settle_changed "key c"
  xclip -o -selection clipboard >clipboard.txt 2>>keld.out
  xdotool key alt+l
  settle_changed "key alt+l"
  "$keldshot" propplot.png >>keld.out 2>&1
  close_all
  # "Se&tting Plan" comes first with the same access key: the second t
  # reaches "&T- h - x", Return chooses it.
  xdotool key alt+o
  settle
  xdotool key t
  settle
  xdotool key t
  settle
  xdotool key Return
  settle_changed "key Return"
  "$keldshot" thx.png >>keld.out 2>&1
  xdotool key alt+l
  settle_changed "key alt+l"
  "$keldshot" thxplot.png >>keld.out 2>&1
  close_all
  xdotool key alt+o
  settle
  xdotool key p
  settle_changed "key p"
  xdotool key ctrl+p
  wait_for_file "pdf/aircooler stream properties.pdf"
  settle "the print"
  close_all
  xdotool key alt+o
  settle
  xdotool key g
  settle_changed "key g"
  # The option "X-side Pressure Drop" shows the fan curve button.
  xdotool mousemove $((x + 408)) $((y + 132)) click 1
  settle_changed "the click"
  "$keldshot" fanpage.png >>keld.out 2>&1
fi
)sh";

// The case opened with its results beside it, which carry a fan curve: the
// detailed results window's "X-side Pressure Drop" and "&Fan Curve" open
// the fan window. Writes window.txt, fanwindow.png and rc.txt.
const char* const kFanCurveScript = R"sh(
if [ -n "$id" ]; then
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  focus_window "$id"
  xdotool key alt+o
  settle
  xdotool key g
  settle_changed "key g"
  xdotool mousemove $((x + 408)) $((y + 132)) click 1
  settle_changed "the click"
  xdotool mousemove $((x + 620)) $((y + 331)) click 1
  settle_changed "the click"
  "$keldshot" fanwindow.png >>keld.out 2>&1
fi
)sh";

// A fan curve section as the results reader takes it: the fan's own
// operating point (record 1 value 5 = 1), twelve points of 15 columns
// (10 volume flow m3/s, 11 static pressure Pa, 12 power W, 14 the system's
// resistance at that flow), the operating point (flow, pressure, ..., power
// as value 9).
std::string fanCurveSection() {
  auto line = [](const std::vector<double>& v) {
    std::string out;
    char b[32];
    for (double x : v) {
      std::snprintf(b, sizeof b, " %12.5E", x);
      out += b;
    }
    return out + "\n";
  };
  std::string s = " %%FANC\n" + line({6, 0, 0, 0, 1, 0});
  for (int c = 1; c <= 15; ++c) {
    std::vector<double> column;
    for (int p = 1; p <= 12; ++p) {
      const double flow = 20.0 * (p - 1);
      double v = 0;
      if (c == 10) v = flow;
      if (c == 11) v = 200.0 - 0.004 * flow * flow;
      if (c == 12) v = 20000.0 + 150.0 * flow;
      if (c == 14) v = 0.003 * flow * flow;
      column.push_back(v);
    }
    s += line({column.begin(), column.begin() + 6}) + line({column.begin() + 6, column.end()});
  }
  s += line({129.1, 133.3, 0, 0, 0, 0}) + line({0, 0, 39400, 0, 0, 0}) + line({6, 0, 0, 0, 0, 0});
  return s;
}

// One run of the program over a case whose results carry a fan curve, every
// print in the mode that asks nothing, its files beside the case: File >
// Print with Brief Output and Line Printer ticked, the stream property
// table's print, the API sheet's File > Print, the fan window's Print and
// Output > Word Spec Sheet, whose box (no program here opens the sheet) is
// pictured and closed. Writes before.txt and after.txt (the case folder's
// files), box.png and rc.txt.
const char* const kEveryPrintScript = R"sh(
if [ -n "$id" ]; then
  casedir=$(dirname "$case")
  settle
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  ls -1 "$casedir" >before.txt
  focus_window "$id"
  xdotool key ctrl+p
  settle_changed "key ctrl+p"
  xdotool key alt+b
  settle
  xdotool key alt+l
  settle
  xdotool key Return
  wait_for_file "$casedir/aircooler.KDL.pdf"
  settle "the listing's print"
  focus_window "$id"
  xdotool key alt+o
  settle
  xdotool key p
  settle_changed "key p"
  xdotool key ctrl+p
  wait_for_file "$casedir/aircooler stream properties.pdf"
  settle "the table's print"
  close_all
  xdotool key alt+o
  settle
  xdotool key a
  sheet=$(wait_for_window '"NORV Specification Sheet - Output"')
  if [ -n "$sheet" ]; then
    settle
    focus_window "$sheet"
    xdotool key alt+f
    settle
    xdotool key p
    wait_for_file "$casedir/aircooler API sheet.pdf"
    settle "the sheet's print"
  else
    echo "no sheet window" >>keld.out
  fi
  focus_window "$id"
  close_all
  xdotool key alt+o
  settle
  xdotool key g
  settle_changed "key g"
  xdotool mousemove $((x + 408)) $((y + 132)) click 1
  settle_changed "the click"
  xdotool mousemove $((x + 620)) $((y + 331)) click 1
  settle_changed "the click"
  xdotool key alt+p
  wait_for_file "$casedir/aircooler fan curve.pdf"
  settle "the fan curve's print"
  focus_window "$id"
  xdotool key alt+o
  settle
  xdotool key w
  wait_for_file "$casedir/aircooler data sheet.odt"
  settle_changed "the data sheet"
  "$keldshot" box.png >>keld.out 2>&1
  xdotool key Return
  settle
  ls -1 "$casedir" >after.txt
fi
)sh";

std::string missingPropertyTools() {
  return keld::app::testing::missingRealWindowTool({"xclip", "pdftotext"});
}

TEST(KeldPropertyOutputSmoke, StreamTablesCopyPlotAndPrint) {
  const std::string missing = missingPropertyTools();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/property_output_smoke";
  fs::remove_all(folder);
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  std::ofstream(kdi, std::ios::binary | std::ios::trunc) << firstExampleCase();
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(kPrintToPdf) + keld::app::testing::kStartWithCase +
           keld::app::testing::kAwaitOutputs + kCloseAll + kPropertyOutputScript +
           keld::app::testing::kEndWithSigterm,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
       300,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  ASSERT_TRUE(fs::exists(folder + "/outputs.txt")) << "the run gave no outputs: " << output;
  const auto g = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(g) << "no main window: " << output;

  // The copied table: the six liquid rows of stream 1, cells by TAB, rows
  // ended by CR LF.
  const std::string copied = contentsOf(folder + "/clipboard.txt");
  std::istringstream rows(copied);
  std::vector<std::string> lines;
  for (std::string line; std::getline(rows, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u) << copied;
  EXPECT_EQ(lines[0], "Liquid Temperature\t°C\t23.21\t41.32\t59.42\t77.53\t95.64\t113.74\r");
  EXPECT_EQ(lines[5], "Liquid Surface Tension\tdyn/cm\t48.08\t46.55\t44.99\t43.42\t41.83\t40.22\r");

  // The printed table: the title line, the caption, the rows, the footer.
  const std::string pdf = folder + "/pdf/aircooler stream properties.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << output;
  const std::string text = folder + "/printed.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()), 0);
  const std::string printed = contentsOf(text);
  for (const char* expected : {"E-1401", "Stream 1 At 5.0 bar", "Liquid Density", "1111.440",
                               "File: aircooler.KDI"})
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in " << printed;

  // The table, its plot, the heat-release table with its plot, and the fan
  // page with "&Fan Curve" disabled. The fan page names the case's path,
  // the test's own folder: that label is left out.
  const std::vector<keld::app::testing::PictureRegion> pathLabel = {
      {"file label", QRect(100, 318, 420, 30), 420 * 30}};
  for (const char* shot : {"props", "propplot", "thxplot", "fanpage"}) {
    SCOPED_TRACE(shot);
    const QImage picture(QString::fromStdString(folder + "/" + shot + ".png"));
    ASSERT_FALSE(picture.isNull()) << output;
    EXPECT_TRUE(keld::app::testing::matchesControlImage(
        propertyWorkArea(picture, *g), std::string("property_") + shot + "_xvfb", KELD_TEST_DIR,
        KELD_TEST_OUTPUT_DIR,
        std::string(shot) == "fanpage" ? pathLabel
                                       : std::vector<keld::app::testing::PictureRegion>{}));
  }
}

TEST(KeldPropertyOutputSmoke, AResultsFileWithAFanCurveOpensTheFanWindow) {
  const std::string missing = missingPropertyTools();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/property_output_fan";
  fs::remove_all(folder);
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  std::ofstream(kdi, std::ios::binary | std::ios::trunc) << firstExampleCase();
  const std::string run = "cd '" + folder + "/cases' && '" KELD_ENGINE_RUNNER "' aircooler.KDI >'" +
                          folder + "/keldrun.out' 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << contentsOf(folder + "/keldrun.out");
  const std::string kdf = folder + "/cases/aircooler.KDF";
  ASSERT_TRUE(fs::exists(kdf));
  // The engine writes no fan curve; the fixture's section goes at the end.
  std::ofstream(kdf, std::ios::binary | std::ios::app) << fanCurveSection();
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(keld::app::testing::kStartWithCase) + kFanCurveScript +
           keld::app::testing::kEndWithSigterm,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi}, 240, false, true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  const auto g = windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(g) << "no main window: " << output;
  const QImage picture(QString::fromStdString(folder + "/fanwindow.png"));
  ASSERT_FALSE(picture.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(propertyWorkArea(picture, *g),
                                                      "property_fan_window_xvfb", KELD_TEST_DIR,
                                                      KELD_TEST_OUTPUT_DIR));
}

// Every print of one run leaves a file of its own beside the case, named
// for what it holds and holding it; nothing else is new in the case folder.
TEST(KeldPropertyOutputSmoke, EveryPrintOfOneRunLeavesAFileOfItsOwn) {
  const std::string missing = missingPropertyTools();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/every_print";
  fs::remove_all(folder);
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  std::ofstream(kdi, std::ios::binary | std::ios::trunc) << firstExampleCase();
  const std::string cases = folder + "/cases";
  const std::string run = "cd '" + cases + "' && '" KELD_ENGINE_RUNNER "' aircooler.KDI >'" +
                          folder + "/keldrun.out' 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << contentsOf(folder + "/keldrun.out");
  std::ofstream(cases + "/aircooler.KDF", std::ios::binary | std::ios::app) << fanCurveSection();
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       "export KELD_PRINT_TO_PDF='" + cases + "'\n" + std::string(keld::app::testing::kStartWithCase) +
           kCloseAll + kEveryPrintScript + keld::app::testing::kEndWithSigterm,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi},
       300,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  // What is new in the case folder: one file for each print and the sheet.
  const auto names = [](const std::string& listing) {
    std::set<std::string> set;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) set.insert(line);
    return set;
  };
  const std::set<std::string> before = names(contentsOf(folder + "/before.txt"));
  const std::set<std::string> after = names(contentsOf(folder + "/after.txt"));
  ASSERT_FALSE(after.empty()) << output;
  std::set<std::string> added;
  for (const std::string& n : after)
    if (!before.count(n)) added.insert(n);
  EXPECT_EQ(added, (std::set<std::string>{"aircooler.KDV.pdf", "aircooler.KDL.pdf",
                                          "aircooler stream properties.pdf",
                                          "aircooler API sheet.pdf", "aircooler fan curve.pdf",
                                          "aircooler data sheet.odt"}))
      << output;
  // Each file holds its own content.
  const auto text = [&](const std::string& name) {
    const std::string out = folder + "/" + name + ".txt";
    if (std::system(("pdftotext -layout '" + cases + "/" + name + "' '" + out + "'").c_str()) != 0)
      return std::string("<pdftotext failed>");
    return contentsOf(out);
  };
  const struct {
    const char* file;
    const char* holds;
    const char* notHeld;
  } kFiles[] = {
      {"aircooler.KDV.pdf", "LEAN GLYCOL", "Liquid Density"},
      {"aircooler.KDL.pdf", "STREAM IDENTIFICATION", "Liquid Density"},
      {"aircooler stream properties.pdf", "Liquid Density", "STREAM IDENTIFICATION"},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.file);
    const std::string printed = text(f.file);
    EXPECT_NE(printed.find(f.holds), std::string::npos) << printed.substr(0, 2000);
    EXPECT_EQ(printed.find(f.notHeld), std::string::npos) << printed.substr(0, 2000);
  }
  EXPECT_GT(fs::file_size(cases + "/aircooler API sheet.pdf"), 1000u);
  EXPECT_GT(fs::file_size(cases + "/aircooler fan curve.pdf"), 1000u);
  EXPECT_NE(text("aircooler API sheet.pdf"), text("aircooler fan curve.pdf"));
  EXPECT_EQ(contentsOf(cases + "/aircooler data sheet.odt").substr(30, 8), "mimetype");
  // The box that says where the sheet went and that nothing opened it.
  const QImage box(QString::fromStdString(folder + "/box.png"));
  EXPECT_FALSE(box.isNull()) << output;
}

}  // namespace
