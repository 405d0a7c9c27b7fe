// Case names, the caption, the file and folder tests, the pattern matcher
// and the word-processor lookup.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/ini_file.h"
#include "app/util/services/case_names.h"
#include "app/util/services/file_helpers.h"
#include "app/util/services/like_pattern.h"
#include "app/util/services/word_processor.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"
#include "keld_test_paths.h"
#include "platform/testing/refused_files.h"

namespace keld::app {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompt;
using testing::TestFolder;

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// next line of a test can read it. An existing file is replaced, not extended.
void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// The recording main window with its caption kept.
struct CaptionWindow : testing::RecordingMainWindow {
  std::string caption;
  // Keeps the latest text only; an earlier caption is overwritten.
  void Caption(const std::string& text) override { caption = text; }
};

// The case names are globals, so they are reset before each test and again after it, and no test
// sees the names another one left.
class CaseNames : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    resetCaseNames();
  }
  void TearDown() override {
    resetCaseNames();
    ProgramTest::TearDown();
  }
};

TEST_F(CaseNames, SplitsPathsIntoFolderBaseAndStem) {
  struct Case {
    const char* path;
    const char* base;
    int baseLength;
    const char* folder;
    int folderEnd;
    const char* stem;
  };
  // The last dot ends the base name: "/w/A.B.KDI" gives "A.B" with length 3. "README" has no dot,
  // so its base is the whole name but the length is 0. The folder end counts the characters up to
  // and including the last "/", 3 for "/w/" and 5 for "/a.b/", where the dot in the folder is not
  // taken for an extension.
  const Case kCases[] = {
      {"/w/A.B.KDI", "A.B", 3, "/w/", 3, "/w/A.B"},
      {"/w/README", "README", 0, "/w/", 3, ""},
      {"/w/.KDI", "", 0, "/w/", 3, ""},
      {"/w/A.KDI", "A", 1, "/w/", 3, "/w/A"},
      {"A.KDI", "A", 1, "", 0, ""},
      {"", "", 0, "", 0, ""},
      {"/a.b/c", "c", 0, "/a.b/", 5, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    // Both strings start as "old", so a function that left its output unwritten would fail the
    // comparison.
    std::string base = "old", folder = "old";
    EXPECT_EQ(fn_iBaseName(c.path, base), c.baseLength);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(fn_iFolderPart(c.path, folder), c.folderEnd);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(fn_sPathStem(c.path), c.stem);
  }
}

TEST_F(CaseNames, SplitStopsAtTheFirstMissingPartKeepingWhatItWrote) {
  // These earlier values show how far the split gets. "/w/README" fails after the name is written,
  // so folder and stem stay; "A.KDI" gets one step further and overwrites the folder too.
  gsCaseFolder = "/old/";
  gsCaseStem = "/old/x";
  EXPECT_FALSE(fn_bSplitFileName("/w/README"));
  EXPECT_EQ(gsCaseName, "README");
  EXPECT_EQ(gsCaseFolder, "/old/");
  EXPECT_EQ(gsCaseStem, "/old/x");

  EXPECT_FALSE(fn_bSplitFileName("A.KDI"));
  EXPECT_EQ(gsCaseName, "A");
  EXPECT_EQ(gsCaseFolder, "");

  EXPECT_TRUE(fn_bSplitFileName("/w/Case.KDI"));
  EXPECT_EQ(gsCaseFolder, "/w/");
  EXPECT_EQ(gsCaseName, "Case");
  EXPECT_EQ(gsCaseStem, "/w/Case");
}

TEST_F(CaseNames, FileAndResultsFileExistence) {
  TestFolder folder;
  const std::string file = folder.path() + "/a.KDI";
  writeFile(file, "x");
  EXPECT_TRUE(fn_bFileExists(file));
  EXPECT_FALSE(fn_bFileExists(""));
  EXPECT_FALSE(fn_bFileExists(folder.path()));
  EXPECT_FALSE(fn_bFileExists(folder.path() + "/missing"));

  // fn_bOutputFileExists builds gsResultsFile from this stem, so the first call below must come
  // before the lines that write to gsResultsFile.
  gsCaseStem = folder.path() + "/case";
  EXPECT_FALSE(fn_bOutputFileExists()) << "no results file";
  EXPECT_EQ(gsResultsFile, folder.path() + "/case.KDF");
  writeFile(gsResultsFile, "");
  EXPECT_FALSE(fn_bOutputFileExists()) << "a results file of length 0";
  writeFile(gsResultsFile, "results");
  EXPECT_TRUE(fn_bOutputFileExists());
  // The file has to go first, since a folder cannot be created under a name that is taken.
  fs::remove(gsResultsFile);
  fs::create_directory(gsResultsFile);
  EXPECT_FALSE(fn_bOutputFileExists()) << "a folder of that name";
}

TEST_F(CaseNames, CaptionText) {
  struct Case {
    const char *name, *path, *title, *h1, *h2, *caption;
  };
  // Folder and extension are dropped and ".KDI" is put on, so "/w/A.K5I" shows as "A.KDI". Blanks
  // around the name and headings are trimmed. In the third row the path is a single blank, and the
  // file name of the title is shown instead of the case name.
  const Case kCases[] = {
      {"/w/Case", "", "", " Plant ", "Unit 2  ", "Case.KDI  (Plant : Unit 2) - Velra KELD 2004 - Tervix"},
      {"/w/A.K5I", "", "", "", "", "A.KDI  ( : ) - Velra KELD 2004 - Tervix"},
      {"/w/Case", " ", "/d/Dialog.KDI", "a", "b", "Dialog.KDI  (a : b) - Velra KELD 2004 - Tervix"},
      {"  Lead", "/x", "/d/Dialog.KDI", "a", "b", "Lead.KDI  (a : b) - Velra KELD 2004 - Tervix"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mainCaptionText(c.name, c.path, c.title, c.h1, c.h2), c.caption);
  }
}

// The caption reads the headings of record 2 from the open case.
TEST_F(CaseNames, CaptionGoesToTheMainWindow) {
  TestFolder folder;
  gsProgramFolder = folder.path();
  fs::copy_file(KELD_FIXTURE_BANK, programDatabankPath());
  sb_LoadCompiledDatabank();
  CaptionWindow window;
  // Differs from the "/w/Case" passed below, so the caption shows which one was used: with a blank
  // path it is the window's own.
  window.casePath = "/w/Opened.KDI";
  auto* before = setMainForm(&window);
  // The fixture databank has no record 2: both headings are reported missing
  // and come back empty.
  ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk});
  sb_SetMainCaption("/w/Case", " ");
  // Put back while `window` is still alive; otherwise the global main window would point to a
  // destroyed local.
  setMainForm(before);
  EXPECT_EQ(window.caption, "Opened.KDI  ( : ) - Velra KELD 2004 - Tervix");
}

