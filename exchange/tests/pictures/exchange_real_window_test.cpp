// The built NORVEXCHNG32 in a real window: started as a user starts it, on a
// virtual X display (Xvfb) with a session bus of its own
// (dbus-run-session), a screenshot taken by keldshot, the window's part of it
// compared with its control image, then SIGTERM, which ends the server with
// exit code 0 and leaves its file as it was. Skipped where Xvfb,
// xwininfo or dbus-run-session is missing.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/controls/testing/real_window.h"
#include "app/controls/testing/widget_testing.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace {

using keld::app::testing::contentsOf;

// Run on the virtual display inside the private bus, in the test's folder:
// writes the server's exit code to rc.txt, the window's geometry (x y width
// height) to window.txt and the screenshot to shot.png.
const char* const kScript = R"(
server="$1"; keldshot="$2"
"$server" --folder "$PWD/table" >server.out 2>&1 &
pid=$!
id=$(wait_for_window '"Exchange Server"' '' "$pid")
if [ -z "$id" ]; then
  echo "no server window" >>server.out
else
  settle
  window_geometry "$id" >window.txt
  "$keldshot" shot.png >>server.out 2>&1
fi
kill -TERM "$pid"
wait "$pid"
echo $? >rc.txt
)";

TEST(ExchangeRealWindow, ShownByAUsersStartAndEndedBySigterm) {
  const std::string missing = keld::app::testing::missingTool(
      {"Xvfb", "xwininfo", "dbus-run-session", "timeout"});
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  keld::platform::test::TestFolder folder;
  std::filesystem::create_directories(folder.file("table"));
  const std::string table = "1\r\n\"Source\",\"\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n";
  std::ofstream(folder.file("table/EXCHANGE.DAT"), std::ios::binary) << table;
  keld::app::testing::runOnVirtualDisplay(
      {folder.path(), kScript, {KELD_EXCHANGE_SERVER, KELD_SCREENSHOT_TOOL}, 180, true, false});
  const std::string output = contentsOf(folder.file("server.out")) + contentsOf(folder.file("xvfb.out"));
  EXPECT_EQ(contentsOf(folder.file("rc.txt")), "0\n") << output;
  EXPECT_EQ(contentsOf(folder.file("table/EXCHANGE.DAT")), table) << "SIGTERM saves nothing";

  const auto placed = keld::app::testing::windowGeometryIn(folder.file("window.txt"));
  ASSERT_TRUE(placed) << "no server window: " << output;
  const auto [x, y, width, height] = *placed;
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

// Started by the user on a damaged table: a box beside the window names the
// file and the damage, and holds up neither the window nor the end.
const char* const kDamagedScript = R"sh(
server="$1"; keldshot="$2"
"$server" --folder "$PWD/table" >server.out 2>&1 &
pid=$!
id=$(wait_for_window '"EXCHANGE"' '' "$pid")
window=$(wait_for_window '"Exchange Server"' '' "$pid")
if [ -n "$id" ] && [ -n "$window" ]; then
  settle
  window_geometry "$id" >box.txt
  window_geometry "$window" >window.txt
  "$keldshot" shot.png >>server.out 2>&1
fi
kill -TERM "$pid"
wait "$pid"
echo $? >rc.txt
)sh";

TEST(ExchangeRealWindow, ADamagedTableIsToldInABoxBesideTheWindow) {
  const std::string missing =
      keld::app::testing::missingTool({"Xvfb", "xwininfo", "dbus-run-session", "timeout"});
  if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
  keld::platform::test::TestFolder folder;
  std::filesystem::create_directories(folder.file("table"));
  const std::string table = "32767\r\n\"Source\",\"\"\r\n\"Peru\",\"Sol\",\"PEN\",4\r\n";
  std::ofstream(folder.file("table/EXCHANGE.DAT"), std::ios::binary) << table;
  keld::app::testing::runOnVirtualDisplay({folder.path(),
                                           kDamagedScript,
                                           {KELD_EXCHANGE_SERVER, KELD_SCREENSHOT_TOOL},
                                           180,
                                           true,
                                           false});
  const std::string output =
      contentsOf(folder.file("server.out")) + contentsOf(folder.file("xvfb.out"));
  EXPECT_EQ(contentsOf(folder.file("rc.txt")), "0\n") << output;
  EXPECT_NE(output.find("NORVEXCHNG32: " + folder.file("table/EXCHANGE.DAT") +
                        " is damaged (it ends after 1 of the 32767 currencies it announces)"),
            std::string::npos)
      << output;
  EXPECT_EQ(contentsOf(folder.file("table/EXCHANGE.DAT")), table)
      << "the damaged file is left as it was";
  const auto box = keld::app::testing::windowGeometryIn(folder.file("box.txt"));
  ASSERT_TRUE(box) << "no box: " << output;
  // Wide enough for the file's path in one line.
  EXPECT_GT(box->width, 400);
  const auto window = keld::app::testing::windowGeometryIn(folder.file("window.txt"));
  ASSERT_TRUE(window) << output;
  const QImage shot(QString::fromStdString(folder.file("shot.png")));
  ASSERT_FALSE(shot.isNull()) << output;
  // In front of the window: where the two overlap (the grid's white rows
  // under the box's lower edge), the screen shows the box's own background,
  // as beside the window.
  ASSERT_LT(box->x, window->x);
  ASSERT_GT(box->y + box->height, window->y);
  const QRgb own = shot.pixel(box->x + 4, box->y + box->height - 4);
  EXPECT_EQ(shot.pixel(window->x + 20, box->y + box->height - 4), own)
      << "the box is behind the window";
  std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
  shot.save(QString(KELD_TEST_OUTPUT_DIR) + "/exchange_damaged_table_xvfb.png");
}

}  // namespace
