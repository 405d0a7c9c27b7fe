// The run preparation: what stops a run and what it removes, closes, writes
// and hands to the engine.
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>

#include "app/streaminput/stream_data_window.h"
#include "run_support.h"

namespace keld::app::testing {
namespace {

namespace fs = std::filesystem;

// The fixture adds nothing to RunTest; it only gives these tests a suite name. The folders, the
// fake engine and the recorders come from RunTest and are made anew for each test, so no test sees
// the files or records of another.
class RunPreparation : public RunTest {};

TEST_F(RunPreparation, ASavedCaseRunsFromItsFileAndEveryRunEntryRunsTheSameWay) {
  for (std::int16_t request : {1, 2, 3}) {
    SCOPED_TRACE(request);
    ScriptedPrompt none;
    fake_->calls = 0;
    // The old text speaks of a fatal error. The run has to empty the box before its own lines
    // arrive, or this line would still stand in statusLines() below.
    rec_.statusText = "left from an earlier run -- KELD completed with a fatal error";
    writeText(scratch(3), "scratch");
    // Same folder and same extension as the scratch file above, but another case name: the run may
    // remove c.KD3, and this one has to survive.
    writeText(work_.path() + "/other.KD3", "another case's scratch");
    sb_RunCalculation(request);
    ASSERT_EQ(fake_->calls, 1);
    // No user databank exists yet: none is named, so none is created.
    EXPECT_EQ(fake_->args, (std::vector<std::string>{"2", gsCaseStem + ".KDI", "", "", "/dippr",
                                                     work_.path() + "/", "null", "null"}));
    EXPECT_TRUE(fake_->monitorGiven);
    EXPECT_NE(fake_->thread, std::this_thread::get_id()) << "the engine runs on the worker";
    EXPECT_TRUE(decksWritten_.empty());
    // The box holds this run's lines only, in order.
    EXPECT_EQ(statusLines(), (std::vector<std::string>{"", "-- processing user input data",
                                                       "-- KELD successfully completed"}));
    EXPECT_EQ(rec_.selStart, static_cast<int>(rec_.statusText.size()));
    // The window names the case file it runs; "Preparing..." only while
    // the engine runs.
    EXPECT_EQ(rec_.progressDuringRun, "Preparing...");
    // The DuringRun fields are a snapshot that the setStatusText recorder takes when the box goes
    // from empty to its first text. Here that is the engine's first line, so they show the state
    // with the engine under way.
    EXPECT_EQ(rec_.fileDuringRun, gsCaseStem + ".KDI");
    EXPECT_EQ(rec_.progress, "");
    EXPECT_EQ(rec_.file, gsCaseStem + ".KDI");
    EXPECT_FALSE(gbRunErrorsFlagged);
    EXPECT_FALSE(present(scratch(3)));
    EXPECT_TRUE(present(work_.path() + "/other.KD3"));
    // The beep count is not set back in the loop and a run beeps once, so after requests 1, 2 and
    // 3 it stands at 1, 2 and 3. It equals the request only because the list starts at 1 and has
    // no gap.
    EXPECT_EQ(rec_.beeps, static_cast<int>(request));
    // During the run: disabled, hourglass, the case running; after: idle.
    EXPECT_FALSE(rec_.enabledDuringRun);
    EXPECT_TRUE(rec_.busyDuringRun);
    EXPECT_EQ(rec_.runningFileDuringRun, gsCaseStem);
    EXPECT_TRUE(rec_.enabled);
    EXPECT_FALSE(rec_.busy);
    EXPECT_EQ(gsRunningFile, "");
    rec_.statusText.clear();
  }
}

// The user databanks the engine reads: each named when it exists.
TEST_F(RunPreparation, AUserDatabankIsNamedToTheEngineWhenItExists) {
  ScriptedPrompt none;
  writeText(gsSUDBName, "301  001 FIRST\r\n");
  sb_RunCalculation(1);
  ASSERT_EQ(fake_->calls, 1);
  EXPECT_EQ(fake_->args.at(2), gsSUDBName);
  EXPECT_EQ(fake_->args.at(3), "");
  EXPECT_FALSE(present(gsCUDBName));
  writeText(gsCUDBName, "401  001 FIRST\r\n");
  // The banks are looked for anew at each run: the component bank appeared after the first run,
  // and the second names it without any other change of state.
  sb_RunCalculation(1);
  EXPECT_EQ(fake_->args.at(3), gsCUDBName);
}

TEST_F(RunPreparation, WhatStopsARunBeforeTheEngine) {
  // A row's arrange spoils one thing in a program that could otherwise run. The answers go to the
  // boxes in order, and boxStarts holds one beginning for each box expected; an empty beginning
  // matches any text, so that row checks only that a single box came.
  struct Row {
    const char* what;
    std::function<void()> arrange;
    std::vector<int> answers;
    bool runs;
    std::vector<std::string> boxStarts;
  };
  const Row rows[] = {
      {"start-up problems", [] { giInitProblems = 8; }, {platform::kIdOk}, false, {""}},
      {"no temporary folder, Yes", [] { runSeams().tempDir = [] { return std::string(); }; },
       {platform::kIdYes}, false, {"The environment variable NORVWORK"}},
      {"no temporary folder, No",
       [this] {
         runSeams().tempDir = [] { return std::string(); };
         rec_.statusText.clear();
       },
       {platform::kIdNo}, true, {"The environment variable NORVWORK"}},
      {"a work folder that cannot be written",
       [this] { runSeams().tempDir = [this] { return work_.file("missing/folder"); }; },
       {platform::kIdNo}, false, {"The environment variable TEMP"}},
      {"fatal input", [] { gbInputFatal = true; }, {platform::kIdOk}, false,
       {"File "}},
  };
  // Kept aside because the program state is reset for each row, and the case name has to be set
  // and split again afterwards.
  const std::string caseFile = gsCaseFile;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    resetProgramState();
    gsCaseFile = caseFile;
    gsProgramName = "KELD";
    gsProgPrefix = "KD";
    ASSERT_TRUE(fn_bSplitFileName(gsCaseFile));
    LoadMessageTexts();
    runSeams().tempDir = [this] { return work_.path(); };
    // The recorders hold a reference to rec_ itself, so assigning a fresh record keeps them valid.
    // It also empties fileSave, the window list and the case path, which is why recordWindows()
    // has to follow.
    rec_ = RunRecord{};
    recordWindows();
    fake_->calls = 0;
    // This comes after the resets and the default seams; placed earlier, the row's own tempDir or
    // flag would be overwritten and the run would go through undisturbed.
    row.arrange();
    ScriptedPrompt prompt(row.answers);
    sb_RunCalculation(1);
    EXPECT_EQ(fake_->calls, row.runs ? 1 : 0);
    ASSERT_EQ(prompt.boxes.size(), row.boxStarts.size());
    for (std::size_t i = 0; i < row.boxStarts.size(); ++i)
      EXPECT_EQ(prompt.boxes[i].text.rfind(row.boxStarts[i], 0), 0u) << prompt.boxes[i].text;
    // Answering No to the missing temporary folder lets this run go ahead and still sets the quit
    // flag; in the other rows the flag stays clear, whether or not the engine was called.
    EXPECT_EQ(gbQuitProgram, std::string(row.what) == "no temporary folder, No");
  }
  // Fatal input: the critical style, and the status window unloaded.
  EXPECT_TRUE(rec_.statusUnloaded);
}

TEST_F(RunPreparation, AReadOnlyOutputIsAskedAboutOnce) {
  for (const std::string ext : {".KDV", ".KDL", ".KDT", ".KDP", ".KDE", ".KDF"})
    writeText(output(ext), "old " + ext);
  ::chmod(output(".KDL").c_str(), 0444);
  {
    ScriptedPrompt prompt({platform::kIdNo});
    sb_RunCalculation(1);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "You already have output for this case in your data directory,\r\nof which file " +
                  output(".KDL") +
                  " is read only.\r\nExecution of the calculation is not possible with read only "
                  "output files present.\r\nDo you wish KELD to remove it for you?\r\n(Enter Yes "
                  "to have KELD remove it for you and continue with the calculation;\r\nEnter No "
                  "to terminate the calculation.)");
    // The low four bits of a message box style hold the set of buttons; the mask leaves out the
    // icon and the default button, which this test does not fix.
    EXPECT_EQ(prompt.boxes[0].flags & 15, platform::kMbYesNo);
  }
  EXPECT_EQ(fake_->calls, 0);
  EXPECT_EQ(rec_.statusText, "Terminating execution");
  // One read-only file protects all six: the question comes before the first removal, so after a
  // No even the five writable outputs still hold their old text.
  for (const std::string ext : {".KDV", ".KDL", ".KDT", ".KDP", ".KDE", ".KDF"})
    EXPECT_EQ(readText(output(ext)), "old " + ext) << ext;
  {
    ScriptedPrompt prompt({platform::kIdYes});
    sb_RunCalculation(1);
    EXPECT_EQ(prompt.boxes.size(), 1u);
  }
  EXPECT_EQ(fake_->calls, 1);
  // The fake engine drops the last letter of the deck name and adds its own, so c.KDI gives c.KD
  // and then c.KDL. P is not among its letters, so a .KDP left after the run could only be the old
  // one.
  EXPECT_EQ(readText(output(".KDL")), "output L\r\n");
  EXPECT_FALSE(present(output(".KDP"))) << "removed, and the engine writes none";
}

