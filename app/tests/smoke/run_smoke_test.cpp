// The calculation run in the built keld on a virtual X display: a copy of
// the example case on its command line, F4 pressed as a user presses it
// (xdotool), the engine's outputs awaited (bounded), the results reader's
// box of a file of two cases answered with Enter, a screenshot of the main
// window's corner where the status window stands compared with a control
// image, and SIGTERM, which ends the program with exit code 0. Skipped where
// xvfb-run, xauth, xwininfo or xdotool is missing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/controls/testing/widget_testing.h"
#include "keld_test_paths.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes keld's exit code to rc.txt, the main window's client geometry to
// window.txt, whether the outputs came to outputs.txt and the screenshot to
// shot.png, all in the current folder.
const char* const kScript = R"(
keld="$1"; keldshot="$2"; case="$3"
: >rc.txt
"$keld" "$case" >>keld.out 2>&1 &
pid=$!
id=""
for i in $(seq 1 600); do
  tree=$(xwininfo -root -tree 2>/dev/null)
  line=$(printf '%s\n' "$tree" | grep '"aircooler.KDI ' | head -n 1)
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
  xdotool windowfocus --sync "$id" >>keld.out 2>&1
  xdotool key F4 >>keld.out 2>&1
  stem="${case%.KDI}"
  for i in $(seq 1 1200); do
    [ -s "$stem.KDF" ] && [ -s "$stem.KDE" ] && break
    sleep 0.1
  done
  [ -s "$stem.KDF" ] && echo outputs >outputs.txt
  # The results reader's box, then the windows settle.
  sleep 3
  xdotool key Return >>keld.out 2>&1
  sleep 2
  xwininfo -id "$id" | awk '
    /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2}
    END {print x, y, w, h}' >window.txt
  "$keldshot" shot.png >>keld.out 2>&1
fi
kill -TERM "$pid"
wait "$pid"
echo $? >>rc.txt
exit 0
)";

TEST(KeldRunSmoke, F4RunsTheExampleAndSigtermEndsTheProgram) {
  for (const char* tool : {"xvfb-run", "xauth", "xwininfo", "xdotool", "timeout"})
    if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string windows = keld::platform::windowsFolder();
  fs::copy_file(std::string(KELD_BUILD_WINDIR) + "/registry.txt", windows + "/registry.txt",
                fs::copy_options::overwrite_existing);
  const std::string folder = keld::platform::tempFolder() + "/run_smoke";
  const std::string runtime = folder + "/runtime";
  fs::create_directories(runtime);
  fs::create_directories(folder + "/cases");
  ::chmod(runtime.c_str(), 0700);
  const std::string kdi = folder + "/cases/aircooler.KDI";
  fs::copy_file(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI", kdi,
                fs::copy_options::overwrite_existing);
  {
    std::ofstream script(folder + "/run.sh");
    script << kScript;
  }
  const std::string command = "cd '" + folder + "' && env -u LSAN_OPTIONS QT_QPA_PLATFORM=xcb " +
                              "QT_STYLE_OVERRIDE=Fusion XDG_RUNTIME_DIR='" + runtime + "' " +
                              "timeout 300 xvfb-run -a -s '-screen 0 1024x768x24' sh run.sh '" +
                              KELD_PROGRAM + "' '" + KELD_SCREENSHOT_TOOL + "' '" + kdi +
                              "' >xvfb.out 2>&1";
  std::system(command.c_str());
  const std::string output = contents(folder + "/keld.out") + contents(folder + "/xvfb.out");
  EXPECT_EQ(contents(folder + "/rc.txt"), "0\n") << output;
  ASSERT_TRUE(fs::exists(folder + "/outputs.txt")) << output;
  std::istringstream kdf(contents(folder + "/cases/aircooler.KDF"));
  int controls = 0;
  for (std::string line; std::getline(kdf, line);)
    controls += line.rfind(" %%CONTROL", 0) == 0;
  EXPECT_EQ(controls, 2);

  std::istringstream geometry(contents(folder + "/window.txt"));
  int x = -1, y = -1, width = 0, height = 0;
  geometry >> x >> y >> width >> height;
  ASSERT_TRUE(geometry) << "no main window geometry: " << output;
  QImage shot(QString::fromStdString(folder + "/shot.png"));
  ASSERT_FALSE(shot.isNull()) << output;
  // The corner of the client area: the menu bar, the toolbar and the status
  // window at the area's top left (7545 x 3255 twips at 15 to the pixel).
  const QImage corner = shot.copy(x, y, std::min(width, 503), std::min(height, 300));
  EXPECT_TRUE(keld::app::testing::matchesControlImage(corner, "run_status_corner_xvfb",
                                                      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
