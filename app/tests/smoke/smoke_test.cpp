// The smoke test of the desktop program: the built keld on a virtual X
// display (Xvfb) with a window manager (openbox, where installed) that
// frames it as a desktop does, started as a user starts it, five times. The
// first start finds no registry: the program asks whether to register its
// engine, and the test answers Yes with the Enter key as a user does. Each
// start waits for the main window (and for the splash to go); the first
// takes a screenshot of the screen with keldshot and compares the main
// window's part of it, band by band, with a control image, then opens the
// File menu by its access key (Alt+F) and compares that too; each start
// ends the program with SIGTERM, which closes it as the system closes it:
// the exit code is 0 and the placement saved in NORV.ini is the one the
// window was given. The settings name a default case (a copy of the first
// example case), so that no welcome dialog stops those starts; a last start
// without one meets the welcome dialog first, and Escape quits it with exit
// code 0 before any main window is shown. Skipped where Xvfb,
// xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "keld_test_paths.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using keld::app::testing::contentsOf;

// The script run on the virtual display. It writes keld's exit codes to
// rc.txt, the numbers of the starts that asked about the registration to
// questions.txt, the main window's geometry (x y width height) to
// window.txt, the screenshot to shot.png and the one with the File menu
// open to menu.png, all in the current folder.
const char* const kSmokeScript = R"(
keld="$1"; keldshot="$2"; case="$3"
# The window manager, as on a desktop, when there is one; its cache (its
# log) in the test's folder, not the user's home.
wm=""
if command -v openbox >/dev/null 2>&1; then
  XDG_CACHE_HOME="$PWD/cache" openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for i in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  echo openbox >wm.txt
fi
: >rc.txt
: >sizes.txt
: >questions.txt
# The settings name a default case, so that no welcome dialog stops the starts.
printf '[MKELD]\nDefaultFile=%s\n' "$case" >"$KELD_WINDIR/NORV.ini"
# Five starts: the first takes the window's geometry and the screenshots;
# each adds its exit code and the size it saved.
for run in 1 2 3 4 5; do
  "$keld" >>keld.out 2>&1 &
  pid=$!
  id=""
  asked=""
  for i in $(seq 1 600); do
    tree=$(xwininfo -root -tree 2>/dev/null)
    # The registration question: Enter answers it with its default, Yes.
    question=$(printf '%s\n' "$tree" | grep '"Program Registration Details"' | head -n 1 | awk '{print $1}')
    if [ -n "$question" ] && [ -z "$asked" ]; then
      asked=yes
      echo "$run" >>questions.txt
      settle "the registration question"
      focus_window "$question"
      xdotool key Return
    fi
    line=$(printf '%s\n' "$tree" | grep '"aircooler' | head -n 1)
    if [ -n "$line" ] && ! printf '%s\n' "$tree" | grep -q '"KELD splash"'; then
      id=$(printf '%s\n' "$line" | awk '{print $1}')
      break
    fi
    sleep 0.1
  done
  if [ -z "$id" ]; then
    echo "no main window" >>keld.out
  elif [ "$run" = 1 ]; then
    settle "the main window"
    window_geometry "$id" >window.txt
    # The frame around the client area: left, right, top, bottom.
    xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //; s/,//g' >frame.txt
    "$keldshot" shot.png >>keld.out 2>&1
    # The File menu by its access key, as a user opens it.
    focus_window "$id"
    xdotool key alt+f
    settle_changed "the File menu"
    "$keldshot" menu.png >>keld.out 2>&1
    xdotool key Escape
    settle "Escape"
    xdotool key Escape
  else
    settle "the main window"
  fi
  kill -TERM "$pid"
  wait "$pid"
  echo $? >>rc.txt
  grep -E '^App\.(Width|Height)=' "$KELD_WINDIR/NORV.ini" | tr '\n' ' ' >>sizes.txt
  echo >>sizes.txt
