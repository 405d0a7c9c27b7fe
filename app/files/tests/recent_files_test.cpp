// The recent-file list: what the INI file gives the menu, and how opening
// and saving cases move its entries.
#include <gtest/gtest.h>

#include "app/files/recent_files.h"
#include "app/files/tests/casefiles_support.h"
#include "platform/ini.h"

namespace keld::app::testing {
namespace {

// The INI file lies in the test's own folder_, and window_ is registered as the main form, so the
// menu entries the tested code sets can be read back from it.
class RecentFiles : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    gsProgramName = "KELD";
    gsUserINI = folder_.file("NORV.ini");
    old_ = setMainForm(&window_);
    // Entry 0 is the separator and 1 to kMaxRecentFiles are the files. All start hidden, so
    // shown() lists just what the tested code made visible.
    for (int i = 0; i <= kMaxRecentFiles; ++i)
      window_.menus[{kRecentMenu, i}].visible = false;
  }
  void TearDown() override {
    // The former main form goes back before window_ is destroyed with the fixture.
    setMainForm(old_);
    ProgramTest::TearDown();
  }
  void ini(const std::string& text) { writeFile(gsUserINI, "[MKELD]\n" + text); }
  std::vector<std::string> shown() const {
    std::vector<std::string> list;
    for (int i = 1; i <= kMaxRecentFiles; ++i)
      if (window_.MenuVisible(kRecentMenu, i)) list.push_back(window_.MenuCaption(kRecentMenu, i));
    return list;
  }
  // The update gets no argument: it takes the path from the main form, so casePath has to be set
  // first.
  void open(const std::string& path) {
    window_.casePath = path;
    sb_UpdateRecentFiles();
  }
  TestFolder folder_;
  CaseWindow window_;
  MainWindowServices* old_ = nullptr;
};

TEST_F(RecentFiles, LoadingTakesTheCountAsFarAsTheKeysGo) {
  const std::string longPath = "/w/" + std::string(400, 'p') + ".KDI";
  struct Row {
    std::string ini;
    std::int16_t count;
    std::vector<std::string> shown;
  };
  // Twelve keys with a matching count: the first ten are expected and c11 and c12 are dropped.
  std::string twelve = "OpenFiles=12\n";
  std::vector<std::string> ten;
  for (int i = 1; i <= 12; ++i) {
    twelve += "MTFile" + std::to_string(i) + "=/w/c" + std::to_string(i) + ".KDI\n";
    if (i <= 10) ten.push_back("/w/c" + std::to_string(i) + ".KDI");
  }
  // A count of 3 with two keys gives 2, and -4 gives 0 although MTFile1 is there. Paths come back
  // with their letter case and length unchanged.
  const std::vector<Row> rows = {
      {"", 0, {}},
      {"OpenFiles= 3\nMTFile1=/w/a.KDI\nMTFile2=/w/A.KDI\n", 2, {"/w/a.KDI", "/w/A.KDI"}},
      {twelve, 10, ten},
      {"OpenFiles=-4\nMTFile1=/w/a.KDI\n", 0, {}},
      {"OpenFiles= 1\nMTFile1=" + longPath + "\n", 1, {longPath}},
      {"OpenFiles= 1\nMTFile1=/w/Mixed Case.kdi\n", 1, {"/w/Mixed Case.kdi"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ini);
    // The captions of the row before are wiped first, then every entry is hidden, so no row passes
    // on what an earlier one left.
    for (int i = 0; i <= kMaxRecentFiles; ++i)
      window_.menus[{kRecentMenu, i}] = {};
    for (int i = 0; i <= kMaxRecentFiles; ++i)
      window_.menus[{kRecentMenu, i}].visible = false;
    ini(row.ini);
    sb_LoadRecentFiles();
    EXPECT_EQ(giOpenFiles, row.count);
    EXPECT_EQ(shown(), row.shown);
    EXPECT_EQ(window_.MenuVisible(kRecentMenu, 0), !row.shown.empty()) << "the separator";
  }
}

TEST_F(RecentFiles, OpeningMovesAnEntryToTheTopAndANewOnePushesTheTenthOut) {
  std::string text = "OpenFiles=10\n";
  for (int i = 1; i <= 10; ++i)
    text += "MTFile" + std::to_string(i) + "=/w/c" + std::to_string(i) + ".KDI\n";
  ini(text);
  sb_LoadRecentFiles();
  const std::string before = readFile(gsUserINI);
  open("/w/c1.KDI");
  EXPECT_EQ(readFile(gsUserINI), before) << "the first entry opened: no change";

  open("/w/c4.KDI");
  // c4 leaves the fourth place for the first: c1 to c3 each move down one, c5 to c10 stay.
  std::vector<std::string> expected = {"/w/c4.KDI", "/w/c1.KDI", "/w/c2.KDI", "/w/c3.KDI",
                                       "/w/c5.KDI", "/w/c6.KDI", "/w/c7.KDI", "/w/c8.KDI",
                                       "/w/c9.KDI", "/w/c10.KDI"};
  EXPECT_EQ(shown(), expected);
  EXPECT_EQ(giOpenFiles, 10);

  open("/w/new.KDI");
  // The list is full, so the new path costs the last entry: c10 goes and c9 becomes the tenth,
  // which MTFile10 in the file must show too.
  expected.insert(expected.begin(), "/w/new.KDI");
  expected.pop_back();
  EXPECT_EQ(shown(), expected);
  EXPECT_EQ(giOpenFiles, 10);
  EXPECT_EQ(platform::getProfileString(gsUserINI, "MKELD", "MTFile10", ""), "/w/c9.KDI");
  EXPECT_EQ(platform::getProfileString(gsUserINI, "MKELD", "MTFile1", ""), "/w/new.KDI");
}

TEST_F(RecentFiles, UntitledCasesAreNeverListedAndLetterCaseCounts) {
  open("/tmp/Untitled.KDI");
  EXPECT_EQ(giOpenFiles, 0);
  // An untitled case must not even create the INI file.
  EXPECT_FALSE(std::filesystem::exists(gsUserINI));
  open("/w/a.KDI");
  open("/w/A.KDI");
  EXPECT_EQ(shown(), (std::vector<std::string>{"/w/A.KDI", "/w/a.KDI"}));
  // The count is written with a blank before the number.
  EXPECT_NE(readFile(gsUserINI).find("OpenFiles= 2\n"), std::string::npos);
  // A line end in a path would start another key of the file.
  open("/w/x.KDI\nOpenFiles=9");
  EXPECT_EQ(giOpenFiles, 2);
}

TEST_F(RecentFiles, LongValuesAreReadAndWrittenWhole) {
  const std::string path = "/w/" + std::string(100000, 'q') + ".KDI";
  open(path);
  // The count and the menu are emptied, so the path shown afterwards can only have come from the
  // file.
  giOpenFiles = 0;
  window_.menus.clear();
  sb_LoadRecentFiles();
  EXPECT_EQ(shown(), std::vector<std::string>{path});
}

}  // namespace
}  // namespace keld::app::testing