TEST_F(RunPreparation, OutputsThatAreLinksAreRemovedAsLinks) {
  TestFolder elsewhere;
  const std::string target = elsewhere.file("precious.txt");
  writeText(target, "keep me");
  ::chmod(target.c_str(), 0444);
  // The link's target is read only while the link itself can be removed. A check that followed the
  // link would ask the read-only question, and the empty prompt below shows that it is not asked.
  ASSERT_EQ(::symlink(target.c_str(), output(".KDL").c_str()), 0);
  // A link planted under the old write-test name in the work folder.
  const std::string planted = elsewhere.file("planted.txt");
  writeText(planted, "planted");
  ASSERT_EQ(::symlink(planted.c_str(), work_.file("qvxtemp.tax").c_str()), 0);
  ScriptedPrompt none;
  sb_RunCalculation(1);
  EXPECT_EQ(fake_->calls, 1);
  EXPECT_TRUE(none.boxes.empty());
  EXPECT_EQ(readText(target), "keep me");
  struct stat st {};
  // stat follows links and lstat does not: the first looks at the target's mode, which a chmod
  // through the link would have changed, the second at what now stands under the output's name.
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u) << "the target's mode is unchanged";
  // The link went; the engine wrote a file of its own under the name.
  ASSERT_EQ(::lstat(output(".KDL").c_str(), &st), 0);
  // Opening a file for writing follows a link, so a regular file here shows that the link was gone
  // before the engine wrote.
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(readText(planted), "planted");
  ASSERT_EQ(::lstat(work_.file("qvxtemp.tax").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(RunPreparation, AnOutputThatCannotBeDeletedSaysSo) {
  // A folder under an output's name cannot be deleted as a file.
  fs::create_directory(output(".KDT"));
  // With a file inside, even a call that removes empty folders fails, so the deletion fails
  // whichever call is used.
  writeText(output(".KDT") + "/inside", "x");
  ScriptedPrompt prompt({platform::kIdOk});
  sb_RunCalculation(1);
  EXPECT_EQ(fake_->calls, 0);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text,
            "File " + output(".KDT") + " is currently locked so KELD was unable to delete it.");
  EXPECT_EQ(rec_.statusText, "Terminating execution");
}

TEST_F(RunPreparation, AnUnwritableCaseFolderRemovesNothing) {
  if (::geteuid() == 0) {
    // Permissions do not hold for root; a folder that exists nowhere does.
    gsCaseFolder = "/proc/1/";
    gsCaseStem = "/proc/1/status";
    gsCaseName = "status";
    // /proc/1/status has no output extension: make one of the names exist
    // by testing the removal directly.
    ScriptedPrompt prompt({platform::kIdOk});
    // The root branch calls the removal directly and makes no run: the function reports the
    // failure in a box and returns false.
    EXPECT_FALSE(fn_bRemoveOutputFile("/proc/1/status"));
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "Your file /proc/1/status is in a directory to which you do not have write "
              "access.\r\nKELD needs to be able to write to the directory in order to run.");
    return;
  }
  // The file itself stays writable; it is the folder's missing write permission (0555) that
  // prevents the deletion. The mode is put back right after the run, before the checks, so that a
  // failing ASSERT does not leave a folder that cannot be cleaned up.
  writeText(output(".KDE"), "old");
  ::chmod(case_.path().c_str(), 0555);
  ScriptedPrompt prompt({platform::kIdOk});
  sb_RunCalculation(1);
  ::chmod(case_.path().c_str(), 0755);
  EXPECT_EQ(fake_->calls, 0);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(readText(output(".KDE")), "old");
}

