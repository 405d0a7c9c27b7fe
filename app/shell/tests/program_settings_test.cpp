// The program settings with a Windows folder (registry and INI files) of the
// test's own, a program folder holding the engine library (registered there),
// the help files, the databanks and the engine list, a current folder and a
// temporary folder of its own.
#include "app/shell/program_settings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/shell/registration_check.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"
#include "platform/ini.h"
#include "platform/variant.h"

namespace keld::app {
namespace program_settings_test {

namespace fs = std::filesystem;
using testing::ScriptedPrompt;
using testing::SeparatorScope;
using testing::TestFolder;

// Opening the stream truncates a file that is already there, and binary mode keeps each "\n" as
// one byte. An empty text still creates the file, which is how the empty databanks and help files
// come about.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Each test gets new folders and a shell state reset in SetUp. The current folder, TMPDIR and the
// IDE test belong to the whole process, so SetUp saves the former values and TearDown puts them
// back; a test may change them freely in between.
class Settings : public testing::ProgramTest {
 public:
  void SetUp() override {
    ProgramTest::SetUp();
    resetShellState();
    // The library is copied under the name that belongs to identifier KELD1310, the one the engine
    // list below gives for KELD. List, file name and registration have to agree, or
    // ReadProgramSettings finds no engine to create.
    const std::string library = engineLibraryPath("KELD1310", program_.path());
    fs::copy_file(KELD_ENGINE_LIBRARY, library);
    fs::permissions(library, fs::perms::owner_all);
    fs::create_symlink(KELD_REGISTRATION_TOOL, program_.file("keldreg"));
    const std::string command = std::string(KELD_REGISTRATION_TOOL) + " -s '" + library + "'";
    // A result of 0 means that the tool ran and reported success. Without the registration the
    // tests would meet the registration box in place of what they check, so the set-up stops here.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Empty files are enough, since the settings check only that these are there and do not load
    // them. Removing the name first gives a new file even where the name is a link, whose target
    // would otherwise be overwritten.
    for (const char* name : {"KELD.HLP", "KELDLINK.HLP", "KELDDB.DAT", "PPPDB.DAT"}) {
      fs::remove(program_.file(name));
      writeFile(program_.file(name), "");
    }
    // The comment line, the lower case and the blanks around the second entry are deliberate: the
    // first test expects the list back as KELD and WESK with trimmed, upper-case values.
    writeFile(program_.file("engines.ini"), "[Engines]\n; a comment\nkeld=KELD1310\n wesk = wesk0101 \n");
    // With this answer the program folder is taken from ProgDir of the developer INI file, written
    // on the next line. The former test function is kept for TearDown.
    oldIDE_ = setInIDETest([] { return true; });
    developer("ProgDir", program_.path());
    oldCurrent_ = fs::current_path();
    // The settings name the user databanks by the current folder, so it has to be a folder of the
    // test's own.
    fs::current_path(current_.path());
    // The text is copied before setenv, which may invalidate the pointer getenv returned. hadTmp_
    // tells a variable that was not set from one that was set to nothing.
    const char* tmp = std::getenv("TMPDIR");
    if (tmp) oldTmp_ = tmp, hadTmp_ = true;
    ::setenv("TMPDIR", temp_.path().c_str(), 1);
  }
  // The engine is released first, while its folder and the shell state are still in place. The
  // process then leaves the test's current folder before the fixture's folders go.
  void TearDown() override {
    engine.reset();
    fs::current_path(oldCurrent_);
    if (hadTmp_)
      ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    setInIDETest(std::move(oldIDE_));
    resetShellState();
    ProgramTest::TearDown();
  }
  std::string userINI() const { return windowsFolder_.file("NORV.ini"); }
  // A FIFO without a writer in place of the file.
  static void fifo(const std::string& path) {
    // mkfifo fails on a name that exists, while removing a name that does not exist is no error.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test is still marked
  // as failed.
  void user(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(platform::writeProfileString(userINI(), section, key, value));
  }
  void developer(const std::string& key, const std::string& value) {
    ASSERT_TRUE(platform::writeProfileString(windowsFolder_.file("NORVDEV.ini"), "MKELD", key, value));
  }
  // Runs the settings with scripted answers; returns bQuit.
  bool read(std::vector<int> answers = {}, std::vector<testing::Box>* boxes = nullptr) {
    // The script lives only for this call, so its boxes are copied out before it goes. Without
    // answers the caller expects no box at all.
    ScriptedPrompt prompt(std::move(answers));
    bool quit = false;
    ReadProgramSettings(quit);
    if (boxes) *boxes = prompt.boxes;
    return quit;
  }
  TestFolder program_, current_, temp_;
  std::function<bool()> oldIDE_;
  fs::path oldCurrent_;
  std::string oldTmp_;
  bool hadTmp_ = false;
};

TEST_F(Settings, WithoutTheUserINIFileEveryKeyTakesItsDefault) {
  // The reverse of the built-in "." and ",", so that a locale which was not read cannot pass for
  // one that was.
  SeparatorScope separators(",", ".");
  ASSERT_FALSE(read());
  EXPECT_EQ(gsUserINI, userINI());
  EXPECT_EQ(gsProgramName, "KELD");
  EXPECT_EQ(gsINISection, "MKELD");
  EXPECT_TRUE(gbHasPropertyBlocks);
  EXPECT_EQ(gsProgramFolder, program_.path());
  EXPECT_EQ(gsDataDir, program_.path());
  EXPECT_EQ(gsProgPrefix, "KD");
  EXPECT_EQ(iMechDebug, 0);
  EXPECT_EQ(gsDefaultFile, "");
  EXPECT_EQ(gsTempFolder, temp_.path());
  EXPECT_EQ(gsHelpFile, program_.file("KELD.HLP"));
  EXPECT_EQ(gsLinkHelpFile, program_.file("KELDLINK.HLP"));
  EXPECT_EQ(gsViewerFontName, "Courier New");
  EXPECT_EQ(gsViewerFontSize, "9");
  EXPECT_EQ(giSuppressWarningMessages, 0);
  EXPECT_EQ(giSuppressWarningsCurrent, 0);
  EXPECT_EQ(giTabOrientation, 1);
  EXPECT_EQ(gsDipprPath, "");
  EXPECT_EQ(glOutputAfterCalc, 0);
  EXPECT_EQ(gsDecimalSep, ",");
  EXPECT_EQ(gsThousandSep, ".");
  EXPECT_EQ(giInitProblems, 0);
  ASSERT_NE(gobjRunMonitor, nullptr);
  // The user databanks are named by the current folder and their names
  // written into the program's section; the start creates no file there.
  EXPECT_EQ(gsSUDBName, current_.file("SBANKI"));
  EXPECT_EQ(gsCUDBName, current_.file("CBANKI"));
  // Still empty after the read: both databanks are names only at this point.
  EXPECT_TRUE(fs::is_empty(current_.path()));
  EXPECT_EQ(platform::getProfileString(userINI(), "MKELD", "SUDBName", ""), gsSUDBName);
  EXPECT_EQ(platform::getProfileString(userINI(), "MKELD", "CUDBName", ""), gsCUDBName);
  // The engine is created by identifier from the program folder's library.
  EXPECT_EQ(sEngineId, "KELD1310");
  ASSERT_TRUE(engine);
  std::string text;
  // A call through the created engine shows that the library really works. The text is searched
  // for 2.5, which leaves its exact layout open.
  EXPECT_TRUE(platform::succeeded(engine->FormatValue(platform::Variant(2.5), 8, &text)));
  EXPECT_NE(text.find("2.5"), std::string::npos) << text;
  EXPECT_EQ(gcolEngines, (std::vector<std::pair<std::string, std::string>>{
                             {"KELD", "KELD1310"}, {"WESK", "WESK0101"}}));
}

TEST_F(Settings, ValuesOfTheUserINIFile) {
  // The value is fetched by a function because the globals hold it only after read() has run; a
  // value stored in the table would date from before.
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    std::function<std::string()> got;
    const char* expected;
  };
  // Numbers are read from the start of the text: "10.5pt" gives 10.5, and "abc" gives 0, not the
  // default 9. Whole numbers round a half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  // The DIPPR path loses its trailing slash.
  const Case kCases[] = {
      {"General", "ViewerFontSize", "abc", [] { return gsViewerFontSize; }, "0"},
      {"General", "ViewerFontSize", "10.5pt", [] { return gsViewerFontSize; }, "10.5"},
      {"General", "ViewerFontName", "DejaVu Sans Mono", [] { return gsViewerFontName; },
       "DejaVu Sans Mono"},
      {"General", "TabOrientation", "2.5", [] { return std::to_string(giTabOrientation); }, "2"},
      {"General", "TabOrientation", "3.5", [] { return std::to_string(giTabOrientation); }, "4"},
      {"General", "TabOrientation", "x", [] { return std::to_string(giTabOrientation); }, "0"},
      {"General", "SuppressWarnings", "5", [] { return std::to_string(giSuppressWarningMessages); },
       "5"},
      {"DIPPR", "DipprPath32", "/data/dippr/", [] { return gsDipprPath; }, "/data/dippr"},
      {"MKELD", "OutputAfterCalculations", " 2 ", [] { return std::to_string(glOutputAfterCalc); },
       "2"},
      {"MKELD", "MechDebug", "1", [] { return std::to_string(iMechDebug); }, "1"},
      {"MKELD", "DefaultFile", "/cases/a.KDI", [] { return gsDefaultFile; }, "/cases/a.KDI"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Without this the keys of earlier cases would still be in the file and each case would test a
    // mixture.
    fs::remove(userINI());
    user(c.section, c.key, c.value);
    ASSERT_FALSE(read());
    EXPECT_EQ(c.got(), c.expected);
    engine.reset();
  }
}

TEST_F(Settings, UserDatabanksKeptWhenNamedAndTheRootFolder) {
  user("MKELD", "SUDBName", current_.file("mine.s"));
  user("MKELD", "CUDBName", current_.file("mine.c"));
  ASSERT_FALSE(read());
  EXPECT_EQ(gsSUDBName, current_.file("mine.s"));
  EXPECT_EQ(gsCUDBName, current_.file("mine.c"));
  // Bit 32 stands for the stream databank and bit 64 for the component databank. Neither file
  // exists yet, and that is no problem as long as its folder can be written.
  EXPECT_EQ(giInitProblems & (32 | 64), 0);
  EXPECT_EQ(fn_sBankFolder("/"), "") << "the root gives /SBANKI";
  EXPECT_EQ(fn_sBankFolder("/home/u"), "/home/u");
}

TEST_F(Settings, LocaleSeparators) {
  struct Case {
    std::string decimal, thousands, expectedDecimal, expectedThousands;
  };
  // A single character is taken as it is, even a blank. Longer text is trimmed and cut to its
  // first character: " , " gives "," and "'x" gives "'", while two blanks leave nothing. An empty
  // setting falls back to "." and ",". The string with a leading NUL needs its length given, and
  // ends up empty without falling back.
  const Case kCases[] = {
      {".", ",", ".", ","}, {" ", " ", " ", " "}, {"", "", ".", ","},
      {" , ", "'x", ",", "'"}, {std::string("\0,", 2), "  ", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("[" + c.decimal + "]");
    SeparatorScope separators(c.decimal, c.thousands);
    ASSERT_FALSE(read());
    EXPECT_EQ(gsDecimalSep, c.expectedDecimal);
    EXPECT_EQ(gsThousandSep, c.expectedThousands);
    engine.reset();
  }
}

TEST_F(Settings, ProgramFolderFromTheDeveloperINIFile) {
  // Blanks around the folder and its trailing slash are dropped.
  developer("ProgDir", "  " + program_.path() + "/  ");
  ASSERT_FALSE(read());
  EXPECT_EQ(gsProgramFolder, program_.path());

  fs::remove(windowsFolder_.file("NORVDEV.ini"));
  // Clears what the successful read above left behind, so that the second read cannot live on the
  // old program folder.
  resetShellState();
  std::vector<testing::Box> boxes;
  EXPECT_TRUE(read({platform::kIdOk}, &boxes));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "KELD");
  EXPECT_EQ(boxes[0].text, "Need to set an entry in " + windowsFolder_.file("NORVDEV.ini") +
                               " for KELD eg.\r\n\r\n[MKELD]\r\nProgDir = /opt/norv/KELDFW");
  EXPECT_FALSE(engine) << "the start-up ended before the engine";
}

TEST_F(Settings, EngineListAndRegistration) {
  struct Case {
    const char* list;
    const char* expected;
  };
  // Without a KELD entry the identifier is KELD1301. Of several entries the last one counts,
  // whatever the case of its key, and its value is trimmed and put in upper case: "keld= kELD9 "
  // gives KELD9.
  const Case kCases[] = {
      {"[Engines]\nWESK=WESK0101\n", "KELD1301"},
      {"[Engines]\nKELD=KELD1310\n", "KELD1310"},
      {"[Engines]\nKELD=a\n KELD =b\nkeld= kELD9 \n", "KELD9"},  // blanks around the key: no match
      {"", "KELD1301"},
  };
  // sb_ReadEngineList is called directly here, so the program name and the folder of engines.ini,
  // which ReadProgramSettings otherwise sets, are set by hand.
  gsProgramName = "KELD";
  gsDataDir = program_.path();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.list);
    writeFile(program_.file("engines.ini"), c.list);
    sb_ReadEngineList();
    EXPECT_EQ(sEngineId, c.expected);
  }
  // An engine that is not registered: No ends the start-up.
  writeFile(program_.file("engines.ini"), "[Engines]\nWESK=WESK0101\n");
  std::vector<testing::Box> boxes;
  // The list names no KELD engine, so the identifier falls back to KELD1301, while SetUp
  // registered only KELD1310.
  EXPECT_TRUE(read({platform::kIdNo}, &boxes));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Program Registration Details");
  EXPECT_FALSE(engine);
}

TEST_F(Settings, MissingFilesAndUnwritableFolders) {
  struct Case {
    const char* name;
    std::function<void(Settings&)> arrange;
    std::vector<int> answers;
    std::vector<int> messages;  // the numbers in the boxes' titles, in order
    bool quit;
    // Expected giInitProblems, a sum of bits: 1 work folder, 8 KELDDB.DAT, 16 PPPDB.DAT, 32 stream
    // databank, 64 component databank. A missing help file sets none.
    std::int16_t problems;
  };
  const std::string missing = "/nonexistent-keld-folder";
  // A missing help file or work folder leaves the choice to the user, and No ends the start-up. A
  // missing program databank ends it after Ok. An unwritable user databank is only reported, and
  // the link help goes without a box.
  const Case kCases[] = {
      {"help, Yes", [](Settings& t) { fs::remove(t.program_.file("KELD.HLP")); },
       {platform::kIdYes}, {27}, false, 0},
      {"help, No", [](Settings& t) { fs::remove(t.program_.file("KELD.HLP")); },
       {platform::kIdNo}, {27}, true, 0},
      {"link help", [](Settings& t) { fs::remove(t.program_.file("KELDLINK.HLP")); }, {}, {},
       false, 0},
      {"KELDDB.DAT", [](Settings& t) { fs::remove(t.program_.file("KELDDB.DAT")); },
       {platform::kIdOk}, {25}, true, 8},
      {"PPPDB.DAT", [](Settings& t) { fs::remove(t.program_.file("PPPDB.DAT")); },
       {platform::kIdOk}, {55}, true, 16},
      {"work folder, Yes", [&](Settings&) { ::setenv("TMPDIR", missing.c_str(), 1); },
       {platform::kIdYes}, {21}, false, 1},
      {"work folder, No", [&](Settings&) { ::setenv("TMPDIR", missing.c_str(), 1); },
       {platform::kIdNo}, {21}, true, 1},
      {"stream bank", [&](Settings& t) { t.user("MKELD", "SUDBName", missing + "/S"); },
       {platform::kIdOk}, {71}, false, 32},
      {"both banks", [&](Settings& t) {
         // Two failures share one box, and their bits add up: 32 + 64 = 96.
         t.user("MKELD", "SUDBName", missing + "/S");
         t.user("MKELD", "CUDBName", missing + "/C");
       },
       {platform::kIdOk}, {71}, false, 96},
      // Databanks that are there but are no regular file: the existence
      // checks pass (their loads say why), and the user databanks' write
      // test neither waits on a FIFO nor takes it for a databank.
      {"KELDDB.DAT a FIFO", [](Settings& t) { t.fifo(t.program_.file("KELDDB.DAT")); }, {}, {},
       false, 0},
      {"PPPDB.DAT a FIFO", [](Settings& t) { t.fifo(t.program_.file("PPPDB.DAT")); }, {}, {},
       false, 0},
      {"stream bank a FIFO", [&](Settings& t) {
         t.fifo(t.temp_.file("S"));
         t.user("MKELD", "SUDBName", t.temp_.file("S"));
       },
       {platform::kIdOk}, {71}, false, 32},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    std::vector<testing::Box> boxes;
    EXPECT_EQ(read(c.answers, &boxes), c.quit);
    std::vector<int> numbers;
    // The number is what follows the last blank of the title. Comparing whole lists also catches
    // an extra box or a different order.
    for (const testing::Box& box : boxes)
      numbers.push_back(std::stoi(box.title.substr(box.title.find_last_of(' ') + 1)));
    EXPECT_EQ(numbers, c.messages);
    // The extra checks here and below pick their case by its name in the table; renaming a case
    // there would silently drop its check.
    if (std::string(c.name) == "stream bank a FIFO") {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].text.find("\r\r" + temp_.file("S") + " is not a regular file"),
                std::string::npos)
          << boxes[0].text;
    }
    EXPECT_EQ(giInitProblems, c.problems);
    // After Yes the help file keeps its name although the file is missing, whereas the missing
    // link help file has its name emptied.
    if (std::string(c.name) == "help, Yes") {
      EXPECT_EQ(gsHelpFile, program_.file("KELD.HLP"));
    }
    if (std::string(c.name) == "link help") {
      EXPECT_EQ(gsLinkHelpFile, "");
    }
    // Put the folders back for the next case.
    for (const char* name : {"KELD.HLP", "KELDLINK.HLP", "KELDDB.DAT", "PPPDB.DAT"}) {
      // The removal matters after the FIFO cases: opening a FIFO for writing waits for a reader,
      // so writeFile would hang.
      fs::remove(program_.file(name));
      writeFile(program_.file(name), "");
    }
    ::setenv("TMPDIR", temp_.path().c_str(), 1);
    // Drops the databank names a case wrote, which would otherwise bring its problem into the next
    // one.
    fs::remove(userINI());
    engine.reset();
    resetShellState();
  }
}

}  // namespace program_settings_test
}  // namespace keld::app
