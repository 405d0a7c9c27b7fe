// The welcome dialog's reading of the recent files and the StartProject key,
// and its place over the main window.
#include "app/shell/welcome_list.h"

#include <gtest/gtest.h>

#include "app/util/tests/app_test_support.h"
#include "platform/ini.h"

namespace keld::app {
namespace {

// Fixture whose helpers share one NORV.ini in the test's Windows folder and one section, so a test
// can change single keys between reads. Keys that are not rewritten keep their earlier values.
class WelcomeListTest : public testing::ProgramTest {
 protected:
  void write(const std::string& key, const std::string& value) {
    ASSERT_TRUE(platform::writeProfileString(ini(), "MKELD", key, value));
  }
  std::string ini() { return windowsFolder_.file("NORV.ini"); }
  WelcomeList read() { return readWelcomeList(ini(), "MKELD"); }
};

TEST_F(WelcomeListTest, CountsAndEntries) {
  struct Case {
    const char* openFiles;  // nullptr: missing
    int keys;               // MTFile1 .. MTFileN written
    std::size_t entries;
    bool column;
  };
  // The column depends on the OpenFiles key being present, not on its value: "abc" gives no
  // entries but keeps the column. Counts are capped at ten, negative ones give none, and trailing
  // text is ignored, so "3abc" reads three of the four keys.
  const Case cases[] = {
      {"3", 2, 2, true},          {"0", 3, 0, true},         {nullptr, 3, 0, false},
      {"abc", 3, 0, true},        {"25", 25, 10, true},      {"99999999999", 12, 10, true},
      {"-5", 3, 0, true},         {"1e400", 3, 1, true},     {"2.5", 3, 2, true},
      {"3abc", 4, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openFiles ? c.openFiles : "(missing)");
    // Without a fresh file, keys of an earlier case would remain, and the missing-key case would
    // still find the "0" written just before it.
    std::filesystem::remove(ini());
    if (c.openFiles) write("OpenFiles", c.openFiles);
    for (int n = 1; n <= c.keys; ++n)
      write("MTFile" + std::to_string(n), "/cases/case" + std::to_string(n) + ".KDI");
    const WelcomeList list = read();
    ASSERT_EQ(list.entries.size(), c.entries);
    // openFiles reports the entries found rather than the number stored: "3" with two keys written
    // gives 2.
    EXPECT_EQ(list.openFiles, static_cast<std::int16_t>(c.entries));
    EXPECT_EQ(list.hasColumn, c.column);
    for (std::size_t i = 0; i < list.entries.size(); ++i)
      EXPECT_EQ(list.entries[i], "/cases/case" + std::to_string(i + 1) + ".KDI");
  }
}

TEST_F(WelcomeListTest, PathsAreReadWhole) {
  const std::string long400 = "/" + std::string(395, 'p') + ".KDI";
  const std::string long100k = "/" + std::string(100000, 'q');
  const std::string notUtf8 = "/cases/\xff\xfe\x80.KDI";
  write("OpenFiles", "3");
  write("MTFile1", long400);
  write("MTFile2", long100k);
  write("MTFile3", notUtf8);
  const WelcomeList list = read();
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0], long400);
  EXPECT_EQ(list.entries[1], long100k);
  EXPECT_EQ(list.entries[2], notUtf8);
  // A gap ends the list at the key before it.
  write("OpenFiles", "3");
  write("MTFile2", "");
  // MTFile3 still holds its path, so a result of 1 shows that reading stops at the gap instead of
  // skipping it.
  EXPECT_EQ(read().entries.size(), 1u);
}

TEST_F(WelcomeListTest, OnlyExactlyNoShowClearsTheCheck) {
  const std::pair<const char*, bool> cases[] = {
      {"No Show", false}, {"no show", true}, {"Show", true}, {"No Showing", true}, {"", true}};
  for (const auto& [value, checked] : cases) {
    SCOPED_TRACE(value);
    write("StartProject", value);
    EXPECT_EQ(read().startProject, checked);
    // Writing the setting back normalizes it: "no show" is read as checked and would be saved as
    // "Show".
    EXPECT_STREQ(startProjectValue(read().startProject), checked ? "Show" : "No Show");
  }
  std::filesystem::remove(ini());
  EXPECT_TRUE(read().startProject);
}

TEST(WelcomePlacement, CentredThenClampedLeftAndTopFirst) {
  // Centring gives 1000 + (8000 - 4000) / 2 = 3000 and 500 + (6000 - 3000) / 2 = 2000, both within
  // the screen.
  Placement p = welcomePlacement(1000, 500, 8000, 6000, 4000, 3000, 20000, 15000);
  EXPECT_EQ(p.left, 3000);
  EXPECT_EQ(p.top, 2000);
  p = welcomePlacement(-5000, -5000, 2000, 2000, 4000, 3000, 20000, 15000);
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 0);
  p = welcomePlacement(18000, 14000, 4000, 4000, 4000, 3000, 20000, 15000);
  EXPECT_EQ(p.left, 16000);
  EXPECT_EQ(p.top, 12000);
  // Larger than the screen: right and bottom edges on the screen's.
  p = welcomePlacement(0, 0, 1000, 1000, 30000, 20000, 20000, 15000);
  // Centring gives -14500, the left clamp raises it to 0, and the right clamp then moves it to
  // 20000 - 30000 = -10000. With the clamps in the other order the result would be 0.
  EXPECT_EQ(p.left, -10000);
  EXPECT_EQ(p.top, -5000);
}

}  // namespace
}  // namespace keld::app