done
# A start without a default case meets the welcome dialog first: its
# geometry, a screenshot and the visible windows, then Escape quits.
sed -i '/^DefaultFile=/d' "$KELD_WINDIR/NORV.ini"
"$keld" >>keld.out 2>&1 &
pid=$!
wid=""
for i in $(seq 1 600); do
  wid=$(xdotool search --onlyvisible --name '^Welcome !$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.1
done
if [ -n "$wid" ]; then
  settle
  window_geometry "$wid" >welcome.txt
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    xdotool getwindowname "$w" 2>/dev/null
  done >visible.txt
  "$keldshot" welcome.png >>keld.out 2>&1
  focus_window "$wid"
  xdotool key --window "$wid" Escape
  settle
  xdotool key Escape
else
  echo "no welcome dialog" >>keld.out
  kill -TERM "$pid"
fi
wait "$pid"
echo $? >welcome_rc.txt
[ -n "$wm" ] && kill "$wm" 2>/dev/null
exit 0
)";

// The bands of the main window a user reads one by one, each compared with
// its own limit: the menu bar, the toolbar, the empty work area and the
// status panels, by their sizes in the control images (DejaVu Sans 9 pt,
// Fusion). The resources panel shows the share of memory free on this
// machine at this moment once its timer has run, so it may differ whole.
std::vector<keld::app::testing::PictureRegion> mainWindowBands(int width, int height) {
  const int menuBar = 19, toolbar = 37, statusBar = 21, resourcesPanel = 112;
  const int statusTop = height - statusBar;
  return {{"menu bar", QRect(0, 0, width, menuBar)},
          {"toolbar", QRect(0, menuBar, width, toolbar)},
          {"work area", QRect(0, menuBar + toolbar, width, statusTop - menuBar - toolbar)},
          {"resources panel", QRect(0, statusTop, resourcesPanel, statusBar),
           resourcesPanel * statusBar},
          {"status panels", QRect(resourcesPanel, statusTop, width - resourcesPanel, statusBar)}};
}

