// The smoke test of the desktop program: the built keld on a virtual X
// display (xvfb-run), started as a user starts it. It waits for the main
// window (and for the splash to go), takes a screenshot of the screen with
// keldshot, compares the main window's part of it with a control image, and
// ends the program with SIGTERM, which closes it as the system closes it: the
// exit code is 0 and the placement is saved in NORV.ini. Skipped where
// xvfb-run, xauth or xwininfo is missing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/controls/testing/widget_testing.h"
#include "keld_test_paths.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The script run on the virtual display. It writes keld's exit code to
// rc.txt, the main window's geometry (x y width height) to window.txt and
// the screenshot to shot.png, all in the current folder.
const char* const kScript = R"(
keld="$1"; keldshot="$2"
"$keld" >keld.out 2>&1 &
pid=$!
id=""
for i in $(seq 1 600); do
  tree=$(xwininfo -root -tree 2>/dev/null)
  line=$(printf '%s\n' "$tree" | grep '"Untitled.KDI ' | head -n 1)
  if [ -n "$line" ] && ! printf '%s\n' "$tree" | grep -q '"KELD splash"'; then
    id=$(printf '%s\n' "$line" | awk '{print $1}')
    break
  fi
  sleep 0.1
done
if [ -z "$id" ]; then
  echo "no main window" >>keld.out
else
  sleep 1
  xwininfo -id "$id" | awk '
    /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2}
    END {print x, y, w, h}' >window.txt
  "$keldshot" shot.png >>keld.out 2>&1
fi
kill -TERM "$pid"
wait "$pid"
echo $? >rc.txt
)";

TEST(KeldSmoke, StartsShowsTheMainWindowAndClosesOnSigterm) {
  for (const char* tool : {"xvfb-run", "xauth", "xwininfo", "timeout"})
    if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string windows = keld::platform::windowsFolder();
  fs::copy_file(std::string(KELD_BUILD_WINDIR) + "/registry.txt", windows + "/registry.txt",
                fs::copy_options::overwrite_existing);
  const std::string folder = keld::platform::tempFolder() + "/smoke";
  const std::string runtime = folder + "/runtime";
  fs::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  {
    std::ofstream script(folder + "/smoke.sh");
    script << kScript;
  }
  // The program on the X platform in the style and font the control images
  // are drawn in; the Windows folder is this test's own (KELD_WINDIR). The
  // sanitizer build's program brings its own leak suppressions, so it runs
  // without the tests' ones, as a user starts it.
  const std::string command = "cd '" + folder + "' && env -u LSAN_OPTIONS QT_QPA_PLATFORM=xcb " +
                              "QT_STYLE_OVERRIDE=Fusion XDG_RUNTIME_DIR='" + runtime + "' " +
                              "timeout 180 xvfb-run -a -s '-screen 0 1024x768x24' sh smoke.sh '" +
                              KELD_PROGRAM + "' '" + KELD_SCREENSHOT_TOOL + "' >xvfb.out 2>&1";
  std::system(command.c_str());
  const std::string output = contents(folder + "/keld.out") + contents(folder + "/xvfb.out");
  ASSERT_TRUE(fs::exists(folder + "/rc.txt")) << output;
  EXPECT_EQ(contents(folder + "/rc.txt"), "0\n") << output;
  // The start leaves no user databanks in the folder it was started in.
  for (const char* bank : {"SBANKI", "CBANKI"})
    EXPECT_FALSE(fs::exists(folder + "/" + bank)) << bank;

  std::istringstream geometry(contents(folder + "/window.txt"));
  int x = -1, y = -1, width = 0, height = 0;
  geometry >> x >> y >> width >> height;
  ASSERT_TRUE(geometry) << "no main window geometry: " << output;
  // The first start: the frame's default size 700 x 500 pixels (10500 x
  // 7500 twips) at 7, 7.
  EXPECT_EQ(width, 700);
  EXPECT_EQ(height, 500);
  QImage shot(QString::fromStdString(folder + "/shot.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_EQ(shot.size(), QSize(1024, 768));
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      shot.copy(x, y, width, height), "main_window_xvfb", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));

  // The system's close saved the placement.
  const std::string ini = windows + "/NORV.ini";
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.Width", ""), "10500");
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.Height", ""), "7500");
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.Top", ""), "105");
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.Left", ""), "105");
  EXPECT_EQ(keld::platform::getProfileString(ini, "MKELD", "App.State", ""), "0");
}

}  // namespace
