// The command line: the case name it gives, and what ParseCommandLine opens
// (the command-line case, the default case or the untitled name), with the
// program parts it reaches recorded.
#include "app/shell/command_line.h"

#include <filesystem>
#include <fstream>

#include "app/shell/shell_state.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "app/util/tests/app_test_support.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;
using testing::TestFolder;

TEST(CaseArgument, TheLastNameAsWritten) {
  struct Case {
    const char* line;
    const char* expected;
  };
  const Case kCases[] = {
      {"", ""},
      {"/trace /DEBUG /winprint /forceexe -Automation", ""},
      {"\"/home/u/my cases/Run 1.KDI\"", "/home/u/my cases/Run 1.KDI"},
      {"/trace \"/home/u/my cases/Run 1.kdi\" /debug", "/home/u/my cases/Run 1.kdi"},
      {"/debug /home/u/Case.kdi", "/home/u/Case.kdi"},
      {"first.KDI second.KDI", "second.KDI"},
      {"\"a b.KDI\" c.KDI", "c.KDI"},
      {"\"unclosed name.KDI", "unclosed name.KDI"},
      {"/tracex", "/tracex"},
  };
  for (const Case& c : kCases) EXPECT_EQ(fn_sCaseArgument(c.line), c.expected) << c.line;
}

class CommandLine : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    resetShellState();
    resetCommandLine();
    resetCaseNames();
    gsProgramName = "KELD";
    gsProgPrefix = "KD";
    gsTempFolder = "/tmp/work";
    LoadMessageTexts();
    CommandLineServices& s = commandLineServices();
    s.setDialogFileName = [this](const std::string& name) { log.push_back("dialog " + name); };
    auto record = [this](const char* name) { return [this, name] { log.push_back(name); }; };
    s.sb_LoadCompiledDatabank = record("databank");
    s.sb_LocateDatabanks = record("ppp");
    s.sb_ResetInputData = record("reset");
    s.sb_ClearSpecialFlag = record("special");
    s.sb_EnableInputMenus67 = record("menus");
    s.sb_ReadInputCards = [this](const std::string& path) {
      log.push_back("read " + path);
      readQRI.push_back(gbReadQRI);
      gbReadFailed = failRead;
    };
    s.sb_FileNew = record("new");
    s.setMainCaption = [this](const std::string& name) { log.push_back("caption " + name); };
    s.LoadPosFromINI = record("placement");
    s.sb_SelectFirstInputPage = record("first page");
    s.showNormalPointer = record("pointer");
  }
  void TearDown() override {
    resetCommandLine();
    resetCaseNames();
    resetShellState();
    ProgramTest::TearDown();
  }
  std::vector<std::string> log;
  std::vector<bool> readQRI;  // gbReadQRI as each read found it
  bool failRead = false;
  TestFolder folder_;
};