TEST(KeldSmoke, StartsShowsTheMainWindowAndClosesOnSigterm) {
  const std::string missing =
      keld::app::testing::missingRealWindowTool();
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  // The first start of a user who has never run the program: no registry.
  const std::string windows = keld::platform::windowsFolder();
  fs::remove(windows + "/registry.txt");
  const std::string folder = keld::platform::tempFolder() + "/smoke";
  fs::create_directories(folder);
  // The default case: a copy of the first example case.
  const std::string defaultCase = folder + "/aircooler.KDI";
  fs::copy_file(KELD_TEST_DIR "/../../examples/aircooler.KDI", defaultCase,
                fs::copy_options::overwrite_existing);
  // The program on the X platform in the style and font the control images
  // are drawn in; the Windows folder is this test's own (KELD_WINDIR). The
  // sanitizer build's program brings its own leak suppressions, so it runs
  // without the tests' ones, as a user starts it.
  keld::app::testing::runOnVirtualDisplay(
      {folder, kSmokeScript, {KELD_PROGRAM, KELD_SCREENSHOT_TOOL, defaultCase}, 180, false, true});
  const std::string output = contentsOf(folder + "/keld.out") + contentsOf(folder + "/xvfb.out");
  ASSERT_TRUE(fs::exists(folder + "/rc.txt")) << output;
  EXPECT_EQ(contentsOf(folder + "/rc.txt"), "0\n0\n0\n0\n0\n") << output;
  // Only the first start asked; its Yes registered the engine in the
  // user's registry, which the later starts found.
  EXPECT_EQ(contentsOf(folder + "/questions.txt"), "1\n") << output;
  EXPECT_NE(contentsOf(windows + "/registry.txt").find("KELD1310"), std::string::npos) << output;
  const bool framed = fs::exists(folder + "/wm.txt");
  // The starts leave no user databanks in the folder they were started in.
  for (const char* bank : {"SBANKI", "CBANKI"})
    EXPECT_FALSE(fs::exists(folder + "/" + bank)) << bank;

  const auto placed = keld::app::testing::windowGeometryIn(folder + "/window.txt");
  ASSERT_TRUE(placed) << "no main window geometry: " << output;
  const auto [x, y, width, height] = *placed;
  // The first start: the frame's default size 700 x 500 pixels, grown on
  // this 1024 x 768 screen so that the work area holds the largest child
  // (the Physical Properties input, 721 x 549) one cascade step in: 740 x
  // 666 pixels (11100 x 9990 twips), the window manager's frame inside it.
  int left = 0, right = 0, top = 0, bottom = 0;
  if (framed) {
    std::istringstream frame(contentsOf(folder + "/frame.txt"));
    frame >> left >> right >> top >> bottom;
    EXPECT_TRUE(frame) << "no frame extents: " << contentsOf(folder + "/frame.txt");
    EXPECT_GT(top, 0) << "the window manager framed the window";
  }
  EXPECT_EQ(width + left + right, 740);
  EXPECT_EQ(height + top + bottom, 666);
  QImage shot(QString::fromStdString(folder + "/shot.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_EQ(shot.size(), QSize(1024, 768));
  const QImage window = shot.copy(x, y, width, height);
  const std::string image = framed ? "main_window_framed" : "main_window_xvfb";
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      window, image, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR, mainWindowBands(width, height)));
  // Alt+F opened the File menu: it covers part of the work area, and the
  // picture, band by band, is its control image.
  QImage menu(QString::fromStdString(folder + "/menu.png"));
  ASSERT_FALSE(menu.isNull()) << output;
  const QImage withMenu = menu.copy(x, y, width, height);
  const auto bands = mainWindowBands(width, height);
  EXPECT_FALSE(keld::app::testing::pictureDifference(withMenu, window, {bands[2]}).empty())
      << "Alt+F opened no menu";
  EXPECT_TRUE(keld::app::testing::matchesControlImage(withMenu, image + "_file_menu", KELD_TEST_DIR,
                                                      KELD_TEST_OUTPUT_DIR, bands));

  // Every start saved the size it was given: the window never grew by its
  // frame.
  std::istringstream sizes(contentsOf(folder + "/sizes.txt"));
  int starts = 0;
  for (std::string line; std::getline(sizes, line); ++starts)
    EXPECT_EQ(line, "App.Width=11100 App.Height=9990 ") << "start " << starts + 1;
  EXPECT_EQ(starts, 5);

  // The system's close saved the placement.
  const std::string ini = windows + "/NORV.ini";
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.Width", ""), "11100");
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.Height", ""), "9990");
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.Top", ""), "105");
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.Left", ""), "105");
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.State", ""), "0");

  // Without a default case the welcome dialog comes first, and Escape quits
  // before any main window was shown.
  EXPECT_EQ(contentsOf(folder + "/welcome_rc.txt"), "0\n") << output;
  const std::string visible = contentsOf(folder + "/visible.txt");
  EXPECT_NE(visible.find("Welcome !"), std::string::npos) << visible;
  // The welcome dialog (and the splash, still in its interval) are the
  // program's only windows on the screen: no main window was mapped.
  std::istringstream names(visible);
  for (std::string name; std::getline(names, name);)
    EXPECT_TRUE(name.empty() || name == "Welcome !" || name == "KELD splash")
        << "a window besides the welcome dialog: " << name;
  const auto welcome = keld::app::testing::windowGeometryIn(folder + "/welcome.txt");
  ASSERT_TRUE(welcome) << "no welcome dialog: " << output;
  const auto [wx, wy, ww, wh] = *welcome;
  const QImage welcomeShot(QString::fromStdString(folder + "/welcome.png"));
  ASSERT_FALSE(welcomeShot.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      welcomeShot.copy(wx, wy, ww, wh), framed ? "welcome_framed" : "welcome_xvfb", KELD_TEST_DIR,
      KELD_TEST_OUTPUT_DIR));
}

}  // namespace