class FilesAndFolders : public testing::ProgramTest {};

TEST_F(FilesAndFolders, FolderWriteTest) {
  TestFolder folder;
  EXPECT_FALSE(fn_bDirNotWritable(folder.path()));
  EXPECT_TRUE(fs::is_empty(folder.path())) << "nothing left behind";
  EXPECT_TRUE(fn_bDirNotWritable(folder.path() + "/missing"));
  writeFile(folder.path() + "/plain", "x");
  // The open fails because a parent is not a folder. That error is not EEXIST, so the function
  // answers on its first attempt.
  EXPECT_TRUE(fn_bDirNotWritable(folder.path() + "/plain")) << "a path through a regular file";

  const std::string locked = folder.path() + "/locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() == 0) {
    // GTEST_SKIP leaves the test body at once, so the permissions are restored before it.
    fs::permissions(locked, fs::perms::owner_all);
    GTEST_SKIP() << "running as root, which writes into a read-only folder";
  }
  EXPECT_TRUE(fn_bDirNotWritable(locked));
  fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(FilesAndFolders, WriteTestNeverTouchesAnExistingFile) {
  TestFolder folder;
  const std::string target = folder.path() + "/precious";
  writeFile(target, "keep me");
  // Links of every name the old fixed-name test would have used.
  for (const char* name : {"qvxtest.xxx", "qvxtest.XXX"})
    fs::create_symlink(target, folder.path() + "/" + name);
  EXPECT_FALSE(fn_bDirNotWritable(folder.path()));
  // Reads the target itself, not a link, so a write through either link would show up as changed
  // content.
  std::ifstream in(target);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "keep me");
}

