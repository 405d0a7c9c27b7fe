// Case files in the built keld on a virtual X display: started with a copy
// of the example case, Ctrl+O opens the open dialog, the path of another
// copy is typed into it as a user types it (xdotool) and Enter; the main
// window's title becomes that case's caption (the window found by its
// title). File > Print, with no child window, opens the print-files dialog:
// its boxes follow the output files beside the case, its picture matches
// its control image, and Escape closes it. SIGTERM ends the program with
// exit code 0 and the case files as they were. Skipped where Xvfb,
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

// $4 is the case to open. Writes keld's exit code to rc.txt, "opened" to
// opened.txt once the title is the case's caption, the print-files
// dialog's geometry to prfiles.txt and the screenshot with it to
// prfiles.png, and "closed" to closed.txt once Escape closed it.
const char* const kCaseFileScript = R"sh(
other="$4"
if [ -n "$id" ]; then
  settle
  focus_window "$id"
  xdotool key ctrl+o
  dialog=$(wait_for_window '"Open File"')
  if [ -z "$dialog" ]; then
    echo "no open dialog" >>keld.out
  else
    settle
    focus_window "$dialog"
    xdotool type --delay 10 "$other"
    settle
    xdotool key Return
    title='"other.KDI  (E-1401 : LEAN GLYCOL COOLER, FORCED DRAUGHT) - Velra KELD 2004 - Tervix"'
    opened=$(wait_for_window "$title" '"Open File"')
    if [ -n "$opened" ]; then
      echo opened >opened.txt
      id="$opened"
    fi
  fi
  settle
  focus_window "$id"
  xdotool key alt+f
  settle
  xdotool key p
  print=$(wait_for_window '"Printer Output Files"')
  if [ -z "$print" ]; then
    echo "no print-files dialog" >>keld.out
  else
    settle
    window_geometry "$print" >prfiles.txt
    "$keldshot" prfiles.png >>keld.out 2>&1
    focus_window "$print"
    xdotool key Escape
    [ -n "$(wait_for_window '"other.KDI ' '"Printer Output Files"')" ] && echo closed >closed.txt
  fi
fi
kill -TERM "$pid"
wait "$pid"
echo $? >>rc.txt
exit 0
)sh";

TEST(KeldCaseFileSmoke, CtrlOOpensTheTypedCaseAndFilePrintOpensThePrintFilesDialog) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/case_file_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string other = folder + "/cases/other.KDI";
  fs::copy_file(kdi, other, fs::copy_options::overwrite_existing);
  // Outputs of the other case: its listing and its errors file; no brief,
  // 80-column or property output.
  std::ofstream(folder + "/cases/other.KDL", std::ios::binary) << "1 LISTING\n";
  std::ofstream(folder + "/cases/other.KDE", std::ios::binary) << " NO ERRORS\n";
  const std::string before = contentsOf(other);
  keld::app::testing::runOnVirtualDisplay(
      {folder,
       std::string(keld::app::testing::kStartWithCase) + kCaseFileScript,
       {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi, other},
       180,
       false,
       true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/opened.txt"), "opened\n")
      << "the title never became the case's caption: " << output;
  EXPECT_EQ(contentsOf(other), before) << "opening writes nothing";
  const auto dialog = windowGeometryIn(folder + "/prfiles.txt");
  ASSERT_TRUE(dialog) << "no print-files dialog: " << output;
  const QImage shot(QString::fromStdString(folder + "/prfiles.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  // Line Printer and Error / Message Log enabled, the other three not.
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shot.copy(dialog->x, dialog->y, dialog->width, dialog->height), "prfiles_xvfb",
      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  EXPECT_EQ(contentsOf(folder + "/closed.txt"), "closed\n") << "Escape left it open: " << output;
}

}  // namespace
