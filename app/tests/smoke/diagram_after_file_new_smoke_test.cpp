// The exchanger diagram in the built keld on a virtual X display with a
// window manager: with the example case open, File New (Ctrl+N), OK on the
// new case's Case form, then File Open of the glycol cooler (the new case's
// question about its changes answered No), then View, Process Diagram: the
// diagram of the opened case shows its drawing at its whole size, its schematic's red tube-side arrow
// and blue air arrow painted across it, not a title bar alone. Skipped where
// Xvfb, xwininfo, xdotool or openbox is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "app/controls/testing/real_window.h"
#include "example_on_screen.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;

// $4 is the glycol cooler's case. The Case form of the new case has its OK
// at (622, 389) of the main window's client area. Writes the main window's
// geometry to window.txt, "opened" to opened.txt once the title names the
// glycol cooler, and the screen after the open to diagram.png.
const char* const kDiagramScript = R"sh(
glycol="$4"
if [ -n "$id" ]; then
  settle
  focus_window "$id"
  xdotool key ctrl+n
  settle_changed "key ctrl+n"
  window_geometry "$id" >window.txt
  read x y w h <window.txt
  xdotool mousemove $((x + 622)) $((y + 389)) click 1
  settle
  focus_window "$id"
  xdotool key ctrl+o
  # The new case's changes: not kept.
  for i in $(seq 1 30); do
    question=$(xdotool search --onlyvisible --name '^KELD Warning Message' 2>/dev/null | head -n 1)
    [ -n "$question" ] && { focus_window "$question"; xdotool key alt+n; break; }
    xdotool search --onlyvisible --name '^Open File$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  dialog=$(wait_for_window '"Open File"')
  if [ -z "$dialog" ]; then
    echo "no open dialog" >>keld.out
  else
    settle
    focus_window "$dialog"
    xdotool type --delay 10 "$glycol"
    settle
    xdotool key Return
    opened=$(wait_for_window '"glycol_cooler.KDI ' '"Open File"')
    [ -n "$opened" ] && { id="$opened"; echo opened >opened.txt; }
    settle
    # The opened case's tabbed forms may stand over the diagram: View,
    # Process Diagram brings it to the front (on main it stayed a title bar).
    focus_window "$id"
    xdotool key alt+v
    settle
    xdotool key d
    settle
    window_geometry "$id" >window.txt
    "$keldshot" diagram.png >>keld.out 2>&1
  fi
fi
)sh";

// The extent of the pixels of one colour inside the rectangle.
QRect extentOf(const QImage& picture, const QRect& within, QRgb colour) {
  QRect found;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) found |= QRect(x, y, 1, 1);
  return found;
}

TEST(KeldDiagramSmoke, TheDiagramAfterFileNewAndFileOpenShowsItsWholeDrawing) {
  const std::string missing =
      keld::app::testing::missingTool({"Xvfb", "xwininfo", "xdotool", "timeout", "openbox"});
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  const std::string folder = keld::platform::tempFolder() + "/diagram_smoke";
  const std::string kdi = keld::app::testing::exampleCaseIn(folder);
  const std::string glycol = folder + "/cases/glycol_cooler.KDI";
  fs::copy_file(std::string(KELD_SOURCE_DIR) + "/examples/glycol_cooler.KDI", glycol);
  keld::app::testing::runOnVirtualDisplay({folder,
                                           std::string(keld::app::testing::kStartWithCase) +
                                               kDiagramScript +
                                               keld::app::testing::kCloseWithoutSaving,
                                           {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, kdi, glycol},
                                           180,
                                           false,
                                           true,
                                           true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n") << output;
  EXPECT_EQ(contentsOf(folder + "/opened.txt"), "opened\n")
      << "the glycol cooler was not opened: " << output;
  const auto window = keld::app::testing::windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(window) << output;
  const QImage shot(QString::fromStdString(folder + "/diagram.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  const QRect main(window->x, window->y, window->width, window->height);
  // The schematic's arrows: the tube side's red one across, the air's blue
  // one up through it (about 200 and 130 pixels at the diagram's size).
  const QRect red = extentOf(shot, main & shot.rect(), qRgb(255, 0, 0));
  const QRect blue = extentOf(shot, main & shot.rect(), qRgb(0, 0, 255));
  EXPECT_GT(red.width(), 150) << "the diagram's drawing is not shown whole: " << output;
  EXPECT_GT(blue.height(), 80) << "the diagram's drawing is not shown whole: " << output;
  // The main window's picture beside the test's other outputs, to be looked at.
  fs::create_directories(KELD_TEST_OUTPUT_DIR);
  shot.copy(main).save(QString::fromStdString(std::string(KELD_TEST_OUTPUT_DIR) +
                                              "/diagram_after_file_new.png"));
}

}  // namespace