TEST_F(FilesAndFolders, PathWriteTest) {
  TestFolder folder;
  const std::string file = folder.path() + "/new.KDI";
  // The question itself creates the missing file, with size 0, as the next two checks confirm.
  EXPECT_TRUE(fn_bPathWritable(file));
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  writeFile(file, "data");
  EXPECT_TRUE(fn_bPathWritable(file));
  EXPECT_EQ(fs::file_size(file), 4u) << "appending keeps the content";
  // Refused by the folder test, before the file itself is opened.
  EXPECT_FALSE(fn_bPathWritable(folder.path() + "/missing/new.KDI"));
  // What is no regular file is not writable as one, and a FIFO is not waited
  // on (a blocking open would wait for a reader for good).
  {
    platform::test::Watchdog watchdog;
    const std::string bank = folder.path() + "/SBANKI";
    // A FIFO without a reader fails the non-blocking open for writing, and so does a folder.
    // Whatever does open must still pass the regular-file check.
    for (const auto kind :
         {platform::test::RefusedKind::Fifo, platform::test::RefusedKind::LinkToZero,
          platform::test::RefusedKind::Folder}) {
      ASSERT_TRUE(platform::test::makeRefusedFile(kind, bank, 0));
      EXPECT_FALSE(fn_bPathWritable(bank));
    }
  }

  // The current folder belongs to the whole process, so it is saved and put back. The last check
  // uses the full path and therefore no longer depends on it.
  const auto cwd = fs::current_path();
  fs::current_path(folder.path());
  EXPECT_TRUE(fn_bPathWritable("bare.KDI")) << "a bare name lies in the current folder";
  fs::current_path(cwd);
  EXPECT_TRUE(fs::exists(folder.path() + "/bare.KDI"));
}

TEST_F(FilesAndFolders, TempFolderAndCanonicalPaths) {
  const char* saved = std::getenv("TMPDIR");
  // Copied into a string, because the setenv calls below may invalidate the pointer getenv
  // returned.
  const std::string savedValue = saved ? saved : "";
  // "/var/tmp/" loses its last character; "/" has length 1 and is kept, as removing it would leave
  // no path at all.
  const std::pair<const char*, const char*> kTemp[] = {{"/var/tmp/", "/var/tmp"},
                                                       {"/var/tmp", "/var/tmp"},
                                                       {"/", "/"}};
  for (const auto& [in, out] : kTemp) {
    ::setenv("TMPDIR", in, 1);
    EXPECT_EQ(GetTempDir(), out) << in;
  }
  // An unset variable is unset again rather than set to empty, which other code could tell apart.
  if (saved) ::setenv("TMPDIR", savedValue.c_str(), 1); else ::unsetenv("TMPDIR");

  TestFolder folder;
  const std::string file = folder.path() + "/f.txt";
  writeFile(file, "x");
  fs::create_directory(folder.path() + "/sub");
  fs::create_symlink(file, folder.path() + "/link");
  EXPECT_EQ(fn_sShortPathName(folder.path() + "/missing"), "");
  EXPECT_EQ(fn_sShortPathName(""), "");
  // The later results are compared with this one and not with `file`, since links in the test
  // folder's own path are resolved as well and may change the text.
  const std::string shortForm = fn_sShortPathName(file);
  EXPECT_FALSE(shortForm.empty());
  EXPECT_EQ(fn_sShortPathName(folder.path() + "/link"), shortForm);
  EXPECT_EQ(fn_sShortPathName(folder.path() + "/sub/../f.txt"), shortForm);
  EXPECT_NE(fn_sShortPathName(folder.path() + "/F.txt"), shortForm) << "letter case counts";
}