TEST_F(RunPreparation, WindowsTheRunCloses) {
  std::vector<std::string>& closed = rec_.unloaded;
  // Closing only writes down the name. The window stays in rec_.windows, so the list does not
  // shrink as a real one would.
  auto window = [&closed](const std::string& name, const std::string& caption,
                          const std::string& tag) {
    return OpenWindow{caption, tag, [&closed, name] { closed.push_back(name); }};
  };
  // The first entry has both a matching caption and tag 0 and still stays open, because the first
  // window is passed over. Blanks around a caption or a tag do not count, as "thermo" and " 5 "
  // show, while tag 6 and the untagged status window are left alone. "thermo" closes before the
  // later windows, so the caption walk comes before the tag walk.
  rec_.windows = {window("first", "NORV Thermo - Properties Input", "0"),
                  window("thermo", " NORV Thermo - Properties Input ", ""),
                  window("tag0", "Results", "0"),
                  window("tag5", "Results", " 5 "),
                  window("tag6", "Results", "6"),
                  window("word", "Sheet", "TemaSpecSheetForWord"),
                  window("status", "KELD", "")};
  ScriptedPrompt none;
  sb_RunCalculation(1);
  // Each walk goes from the last window down to the second, over a snapshot;
  // the results windows are closed twice as the list is the same recording.
  EXPECT_EQ(closed, (std::vector<std::string>{"thermo", "word", "tag5", "tag0"}));
}

