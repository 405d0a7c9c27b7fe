// The process-stream import in the built keld on a virtual X display:
// started with a copy of the example case, File > Import Simulator Interface
// File opens the open dialog, the path of a process-stream file is typed
// into it; the import window shows the file's block (its picture matches
// its control image), a click on OK answers the data-loss question with Yes,
// the merge runs, and Ctrl+S saves the case, whose deck then holds the
// merged process conditions and property set. Skipped where Xvfb,
// xwininfo or xdotool is missing.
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

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;
using keld::app::testing::windowGeometryIn;

// $4 is the process-stream file. Writes the import window's geometry to
// import.txt and the screenshot with it to import.png, "asked" to asked.txt
// when the data-loss question came, and keld's exit code to rc.txt.
const char* const kImportScript = R"sh(
psf="$4"
if [ -n "$id" ]; then
  settle
  focus_window "$id"
  xdotool key alt+f
  settle
  xdotool key i
  dialog=$(wait_for_window '"Open Interface File"')
  if [ -z "$dialog" ]; then
    echo "no open dialog" >>keld.out
  else
    settle
    focus_window "$dialog"
    xdotool type --delay 10 "$psf"
    settle
    xdotool key Return
    import=$(wait_for_window '"Import PSF Data"' '"Open Interface File"')
    if [ -z "$import" ]; then
      echo "no import window" >>keld.out
    else
      settle
      window_geometry "$import" >import.txt
      "$keldshot" import.png >>keld.out 2>&1
      set -- $(window_geometry "$import")
      # OK (5145, 3375 twips; 1095 x 375) by a click on its middle.
      xdotool mousemove $(($1 + 379)) $(($2 + 237)) click 1
      warning=$(wait_for_window '"Data Loss Warning"')
      if [ -n "$warning" ]; then
        echo asked >asked.txt
        focus_window "$warning"
        xdotool key alt+y
      fi
      # The import window stays loaded, hidden: the merge's end is awaited.
      settle
      focus_window "$id"
      xdotool key ctrl+s
      settle_changed "key ctrl+s"
    fi
  fi
fi
kill -TERM "$pid"
question=$(wait_for_window '"KELD Warning Message  4"' '' "$pid")
if [ -n "$question" ]; then
  focus_window "$question"
  xdotool key alt+n
fi
wait "$pid"
echo $? >>rc.txt
exit 0
)sh";

TEST(KeldImportSmoke, AProcessStreamFileIsMergedIntoTheCase) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/import_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string psf = folder + "/cases/glycol.PSF";
  std::ofstream(psf, std::ios::binary)
      << "1   Lean glycol from the regenerator\n2   E-1401\n201 Lean glycol from the regenerator\n"
         "202 1 9.5 0 0\n204 370 320 600 60\n"
         "300\n301 LEAN GLYCOL AT 6 BAR\n302 1 0\n303 600\n"
         "311 296.362 314.468 332.574 350.680 368.786 386.892\n"
         "312 1111.44 1098.52 1085.30 1071.76 1057.86 1043.59\n"
         "313 2.3965 2.4910 2.5835 2.6741 2.7627 2.8494\n"
         "314 0.018048 0.0090849 0.0052091 0.0032872 0.0022304 0.0016007\n"
         "315 0.0002536 0.0002563 0.0002581 0.0002590 0.0002591 0.0002583\n";
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(keld::app::testing::kStartWithCase) + kImportScript,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi, psf},
       180,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  const auto window = windowGeometryIn(folder + "/import.txt");
  ASSERT_TRUE(window) << "no import window: " << output;
  const QImage shot(QString::fromStdString(folder + "/import.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shot.copy(window->x, window->y, window->width, window->height), "psf_import_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  // The tube side holds process data: the import asked before it merged.
  EXPECT_EQ(contentsOf(folder + "/asked.txt"), "asked\n") << output;
  // The saved case: 370 K and 320 K as degrees Celsius, the set's name.
  const std::string deck = contentsOf(kdi);
  EXPECT_NE(deck.find("96.85"), std::string::npos) << deck.substr(0, 2000);
  EXPECT_NE(deck.find("46.85"), std::string::npos);
  EXPECT_NE(deck.find("LEAN GLYCOL AT 6 BAR"), std::string::npos);
}

}  // namespace