TEST_F(CommandLine, ACaseNameOpensTheCaseAsWritten) {
  EXPECT_TRUE(ParseCommandLine("/trace \"/home/u/my cases/Run 1.kdi\""));
  const std::vector<std::string> expected = {
      "dialog /home/u/my cases/Run 1.kdi", "databank", "ppp", "reset", "special", "menus",
      "read /home/u/my cases/Run 1.kdi", "caption Run 1.KDI", "placement", "first page"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(gsCaseFile, "/home/u/my cases/Run 1.kdi");
  EXPECT_EQ(gsCaseName, "Run 1");
  EXPECT_EQ(gsCaseFolder, "/home/u/my cases/");
  EXPECT_TRUE(gbCaseFromFile);
  EXPECT_TRUE(gbCommandsEnabled);
  EXPECT_FALSE(gbUseStorage);
}

// "keld aircooler.KDI" in the case's folder: the case of the current folder,
// with that folder; a relative path with a folder is taken as written.
TEST_F(CommandLine, ABareNameOpensTheCaseOfTheCurrentFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  const std::string current = std::filesystem::current_path().string();
  ScriptedPrompt prompt;
  const bool opened = ParseCommandLine("/trace aircooler.KDI");
  const std::string caseFolder = gsCaseFolder;
  const std::string caseName = gsCaseName;
  log.clear();
  resetCaseNames();
  const bool relative = ParseCommandLine("cases/Run.KDI");
  std::filesystem::current_path(before);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(prompt.boxes.empty()) << prompt.boxes.front().text;
  EXPECT_EQ(caseFolder, current + "/");
  EXPECT_EQ(caseName, "aircooler");
  EXPECT_TRUE(relative);
  EXPECT_EQ(log.front(), "dialog cases/Run.KDI");
  EXPECT_EQ(gsCaseFolder, "cases/");
}

// The yes/no and enumeration values of the program's own case files are
// checked as they are read (the check resolves a list's entry): the flag is
// set for the command line's case and for a default case of the input
// extension, and not for a default case of another.
TEST_F(CommandLine, TheProgramsOwnCaseFilesAreReadWithTheirListsChecked) {
  gbReadQRI = false;
  EXPECT_TRUE(ParseCommandLine("/home/u/case.kdi"));
  struct Case {
    const char* file;
    bool checked;
  } const kDefaults[] = {{"default.KDI", true}, {"default.kdi", true}, {"default.KDO", false}};
  for (const Case& c : kDefaults) {
    gsDefaultFile = folder_.file(c.file);
    std::ofstream(gsDefaultFile) << "x";
    gbReadQRI = !c.checked;
    EXPECT_TRUE(ParseCommandLine(""));
  }
  EXPECT_EQ(readQRI, (std::vector<bool>{true, true, true, false}));
}

TEST_F(CommandLine, AFailedReadStartsANewCaseWithoutTheDefault) {
  failRead = true;
  gsDefaultFile = folder_.file("default.KDI");
  std::ofstream(gsDefaultFile) << "x";
  EXPECT_FALSE(ParseCommandLine("case.KDI"));
  // The window is named as the untitled case before the new case starts;
  // the failed file is neither its title nor the dialog's file name.
  const std::vector<std::string> tail = {"pointer", "dialog /tmp/work/Untitled.KDI",
                                         "caption Untitled.KDI", "new"};
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()), tail);
  EXPECT_FALSE(gbCommandsEnabled);
}

TEST_F(CommandLine, ANameWithoutTheInputLettersGivesMessage26ThenTheDefaultCase) {
  gsDefaultFile = folder_.file("default.KDI");
  std::ofstream(gsDefaultFile) << "x";
  ScriptedPrompt prompt({platform::kIdOk});
  EXPECT_TRUE(ParseCommandLine("notes.txt"));
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text,
            "KELD can only be launched by\ra file with an extension of KDI.");
  const std::string current = std::filesystem::current_path().string();
  const std::vector<std::string> expected = {"dialog " + current + "/notes.txt",
                                             "dialog " + gsDefaultFile,
                                             "caption default", "read " + gsDefaultFile,
                                             "first page"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(gbCommandsEnabled);
}

TEST_F(CommandLine, WithoutACaseTheUntitledName) {
  for (const char* line : {"", "/forceexe"}) {
    SCOPED_TRACE(line);
    log.clear();
    gsDefaultFile = folder_.file("missing.KDI");
    EXPECT_FALSE(ParseCommandLine(line));
    EXPECT_EQ(log, (std::vector<std::string>{"dialog /tmp/work/Untitled.KDI",
                                             "caption Untitled.KDI"}));
    EXPECT_EQ(gsCaseStem, "");
  }
}

TEST_F(CommandLine, PartsNotInThisBuildSaySoAndTheReadFails) {
  commandLineServices() = CommandLineServices{};
  commandLineServices().setMainCaption = [this](const std::string& name) {
    log.push_back("caption " + name);
  };
  commandLineServices().notInThisBuild = [this](const std::string& part) {
    log.push_back("not in this build: " + part);
  };
  EXPECT_FALSE(ParseCommandLine("case.KDI"));
  EXPECT_TRUE(gbReadFailed);
  EXPECT_EQ(log.back(), "not in this build: sb_FileNew");
  // Without the new-case command the window still has the untitled title.
  EXPECT_EQ(log[log.size() - 2], "caption Untitled.KDI");
  EXPECT_NE(std::find(log.begin(), log.end(), "not in this build: sb_ReadInputCards"), log.end());
}

}  // namespace
}  // namespace keld::app