// The previous results, files and windows, are there while each question
// that can stop the run is asked, and stay when it stops.
TEST_F(RunPreparation, ThePreviousResultsStayUntilTheQuestionsAreAnswered) {
  const std::vector<std::string> exts{".KDV", ".KDL", ".KDT", ".KDP", ".KDE", ".KDF"};
  struct Row {
    const char* what;
    std::vector<int> answers;
    bool readOnlyKdt;
  };
  const Row rows[] = {
      {"Cancel to saving the changes", {platform::kIdCancel}, false},
      {"No to removing a read-only output", {platform::kIdNo, platform::kIdNo}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The mode is set back to 0644 before the text is written, since a file left read only could
    // not be opened for writing.
    for (const std::string& ext : exts) {
      ::chmod(output(ext).c_str(), 0644);
      writeText(output(ext), "old " + ext);
    }
    if (row.readOnlyKdt) ::chmod(output(".KDT").c_str(), 0444);
    std::vector<std::string>& closed = rec_.unloaded;
    closed.clear();
    rec_.windows = {OpenWindow{"KELD", "", {}},
                    OpenWindow{"Results", "1", [&closed] { closed.push_back("results"); }}};
    gbInputChanged = true;
    std::vector<std::size_t> presentAtQuestion;
    std::deque<int> answers(row.answers.begin(), row.answers.end());
    // A prompt of the test's own is needed because the state has to be looked at while the
    // question is open; after the run it would be too late to tell when something was removed.
    platform::Prompt old = platform::setPrompt([&](const std::string&, const std::string&, int) {
      std::size_t n = 0;
      for (const std::string& ext : exts) n += present(output(ext)) ? 1 : 0;
      // One number covers files and window: it counts the outputs present, but becomes 0 once the
      // results window has been closed.
      presentAtQuestion.push_back(closed.empty() ? n : 0);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
    sb_RunCalculation(1);
    // The prompt refers to locals of this loop pass, so the old one has to be back before they go
    // out of scope.
    platform::setPrompt(std::move(old));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(fake_->calls, 0);
    // The first row expects {6} and the second {6, 6}: the save question comes first, the
    // read-only question after it, and nothing has gone by then.
    EXPECT_EQ(presentAtQuestion, std::vector<std::size_t>(row.answers.size(), exts.size()))
        << "every output and the results window there at each question";
    EXPECT_TRUE(closed.empty()) << "the results window stays open";
    for (const std::string& ext : exts) EXPECT_EQ(readText(output(ext)), "old " + ext) << ext;
  }
  ::chmod(output(".KDT").c_str(), 0644);
}

// A property window whose StoreData() succeeds or fails as the constructor is told. The data
// starts as not stored; with false it stays so after an attempt to store, which is what brings up
// the question whether to run anyway.
class FakeStreamWindow final : public StreamDataInputWindow {
 public:
  explicit FakeStreamWindow(bool stores) : stores_(stores) {}
  bool Initialized() const override { return true; }
  bool DataStored() const override { return stored_; }
  bool StoreData() override { return stored_ = stores_; }
  void Unload() override {}
  bool Visible() const override { return false; }
  void Activate() override {}

 private:
  bool stores_;
  bool stored_ = false;
};

TEST_F(RunPreparation, UnstoredPropertyDataAndUnsavedInput) {
  const std::string ask = "Physical Property data has not been properly stored - run anyway";
  {
    frmStreamDataInput() = std::make_unique<FakeStreamWindow>(false);
    ScriptedPrompt prompt({platform::kIdNo});
    sb_RunCalculation(1);
    EXPECT_EQ(prompt.boxes.at(0).text, ask);
    EXPECT_EQ(fake_->calls, 0);
    EXPECT_FALSE(gbInputChanged);
  }
  {
    frmStreamDataInput() = std::make_unique<FakeStreamWindow>(false);
    // Yes, then No to saving: a run deck is written and run.
    ScriptedPrompt prompt({platform::kIdYes, platform::kIdNo});
    sb_RunCalculation(1);
    // Yes to running with unstored data marks the input as changed, and that brings up the save
    // question as the second box.
    EXPECT_TRUE(gbInputChanged);
    ASSERT_EQ(prompt.boxes.size(), 2u);
    EXPECT_EQ(prompt.boxes[1].text,
              "The current input file has been changed.\rDo you want to save the changes?");
  }
  // Without the window the property question no longer comes up, so the answers scripted below
  // meet the save question first.
  frmStreamDataInput().reset();
  EXPECT_EQ(decksWritten_, std::vector<std::string>{gsCaseStem + ".KDA"});
  EXPECT_EQ(fake_->args.at(1), gsCaseStem + ".KDA");
  EXPECT_EQ(statusLines().front(), "Writing Input File");
  EXPECT_EQ(rec_.step, "-- KELD successfully completed") << "the step the run ended with";
  EXPECT_EQ(rec_.file, gsCaseStem + ".KDA");
  EXPECT_EQ(readText(gsCaseFile), "the case\r\n");

  // Cancel stops, and the results read stay (nothing reads them again);
  // Yes with a save that writes the case runs the case file.
  gbResultsAvailable = true;
  {
    ScriptedPrompt prompt({platform::kIdCancel});
    sb_RunCalculation(1);
  }
  EXPECT_EQ(fake_->calls, 1);
  EXPECT_TRUE(gbResultsAvailable);
  // Stands for a save that worked: it clears the changed flag and returns true. The recorder looks
  // up rec_.fileSave at each call, so replacing it here takes effect at once.
  rec_.fileSave = [] {
    gbInputChanged = false;
    return true;
  };
  // The run deck of the earlier run has to go, or the check below could not tell it from a newly
  // written one.
  fs::remove(gsCaseStem + ".KDA");
  {
    ScriptedPrompt prompt({platform::kIdYes});
    sb_RunCalculation(1);
  }
  EXPECT_EQ(fake_->calls, 2);
  EXPECT_EQ(fake_->args.at(1), gsCaseStem + ".KDI");
  EXPECT_FALSE(present(gsCaseStem + ".KDA"));
  // A save whose path cannot be split.
  gbInputChanged = true;
  // The path is read again after the save and split into the case names. A name without an
  // extension cannot be split, so the run stops with a box although the save itself worked.
  rec_.caseFilePath = "noextension";
  {
    ScriptedPrompt prompt({platform::kIdYes, platform::kIdOk});
    sb_RunCalculation(1);
    EXPECT_EQ(prompt.boxes.at(1).text, "Error extracting file names");
  }
  EXPECT_EQ(fake_->calls, 2);
}

TEST_F(RunPreparation, ADeckThatWasNotWrittenIsNotRun) {
  for (DeckWriteResult result : {DeckWriteResult::Failed, DeckWriteResult::Declined}) {
    // An old deck lies under the very name the run would use. The decision has to rest on the
    // writer's result, since the file's presence would let the engine run outdated input.
    writeText(gsCaseStem + ".KDA", "an old run deck");
    gbInputChanged = true;
    deckResult_ = result;
    ScriptedPrompt prompt({platform::kIdNo});
    sb_RunCalculation(1);
    EXPECT_EQ(fake_->calls, 0);
    EXPECT_EQ(rec_.statusText, "Terminating execution");
  }
}

TEST_F(RunPreparation, APropertyDataSetCheckThatFailsOpensThePropertyWindow) {
  int shown = 0;
  // The callback refers to a local of this test; TearDown puts back an empty InputWindowServices,
  // so it is not called after the local is gone.
  inputWindowServices().showOldStyleProperties = [&shown] { ++shown; };
  gbInputChanged = true;
  giComponentCount = 1;  // components, and no stream that needs them: message 57
  ScriptedPrompt prompt({platform::kIdNo, platform::kIdNo});
  sb_RunCalculation(1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(fake_->calls, 0);
  EXPECT_TRUE(decksWritten_.empty());
}

}  // namespace
}  // namespace keld::app::testing
