// The built NORVEXCHNG32 in a real window: started as a user starts it, on a
// virtual X display (xvfb-run) with a session bus of its own
// (dbus-run-session), a screenshot taken by keldshot, the window's part of it
// compared with its control image, then SIGTERM, which ends the server with
// exit code 0 and leaves its file as it was. Skipped where xvfb-run, xauth,
// xwininfo or dbus-run-session is missing.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/controls/testing/widget_testing.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace {

bool onPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Run on the virtual display inside the private bus, in the test's folder:
// writes the server's exit code to rc.txt, the window's geometry (x y width
// height) to window.txt and the screenshot to shot.png.
const char* const kScript = R"(
server="$1"; keldshot="$2"
"$server" --folder "$PWD/table" >server.out 2>&1 &
pid=$!
id=""
for i in $(seq 1 600); do
  id=$(xwininfo -root -tree 2>/dev/null | grep '"Exchange Server"' | head -n 1 | awk '{print $1}')
  [ -n "$id" ] && break
  sleep 0.1
done
if [ -z "$id" ]; then
  echo "no server window" >>server.out
else
  sleep 1
  xwininfo -id "$id" | awk '
    /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2}
    END {print x, y, w, h}' >window.txt
  "$keldshot" shot.png >>server.out 2>&1
fi
kill -TERM "$pid"
wait "$pid"
echo $? >rc.txt
)";

TEST(ExchangeRealWindow, ShownByAUsersStartAndEndedBySigterm) {
  for (const char* tool : {"xvfb-run", "xauth", "xwininfo", "dbus-run-session", "timeout"})
    if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
  keld::platform::test::TestFolder folder;
  std::filesystem::create_directories(folder.file("table"));
  std::filesystem::create_directories(folder.file("runtime"));
  std::filesystem::permissions(folder.file("runtime"), std::filesystem::perms::owner_all);
  const std::string table = "1\r\n\"Source\",\"\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n";
  std::ofstream(folder.file("table/EXCHANGE.DAT"), std::ios::binary) << table;
  std::ofstream(folder.file("shot.sh")) << kScript;
  const std::string command = "cd '" + folder.path() + "' && env QT_QPA_PLATFORM=xcb QT_STYLE_OVERRIDE=Fusion " +
                              "XDG_RUNTIME_DIR='" + folder.file("runtime") + "' " +
                              "timeout 180 xvfb-run -a -s '-screen 0 1024x768x24' dbus-run-session -- sh shot.sh '" +
                              KELD_EXCHANGE_SERVER + "' '" + KELD_SCREENSHOT_TOOL + "' >xvfb.out 2>&1";
  std::system(command.c_str());
  const std::string output = contents(folder.file("server.out")) + contents(folder.file("xvfb.out"));
  EXPECT_EQ(contents(folder.file("rc.txt")), "0\n") << output;
  EXPECT_EQ(contents(folder.file("table/EXCHANGE.DAT")), table) << "SIGTERM saves nothing";

  std::istringstream geometry(contents(folder.file("window.txt")));
  int x = -1, y = -1, width = 0, height = 0;
  geometry >> x >> y >> width >> height;
  ASSERT_TRUE(geometry) << "no server window: " << output;
  // 4875 x 5415 twips, centred on the screen.
  EXPECT_EQ(width, 325);
  EXPECT_EQ(height, 361);
  EXPECT_EQ(x, (1024 - 325) / 2);
  EXPECT_EQ(y, (768 - 361) / 2);
  const QImage shot(QString::fromStdString(folder.file("shot.png")));
  ASSERT_FALSE(shot.isNull()) << output;
  EXPECT_TRUE(keld::app::testing::matchesControlImage(shot.copy(x, y, width, height), "exchange_server_xvfb",
                                                      KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
