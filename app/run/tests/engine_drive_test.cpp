// The engine drive and the run's completion: the engine call on its worker,
// the judgement of the status text, the results window chosen, the error
// log's place and colour, the databank merges and the failures.
#include <filesystem>

#include "app/run/norv_monitor.h"
#include "app/shell/start_procedure.h"
#include "datamodel/reader/user_databank.h"
#include "platform/dispatch.h"
#include "run_support.h"

namespace keld::app::testing {
namespace {

namespace fs = std::filesystem;

class EngineDrive : public RunTest {};

TEST_F(EngineDrive, TheResultsWindowAfterARun) {
  struct Row {
    std::int32_t setting;
    std::int16_t mode;
    std::vector<std::int16_t> shown;
  };
  const Row rows[] = {{1, 1, {2}}, {1, 2, {0}}, {2, 1, {1}}, {2, 2, {1}}, {3, 1, {2}},
                      {3, 2, {7}}, {0, 1, {}},  {4, 1, {}},  {-1, 2, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.setting << " in mode " << row.mode);
    glOutputAfterCalc = row.setting;
    giCalcMode = row.mode;
    gbInputChanged = true;
    rec_.resultsShown.clear();
    rec_.outputClicks = 0;
    runWindowServices().OP_Click = [this] {
      ++rec_.outputClicks;
      gbGeomRead = true;
      gbProcRead[1] = gbProcRead[2] = true;
    };
    sb_CheckRunStatus("\r\n-- KELD successfully completed", false, false);
    EXPECT_EQ(rec_.outputClicks, 1);
    EXPECT_EQ(rec_.resultsShown, row.shown);
    EXPECT_EQ(gbInputChanged, row.mode != 1);
    // The log over the status window, 600 lower, behind the others.
    EXPECT_EQ(rec_.log.left, rec_.status.left);
    EXPECT_EQ(rec_.log.top, rec_.status.top + 600);
    EXPECT_EQ(rec_.log.height, rec_.status.height);
    EXPECT_TRUE(rec_.logShown && rec_.logToBack);
    EXPECT_EQ(gsRunningFile, " ");
  }
  // A results file without the second process section opens nothing.
  resetProgramState();
  glOutputAfterCalc = 2;
  rec_.resultsShown.clear();
  runWindowServices().OP_Click = [] {
    gbGeomRead = true;
    gbProcRead[1] = true;
  };
  gbInputChanged = true;
  giCalcMode = 1;
  sb_CheckRunStatus("", false, false);
  EXPECT_TRUE(rec_.resultsShown.empty());
  EXPECT_TRUE(gbInputChanged);
}

TEST_F(EngineDrive, WhatCountsAsFatal) {
  struct Row {
    const char* text;
    bool fatal;
  };
  const Row rows[] = {{"\r\n-- KELD completed with a fatal error", true},
                      {"\r\n-- fatal error detected in input data", true},
                      {"x fatal error", true},
                      {"FATAL at the very start", false},
                      {"\r\nWARNING: check the fan", false},
                      {"", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(fn_bStatusFatal(row.text), row.fatal);
    gbRunErrorsFlagged = false;
    gbLastRunFatal = !row.fatal;
    rec_.outputClicks = 0;
    rec_.logColour = 0xFFFFFF;
    // A fatal run merges nothing: a planted output stays unread.
    writeText(work_.file("SBANKO.KD"), "301  001 PLANTED\r\n");
    sb_CheckRunStatus(row.text, true, false);
    EXPECT_EQ(gbRunErrorsFlagged, row.fatal);
    EXPECT_EQ(gbLastRunFatal, row.fatal) << "set and cleared by every status check";
    EXPECT_EQ(rec_.outputClicks, row.fatal ? 0 : 1);
    EXPECT_EQ(rec_.logColour, row.fatal ? 255u : 0xFFFFFFu);
    EXPECT_EQ(rec_.log.top, rec_.status.top + 600);
    EXPECT_EQ(present(gsSUDBName), !row.fatal);
    fs::remove(gsSUDBName);
  }
}

TEST_F(EngineDrive, ARunThatEndsWithoutSuccessShowsTheLogRedBelowTheStatusWindow) {
  struct Row {
    int clientHeight;
    int expected;
  };
  // Room under the status window, or half its height when that is more.
  for (const Row& row : {Row{9000, 9000 - 3255}, Row{4000, 3255 / 2}}) {
    rec_.clientHeight = row.clientHeight;
    fake_->completedFlag = 0;
    rec_.log = {1, 2, 6000, 10};
    ScriptedPrompt none;
    EXPECT_TRUE(sb_RunEngine(engine.get(), 2, gsCaseStem + ".KDI", false, false));
    EXPECT_EQ(rec_.log.left, rec_.status.left);
    EXPECT_EQ(rec_.log.top, rec_.status.top + rec_.status.height);
    EXPECT_EQ(rec_.log.width, 6000);
    EXPECT_EQ(rec_.log.height, row.expected);
    EXPECT_EQ(rec_.logColour, 255u);
    EXPECT_EQ(rec_.outputClicks, 0);
    EXPECT_TRUE(rec_.enabled);
    EXPECT_EQ(gsRunningFile, "");
  }
}

TEST_F(EngineDrive, EngineFailuresAndNoEngine) {
  fake_->result = platform::E_FAIL;
  fake_->errorDescription = "the input path has 300 characters, more than the 255 the engine keeps";
  {
    ScriptedPrompt prompt({platform::kIdOk});
    EXPECT_FALSE(sb_RunEngine(engine.get(), 2, gsCaseStem + ".KDI", false, false));
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "Run failure\r\n\r\n" + fake_->errorDescription);
    EXPECT_EQ(prompt.boxes[0].flags & 15, platform::kMbOk);
  }
  EXPECT_TRUE(rec_.enabled);
  EXPECT_FALSE(rec_.busy);
  EXPECT_EQ(gsRunningFile, "");
  // A failure without a description is the plain box.
  fake_->errorDescription.clear();
  {
    ScriptedPrompt prompt({platform::kIdOk});
    EXPECT_FALSE(sb_RunEngine(engine.get(), 2, gsCaseStem + ".KDI", false, false));
    EXPECT_EQ(prompt.boxes.at(0).text, "Run failure");
  }
  // No engine: the box's whole text says so, nothing is run.
  rec_.statusText = "earlier text";
  {
    ScriptedPrompt none;
    EXPECT_FALSE(sb_RunEngine(nullptr, 2, gsCaseStem + ".KDI", false, false));
  }
  EXPECT_EQ(rec_.statusText, "Cannot run calculations - check libKELD1310.so is registered");
  EXPECT_FALSE(rec_.busy);
  EXPECT_TRUE(rec_.enabled);
}

TEST_F(EngineDrive, DatabankOutputsAreMergedAfterAGoodRun) {
  writeText(gsSUDBName, "301  001 FIRST\r\n301  002 SECOND\r\n");
  writeText(work_.file("SBANKO.KD"), " 301  001 FROM THE RUN\r\n");
  {
    ScriptedPrompt none;
    sb_CheckRunStatus("\r\n-- KELD successfully completed", true, false);
  }
  const std::string merged = readText(gsSUDBName);
  EXPECT_NE(merged.find("301  003 FROM THE RUN"), std::string::npos) << merged;
  datamodel::UserDataBank bank;
  bank.SetupDataBank(3, gsSUDBName, "");
  std::int16_t count = 0, highest = 0;
  ASSERT_TRUE(bank.GetDataItems(count, highest));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(highest, 3) << "numbered after the existing entries";

  // Asked for, and no output written: nothing to merge, no message.
  fs::remove(work_.file("SBANKO.KD"));
  {
    ScriptedPrompt none;
    sb_CheckRunStatus("", true, true);
  }
  EXPECT_EQ(readText(gsSUDBName), merged);
  EXPECT_FALSE(present(gsCUDBName));
  // An output that cannot be read: its message, and the run is done.
  fs::create_directory(work_.file("CBANKO.KD"));
  {
    ScriptedPrompt prompt({platform::kIdOk});
    sb_CheckRunStatus("", false, true);
    EXPECT_EQ(prompt.boxes.size(), 1u);
  }
  EXPECT_FALSE(present(gsCUDBName));
}

TEST_F(EngineDrive, TheMonitorShowsStatusTextsAndPrintLinesWhenAsked) {
  struct Row {
    const char* commandLine;
    bool printed;
  };
  const Row rows[] = {{"case.KDI /winprint", true}, {"/WINPRINT", true},
                      {"x /WinPrint y", true},      {"case.KDI", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.commandLine);
    setCommandLine(row.commandLine);
    rec_.statusText = "before";
    rec_.step = "Write Input File";
    rec_.refreshes = 0;
    const platform::Ref<engine::server::INORVMonitor> m = newNORVMonitor();
    m->WinMon("KD1", "-- processing user input data");
    m->WinPrint("a print line");
    m->WinMon("KD2", "");
    m->WinMsg(12, "a message");
    m->WinRun("a run line");
    // Through late binding, by the members' names.
    platform::Variant code("KD3"), text("by name"), print("printed by name");
    platform::Variant monArgs[] = {code, text};
    EXPECT_TRUE(platform::succeeded(platform::callMethod(m.get(), "WinMon", monArgs)));
    platform::Variant printArgs[] = {print};
    EXPECT_TRUE(platform::succeeded(platform::callMethod(m.get(), "WinPrint", printArgs)));
    platform::Variant msgArgs[] = {platform::Variant(std::int32_t{3}), text};
    EXPECT_TRUE(platform::succeeded(platform::callMethod(m.get(), "WinMsg", msgArgs)));
    platform::Variant runArgs[] = {text};
    EXPECT_TRUE(platform::succeeded(platform::callMethod(m.get(), "WinRun", runArgs)));
    // The lines are queued to the main thread; a marker ends the queue.
    bool done = false;
    postToMainThread([&done] { done = true; });
    waitOnMainThread([&done] { return done; });
    std::string expected = "before\r\n-- processing user input data";
    if (row.printed) expected += "\r\na print line";
    expected += "\r\n\r\nby name";
    if (row.printed) expected += "\r\nprinted by name";
    EXPECT_EQ(rec_.statusText, expected);
    EXPECT_EQ(rec_.selStart, static_cast<int>(expected.size()));
    EXPECT_EQ(rec_.refreshes, row.printed ? 5 : 3);
    // The step caption follows the engine's status texts (not the print
    // lines, nor an empty text): the last one says how the run stands.
    EXPECT_EQ(rec_.step, "by name");
  }
  setCommandLine("");
}

TEST_F(EngineDrive, ASecondRunDuringARunIsNotStarted) {
  // The engine's first line arrives while the run is in progress: the main
  // thread, working off the queue, tries a second run meanwhile.
  int inner = 0;
  runWindowServices().refreshStatus = [&inner, this] {
    if (inner++ == 0) sb_RunCalculation(1);
    EXPECT_FALSE(rec_.enabled);
    EXPECT_EQ(gsRunningFile, gsCaseStem);
  };
  fake_->lines = {"one", "two", "three", "four"};
  ScriptedPrompt none;
  sb_RunCalculation(1);
  EXPECT_EQ(fake_->calls, 1);
  EXPECT_EQ(statusLines(), (std::vector<std::string>{"", "one", "two", "three", "four"}));
}

TEST_F(EngineDrive, ACloseDuringARunIsCarriedOutAfterIt) {
  runWindowServices().refreshStatus = [] { EXPECT_TRUE(MDIForm_QueryUnload(2)); };
  ScriptedPrompt none;
  sb_RunCalculation(1);
  EXPECT_EQ(rec_.closes, std::vector<int>{2});
  EXPECT_EQ(giCloseAfterRun, -1);
}

}  // namespace
}  // namespace keld::app::testing