TEST_F(FilesAndFolders, DevelopmentEnvironmentFlag) {
  for (const auto& [value, expected] :
       std::vector<std::pair<const char*, bool>>{{"1", true}, {"0", false}, {"", false}, {"yes", false}}) {
    ::setenv("KELD_DEVELOPMENT", value, 1);
    EXPECT_EQ(fn_bInIDE(), expected) << value;
  }
  ::unsetenv("KELD_DEVELOPMENT");
  // With the variable unset getenv returns null, and the test for it must come before a string is
  // built from it.
  EXPECT_FALSE(fn_bInIDE());
}

// The start record over the fixture databank.
class ReadReqValues : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    resetCaseNames();
    gsProgramFolder = folder_.path();
    fs::copy_file(KELD_FIXTURE_BANK, programDatabankPath());
    sb_LoadCompiledDatabank();
    // The member window replaces the main window for the whole test; TearDown puts the earlier one
    // back before window_ is destroyed.
    before_ = setMainForm(&window_);
  }
  void TearDown() override {
    setMainForm(before_);
    resetCaseNames();
    ProgramTest::TearDown();
  }
  // Reads back from record 0, where storeCount puts its values, so the tests see what was really
  // stored.
  std::int16_t item(std::int16_t i) {
    datamodel::ItemDataType v;
    std::int16_t t = 0;
    sb_getInputValue(0, i, 0, 0, v, t);  // the start record has one line
    return v.iIntVal();
  }
  TestFolder folder_;
  testing::RecordingMainWindow window_;
  MainWindowServices* before_ = nullptr;
};

TEST_F(ReadReqValues, StoresTheCountsAndSplitsThePath) {
  window_.casePath = "/w/Case.KDI";
  // Taken as a baseline, because the databank may already hold a value for item 6; the check is
  // that it stays, not that it is 0.
  const std::int16_t item6 = item(6);
  giStreamCount = 0;
  giComponentCount = 4;
  ScriptedPrompt prompt;
  sb_ReadReqValues();
  EXPECT_EQ(gsCasePath, "/w/Case.KDI");
  EXPECT_EQ(gsCaseStem, "/w/Case");
  EXPECT_EQ(item(6), item6) << "a stream count of 0 is not stored";
  EXPECT_EQ(item(7), 4);
  // The whole list is compared, so order matters, 6 before 7, and any further recorded call fails
  // the test.
  EXPECT_EQ(window_.calls, (std::vector<std::string>{"sb_EnableToolButton INPUT6 16 0",
                                                      "sb_EnableToolButton INPUT7 17 0"}))
      << "the Input menus brought up to date";

  // Any count other than 0 is stored, so the second run changes item 6 to 3.
  giStreamCount = 3;
  sb_ReadReqValues();
  EXPECT_EQ(item(6), 3);
}

TEST_F(ReadReqValues, UnsplittablePathIsReported) {
  window_.casePath = "/w/README";
  ScriptedPrompt prompt({platform::kIdOk});
  sb_ReadReqValues();
  // An ASSERT, because the next line indexes the first box and must not run on an empty list.
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text, "Error extracting file names");
}

TEST(LikePattern, MatchesThePatternLanguage) {
  struct Case {
    const char *text, *pattern;
    bool match;
  };
  // In "[a-c-]" the range takes a to c and the last "-" is a plain character, so "-" matches. "a["
  // does not even match itself, as its list is never closed. For "abcbe" with "a*bd" the star
  // grows to the end of the text with "bd" still unmatched, which gives false.
  const Case kCases[] = {
      {"Velra Writer 6", "Velra Writer*", true}, {"Velra", "Velra*", true},
      {"xVelra", "Velra*", false},               {"anything", "*", true},
      {"", "*", true},                           {"", "?", false},
      {"abc", "a?c", true},                      {"ac", "a?c", false},
      {"a7c", "a#c", true},                      {"abc", "a#c", false},
      {"b", "[abc]", true},                      {"d", "[abc]", false},
      {"m", "[a-z]", true},                      {"M", "[a-z]", false},
      {"d", "[!abc]", true},                     {"a", "[!abc]", false},
      {"5", "[!a-z]", true},                     {"abc", "ABC", false},
      {"a[", "a[", false},                       {"aXbXc", "a*b*c", true},
      {"abcbd", "a*bd", true},                   {"abcbe", "a*bd", false},
      {"Doc 12 - x", "Doc ## - *", true},        {"-", "[a-c-]", true},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(fn_bLike(c.text, c.pattern), c.match) << '"' << c.text << "\" ~ \"" << c.pattern << '"';
}

class WordProcessor : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Points the settings at a file in the test's own folder, so the user's real settings are
    // neither read nor changed.
    gsUserINI = folder_.path() + "/user.ini";
  }
  void set(const std::string& key, const std::string& value) {
    INIFileReader ini;
    ini.ININame(gsUserINI);
    ini.SetStringVal("MKELD", key, value);
  }
  TestFolder folder_;
};

TEST_F(WordProcessor, TakesOnlyAnExistingConfiguredFile) {
  const std::string program = folder_.path() + "/writer";
  // Written without execute permission, so the lookup is shown to ask only whether the file
  // exists.
  writeFile(program, "#!");
  struct Case {
    std::string ddewp;  // "-" for no key
    std::string expected;
  };
  // The last row names a folder, which exists but is no regular file and so is not accepted.
  const Case kCases[] = {{"-", ""}, {program, program}, {folder_.path() + "/none", ""},
                         {folder_.path(), ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ddewp);
    // Starts each row without settings; otherwise the DDEWP of the row before would remain.
    // Removing a file that is not there is no error.
    fs::remove(gsUserINI);
    set("TEMASht", "  /t/sheet.dot ");
    if (c.ddewp != "-") set("DDEWP", c.ddewp);
    std::int16_t stop = 0;
    // A leftover value shows that the lookup overwrites the result even when it finds nothing.
    gsWordProcessor = "stale";
    FindWordProcessor(stop);
    EXPECT_EQ(stop, 0);
    EXPECT_EQ(gsWordProcessor, c.expected);
    // The blanks around the configured value are trimmed, and the template does not depend on
    // whether a word processor was found.
    EXPECT_EQ(gsSheetTemplate, "/t/sheet.dot") << "set either way";
    EXPECT_EQ(gsSheetFileExt, ".KDS");
  }
  fs::remove(gsUserINI);
  std::int16_t stop = 0;
  FindWordProcessor(stop);
  EXPECT_EQ(gsSheetTemplate, "");
  EXPECT_EQ(gsWordProcessor, "");
  // Without the setting, the template the program folder ships; a setting
  // still takes precedence.
  const std::string previous = gsProgramFolder;
  // The settings file is gone at this point, so the template can only come from the program
  // folder. Once TEMASht is set again it wins, although APISHEET.ott is still there and the
  // configured file need not exist.
  gsProgramFolder = folder_.path();
  writeFile(folder_.path() + "/APISHEET.ott", "template");
  FindWordProcessor(stop);
  EXPECT_EQ(gsSheetTemplate, folder_.path() + "/APISHEET.ott");
  set("TEMASht", "/t/sheet.ott");
  FindWordProcessor(stop);
  EXPECT_EQ(gsSheetTemplate, "/t/sheet.ott");
  gsProgramFolder = previous;
}

}  // namespace
}  // namespace keld::app
