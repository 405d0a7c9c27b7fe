// File New, Open, Save and Save As over the program's reader and writer, as
// a user goes through them, and the commands' answers to each starting state.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "app/files/tests/casefiles_support.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/deck_writer_support.h"
#include "app/inputfile/tests/program_values.h"
#include "app/util/language.h"
#include "app/util/outside_components.h"
#include "app/util/resources.h"
#include "data/databanks/tests/deck_agreement.h"

namespace keld::app::testing {
namespace {

namespace fs = std::filesystem;

// The caption of a case without headings: the blanks around the colon stand where exampleCaption
// has the item and the service.
const std::string kUntitledCaption = "Untitled.KDI  ( : ) - Velra KELD 2004 - Tervix";

// Matches a whole line ended by LF or CR LF. The line end put in front lets the first line match
// too, and the one required behind keeps "OpenFiles= 1" from matching "OpenFiles= 10". A last line
// without a line end is not found.
bool hasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos ||
         ("\n" + text).find("\n" + line + "\r\n") != std::string::npos;
}

class CaseFiles : public CaseFileTest {
 protected:
  // Opens the file through the dialog (the imports are chosen so).
  void open(const std::string& path) {
    // Replaces the whole answer queue, so answers left from an earlier step are dropped. A test
    // that needs a second dialog answered during the same open fills the queue itself and calls
    // FileOpen_Click.
    window_.answers = {path};
    FileOpen_Click();
  }
};

// One continuous session: each step starts from the state the step before left, so the dialog
// count, the recent list and the INI text build up and the steps cannot be reordered.
TEST_F(CaseFiles, TheUsersRoadThroughNewOpenSaveAsAndTheRecentList) {
  const std::string copy = example();
  // The reference for the open through the dialog: the same file read straight by the card reader,
  // taken before File New so that the later open starts from a reset case.
  const std::vector<std::string> direct = directRead(copy);

  sb_FileNew();
  EXPECT_EQ(window_.caption, kUntitledCaption);
  EXPECT_EQ(window_.casePath, work_.path() + "/Untitled.KDI");
  EXPECT_FALSE(gbCaseLoaded);

  window_.answers = {copy};
  FileOpen_Click();
  ASSERT_EQ(window_.dialogs.size(), 1u);
  EXPECT_EQ(window_.dialogs[0].title, "Open File");
  EXPECT_EQ(window_.dialogs[0].flags, 4100);
  EXPECT_EQ(window_.dialogs[0].filter,
            "KDI File (*.KDI)|*.KDI|K5W File (*.K5W)|*.K5W|K5I File (*.K5I)|*.K5I|All "
            "Files(*.*)|*.*");
  const std::vector<std::string> opened = caseSnapshot();
  // Two listings of the same state. The plain one is compared while the case stays in memory; the
  // one by meaning is for the comparison after the saved file is read back, where blank fields
  // have become "*".
  const std::vector<std::string> openedByMeaning = caseSnapshot(Listing::ByMeaning);
  EXPECT_EQ(listingDifferences(direct, opened), "");
  EXPECT_EQ(window_.caption, exampleCaption("aircooler.KDI"));
  EXPECT_TRUE(gbCaseLoaded);
  EXPECT_FALSE(gbInputChanged);
  EXPECT_TRUE(hasLine(readFile(ini()), "OpenFiles= 1")) << readFile(ini());
  EXPECT_EQ(recent(1), copy);
  EXPECT_TRUE(window_.MenuVisible(kRecentMenu, 0));
  EXPECT_EQ(calls_, std::vector<std::string>{"ViewDiagram_Click"});

  const std::string other = cases_.file("other.KDI");
  window_.answers = {other};
  FileSaveAs_Click();
  ASSERT_EQ(window_.dialogs.size(), 2u);
  EXPECT_EQ(window_.dialogs[1].title, "Save As");
  EXPECT_EQ(window_.dialogs[1].fileName, copy) << "the proposed name is the case's";
  EXPECT_EQ(window_.dialogs[1].flags, 3078);
  EXPECT_EQ(window_.dialogs[1].filter, "KDI File (*.KDI)|*.KDI|");
  EXPECT_EQ(window_.dialogs[1].defaultExt, "KDI");
  EXPECT_NE(readFile(other).find("<NORVData"), std::string::npos) << "the XML form";
  EXPECT_EQ(window_.caption, exampleCaption("other.KDI"));
  EXPECT_EQ(window_.casePath, other);
  EXPECT_EQ(gsCaseStem, cases_.file("other"));
  EXPECT_FALSE(gbInputChanged);
  EXPECT_EQ(listingDifferences(opened, caseSnapshot(), 400), "") << "the input unchanged";
  EXPECT_EQ(recent(1), other);
  EXPECT_EQ(recent(2), copy);
  // Kept as the baseline for the steps below. Neither the untitled case nor the reopening of entry
  // 1 may change it: an untitled path is not listed, and a path already at the head returns before
  // the write.
  const std::string ini2 = readFile(ini());
  EXPECT_TRUE(hasLine(ini2, "OpenFiles= 2"));
  EXPECT_TRUE(hasLine(ini2, "MTFile1=" + other));
  EXPECT_TRUE(hasLine(ini2, "MTFile2=" + copy));
  // The engine reads the saved deck into the input it reads of the case
  // first opened (the example's first case).
  std::vector<std::string> firstCase;
  // Collects the lines from the first START up to the next one. Lines before the first START are
  // skipped because firstCase is still empty; the second START finds it filled and ends the loop.
  // The CR is taken off first, so the engine gets bare lines.
  for (std::string line : linesOf(readFile(copy))) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("START", 0) == 0 && !firstCase.empty()) break;
    if (!firstCase.empty() || line.rfind("START", 0) == 0) firstCase.push_back(line);
  }
  const auto original = databank_tests::readWithEngine(firstCase);
  const auto saved = databank_tests::readWithEngine(deckLinesOf(readFile(other)));
  EXPECT_EQ(saved->messages, original->messages);
  // The decks differ as text, since the saved one is the program's own form, so the comparison is
  // of what the engine makes of them: its messages, its input after defaulting and its property
  // data.
  const std::vector<std::string> blocks =
      databank_tests::blockDifferences(original->defaulted, saved->defaulted);
  EXPECT_TRUE(blocks.empty()) << databank_tests::joined(blocks);
  EXPECT_TRUE(databank_tests::propertyDifferences(original->property, saved->property).empty());

  sb_FileNew();
  EXPECT_EQ(window_.caption, kUntitledCaption);
  FileControlArray_Click(1);
  EXPECT_EQ(readFile(ini()), ini2) << "byte for byte";
  EXPECT_EQ(window_.caption, exampleCaption("other.KDI"));
  // The program's file holds the case as the program writes it: every blank
  // field before a value marked "*", which reads as not given. By meaning it
  // is the case first opened, the materials of records 141 and 142 too.
  const std::string text = readFile(other);
  EXPECT_TRUE(hasLine(text, "141          2         *         *         6         *         *"));
  EXPECT_TRUE(hasLine(text, "142          *         *         *         2         *         *"));
  EXPECT_EQ(listingDifferences(openedByMeaning, caseSnapshot(Listing::ByMeaning)), "");
  EXPECT_EQ(window_.caption, exampleCaption("other.KDI"));
  EXPECT_EQ(readFile(ini()), ini2) << "byte for byte";
  EXPECT_EQ(window_.dialogs.size(), 2u) << "a recent entry opens without a dialog";
}

// The case file that the run's fatal-input message, the data sheets and the
// unit-set change name is the open case's: the case given at the start (as
// the command line leaves it), then the one File Open chose, then the Save
// As name, then the new untitled case.
TEST_F(CaseFiles, TheCaseFileTheRunNamesFollowsOpenSaveAsAndNew) {
  const std::string first = example("first.KDI");
  const std::string second = example("second.KDI");
  const std::string third = cases_.file("third.KDI");
  // Sets by hand the state that a case given at the start leaves, without opening the file, so the
  // first message can take its name from nowhere but these variables.
  window_.casePath = first;
  gsCaseFile = first;
  // The prompt lives for one call, so boxes[0] belongs to that call's message. When no box
  // appears, the empty text makes the check fail instead of indexing an empty list.
  const auto fatalMessage = [] {
    ScriptedPrompt prompt({platform::kIdOk});
    ShowMessage(38, 16);
    return prompt.boxes.empty() ? std::string() : prompt.boxes[0].text;
  };
  const auto names = [](const std::string& text, const std::string& path) {
    return text.find("File " + path + " contains Fatal errors!") != std::string::npos;
  };
  EXPECT_TRUE(names(fatalMessage(), first));

  open(second);
  EXPECT_EQ(window_.caption, exampleCaption("second.KDI"));
  EXPECT_EQ(gsCaseFile, second);
  EXPECT_TRUE(names(fatalMessage(), second)) << fatalMessage();

  window_.answers = {third};
  FileSaveAs_Click();
  EXPECT_EQ(window_.caption, exampleCaption("third.KDI"));
  EXPECT_EQ(gsCaseFile, third);
  EXPECT_EQ(gsCaseStem, cases_.file("third"));
  EXPECT_TRUE(names(fatalMessage(), third)) << fatalMessage();

  sb_FileNew();
  EXPECT_EQ(window_.caption, kUntitledCaption);
  EXPECT_EQ(gsCaseFile, work_.path() + "/Untitled.KDI");
}

// Covers both ways to save. After each failure the file's bytes, the folder's file count, the
// name, the caption, the changed flag and the INI text must be what they were.
TEST_F(CaseFiles, AFailedSaveLeavesTheFileTheNameAndTheChangedState) {
  const std::string other = cases_.file("other.KDI");
  window_.answers = {example(), other};
  FileOpen_Click();
  FileSaveAs_Click();
  // Leaves other.KDI alone in the folder, so that the count of 1 further down also shows that a
  // failed save left no partial or temporary file behind.
  fs::remove(cases_.file("aircooler.KDI"));
  const std::string bytes = readFile(other);
  const std::string iniBefore = readFile(ini());
  // The value holds "]]>", the sequence that ends a CDATA section in XML. The case is saved in an
  // XML form, and the test relies on this value making the write fail while the folder itself
  // stays writable.
  give(5, 1, "a ]]> b");
  SetInputChanged(true);
  const std::string caption = window_.caption;
  {
    ScriptedPrompt prompt({1});
    FileSave_Click();
    ASSERT_EQ(prompt.boxes.size(), 1u) << "message 79 once";
    EXPECT_EQ(prompt.boxes[0].text, gsMessages[79]);
  }
  EXPECT_EQ(readFile(other), bytes);
  EXPECT_EQ(filesIn(cases_.path()), 1u);
  EXPECT_TRUE(gbInputChanged);
  EXPECT_EQ(window_.caption, caption);
  EXPECT_EQ(window_.casePath, other);
  EXPECT_EQ(readFile(ini()), iniBefore);

  window_.answers = {cases_.file("new.KDI")};
  {
    ScriptedPrompt prompt({1});
    // Failed is an outcome apart from Cancelled: the user did choose a name, and the write to it
    // did not succeed. The path that the dialog had already changed must then go back to
    // other.KDI.
    EXPECT_EQ(sb_FileSaveAs(), SaveAsOutcome::Failed);
    EXPECT_EQ(prompt.boxes.size(), 1u);
  }
  EXPECT_FALSE(fs::exists(cases_.file("new.KDI")));
  EXPECT_EQ(filesIn(cases_.path()), 1u);
  EXPECT_EQ(window_.casePath, other) << "the old name back";
  EXPECT_EQ(window_.caption, caption);
  EXPECT_TRUE(gbInputChanged);
  EXPECT_EQ(readFile(ini()), iniBefore);
}

// Save and Save As keep what the file holds besides its first case; Save As
// over another case file that holds more than one case asks first, naming
// what would be lost: Yes replaces it, No chooses another name, Cancel
// saves nothing.
TEST_F(CaseFiles, SavesKeepTheFurtherCasesAndReplacingAnotherFileOfThemAsks) {
  const std::string copy = example();
  const std::string original = readFile(copy);
  open(copy);
  give(2, 1, "E-9");  // the item tag of the first case
  SetInputChanged(true);
  {
    // The prompt is given no answers, because saving over the case's own file is to ask nothing,
    // although that file holds a second case.
    ScriptedPrompt none;
    FileSave_Click();
  }
  const std::vector<std::string> saved = deckLinesOf(readFile(copy));
  const auto count = [](const std::vector<std::string>& lines, const std::string& start) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  // The counts are by line prefix: two START lines for two cases, 36 lines beginning with "*" for
  // the comments. The replace question further down must state the same file's content as 1
  // further case and 36 comment lines.
  EXPECT_EQ(count(saved, "START"), 2) << readFile(copy);
  EXPECT_EQ(count(saved, "*"), 36);
  EXPECT_EQ(count(saved, "002 E-1402"), 1) << "the second case as it was";
  EXPECT_EQ(count(saved, "002 E-9"), 1) << "the first case as edited";

  const std::string other = example("other.KDI");
  const std::string fresh = cases_.file("fresh.KDI");
  {
    // No, then another name: written there; the other file as it was.
    window_.answers = {other, fresh};
    // The No sends the user back to the dialog, which then takes the second answer, fresh.KDI. One
    // box for two dialogs shows that a name with no file behind it brings no question.
    ScriptedPrompt prompt({platform::kIdNo});
    EXPECT_EQ(sb_FileSaveAs(), SaveAsOutcome::Written);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "The file " + other +
                  " holds 1 case after its first and 36 comment lines, which KELD has not "
                  "loaded. Replacing the file loses them.\r\n\r\nReplace it? (No chooses "
                  "another name.)");
    // The low four bits of a message box's flags hold its set of buttons; the mask leaves the icon
    // and the other bits out of the check.
    EXPECT_EQ(prompt.boxes[0].flags & 15, platform::kMbYesNoCancel);
  }
  EXPECT_EQ(readFile(other), original);
  EXPECT_EQ(count(deckLinesOf(readFile(fresh)), "START"), 2) << "the case carries its file's";
  EXPECT_EQ(window_.casePath, fresh);
  {
    window_.answers = {other};
    ScriptedPrompt prompt({platform::kIdCancel});
    EXPECT_EQ(sb_FileSaveAs(), SaveAsOutcome::Cancelled);
  }
  EXPECT_EQ(readFile(other), original);
  EXPECT_EQ(window_.casePath, fresh);
  {
    window_.answers = {other};
    ScriptedPrompt prompt({platform::kIdYes});
    EXPECT_EQ(sb_FileSaveAs(), SaveAsOutcome::Written);
  }
  EXPECT_EQ(count(deckLinesOf(readFile(other)), "002 E-9"), 1);
  // Over the case's own file no question.
  {
    // Needs the Yes step before it: that save made other.KDI the case's own file. The same name
    // that asked twice above is now written without a box.
    window_.answers = {other};
    ScriptedPrompt none;
    EXPECT_EQ(sb_FileSaveAs(), SaveAsOutcome::Written);
  }
}

// Open with a given path: which file the dialog's name becomes and what is read.
TEST_F(CaseFiles, AGivenPathOpensTheInputFileOfItsStem) {
  // The two names differ in letter case alone, so the test needs a file system that keeps them as
  // two files. A.PSF is never created; its row shows that A.KDI is found by the stem.
  const std::string a = example("A.KDI");
  const std::string lower = example("a.kdi");
  struct Row {
    std::string given, expected;
    bool read;
  };
  const std::vector<Row> rows = {
      {cases_.file("A.PSF"), a, true},
      {lower, lower, true},  // an input extension in any letter case is kept
      {cases_.file("A"), work_.path() + "/Untitled.KDI", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.given);
    sb_FileNew();
    sb_FileOpen(row.given);
    EXPECT_EQ(window_.casePath, row.expected);
    // The flag is expected in the row that reads no file too, where the case is untitled. After
    // sb_FileNew by itself it is false.
    EXPECT_EQ(gbCaseLoaded, true);
    // The rows have different file names, so only the part from the two blanks and the bracket on
    // is compared; exampleCaption with an empty name starts exactly there.
    if (row.read)
      EXPECT_EQ(window_.caption.substr(window_.caption.find("  (")),
                exampleCaption("").substr(0))
          << window_.caption;
    else
      EXPECT_EQ(window_.caption, kUntitledCaption);
  }
}

// The caption and the path part here: the caption already shows A.KDI while the dialog's path is
// still A.TXT. The save writes A.KDI beside the text file, and the path follows only then.
TEST_F(CaseFiles, AnotherExtensionKeepsTheDefaultsAndSaveWritesTheInputFile) {
  const std::string txt = cases_.file("A.TXT");
  writeFile(txt, "not a case\n");
  window_.answers = {txt};
  FileOpen_Click();
  EXPECT_EQ(window_.caption, kUntitledCaption.substr(0, 0) + "A.KDI  ( : ) - Velra KELD 2004 - Tervix");
  EXPECT_EQ(window_.casePath, txt);
  EXPECT_TRUE(sb_FileSave());
  EXPECT_TRUE(fs::exists(cases_.file("A.KDI")));
  EXPECT_EQ(readFile(txt), "not a case\n");
  EXPECT_EQ(window_.casePath, cases_.file("A.KDI"));
}

TEST_F(CaseFiles, TheRunningCaseIsRefused) {
  window_.answers = {example()};
  FileOpen_Click();
  const std::string caption = window_.caption, path = window_.casePath;
  // The running case is named by its stem, without an extension, and the refused path is that stem
  // with ".KDI". The file is created as well, so the refusal cannot come from its absence.
  gsRunStem = cases_.file("other");
  writeFile(cases_.file("other.KDI"), "x\n");
  ScriptedPrompt prompt({1});
  sb_FileOpen(cases_.file("other.KDI"));
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text, gsMessages[35]);
  EXPECT_EQ(window_.caption, caption);
  EXPECT_EQ(window_.casePath, path);
}

TEST_F(CaseFiles, ACancelledDialogKeepsTheCaseOrStartsANewOne) {
  window_.answers = {example(), ""};
  FileOpen_Click();
  const std::string caption = window_.caption, path = window_.casePath;
  const std::vector<std::string> before = caseSnapshot();
  FileOpen_Click();
  EXPECT_EQ(window_.caption, caption);
  EXPECT_EQ(window_.casePath, path);
  EXPECT_EQ(listingDifferences(before, caseSnapshot()), "");
  // The first open recorded the one call. A second entry would mean that the cancelled dialog had
  // gone on to show the diagram.
  EXPECT_EQ(calls_, std::vector<std::string>{"ViewDiagram_Click"});

  // With no case open, File New runs.
  resetCaseNames();
  window_.answers = {""};
  window_.casePath.clear();
  FileOpen_Click();
  // The fixture's hook records the click and then runs the real command, so the call and its
  // effect on the caption can both be checked.
  EXPECT_EQ(calls_.back(), "FileNew_Click");
  EXPECT_EQ(window_.caption, kUntitledCaption);
}

TEST_F(CaseFiles, ChangedInputAsksFirstAndASaveThatFailsChangesNothing) {
  window_.answers = {example()};
  FileOpen_Click();
  const std::string path = window_.casePath, caption = window_.caption;
  SetInputChanged(true);
  const std::vector<std::string> before = caseSnapshot();
  {
    ScriptedPrompt prompt({platform::kIdCancel});
    // none.KDI does not exist and need not: Cancel at the question about the changed input ends
    // the command before the file matters.
    sb_FileOpen(cases_.file("none.KDI"));
    EXPECT_EQ(prompt.boxes.at(0).text, gsMessages[4]);
    EXPECT_EQ(prompt.boxes.at(0).flags, 3 | 32);
  }
  EXPECT_EQ(window_.casePath, path);
  {
    // Yes, and the save fails: message 79, then nothing changed.
    give(5, 1, "a ]]> b");
    // Two answers for two boxes in order: Yes to saving the changed input, then the button of the
    // message that the save failed. File New must stop there, or the unsaved input would be lost.
    ScriptedPrompt prompt({platform::kIdYes, 1});
    FileNew_Click();
    EXPECT_EQ(prompt.boxes.size(), 2u);
  }
  EXPECT_EQ(window_.casePath, path);
  EXPECT_EQ(window_.caption, caption);
  EXPECT_TRUE(gbInputChanged);
  {
    // The failed save left the input marked as changed, so the question comes again. No gives the
    // changes up, and the new case starts.
    ScriptedPrompt prompt({platform::kIdNo});
    FileNew_Click();
  }
  EXPECT_EQ(window_.caption, kUntitledCaption);
  EXPECT_NE(listingDifferences(before, caseSnapshot()), "");
}

TEST_F(CaseFiles, OlderInputFilesAreCopiedWholeToTheInputExtension) {
  const std::string source = cases_.file("A.K5I");
  std::filesystem::copy_file(KELD_EXAMPLE_CASE, source);
  const std::string target = cases_.file("A.KDI");
  {
    // No target: an information box, the copy, the source read.
    ScriptedPrompt prompt({1});
    open(source);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].title, "KELD File Import");
    EXPECT_EQ(prompt.boxes[0].flags, 64);
  }
  EXPECT_EQ(readFile(target), readFile(source));
  // After the first import the path stays at the K5I source although the caption names A.KDI. The
  // save that follows must still go to A.KDI, which is why the target is overwritten with junk
  // first: finding the XML form there proves the write.
  EXPECT_EQ(window_.casePath, source);
  EXPECT_EQ(window_.caption, exampleCaption("A.KDI"));
  writeFile(target, "old target\n");
  ASSERT_TRUE(sb_FileSave());
  EXPECT_NE(readFile(target).find("<NORVData"), std::string::npos) << "Save writes A.KDI";

  // The target present: Yes copies over it; No asks a name; No and Cancel
  // reads the existing target.
  writeFile(target, readFile(source));
  // Without this a changed-input question could come first and use up the answer meant for the
  // question about the existing target.
  SetInputChanged(false);
  {
    ScriptedPrompt prompt({platform::kIdYes});
    open(source);
    EXPECT_EQ(prompt.boxes.at(0).flags, 36);
  }
  // With the target already present the case is read from the copy, so the path is A.KDI here and
  // not the source as after the first import.
  EXPECT_EQ(window_.casePath, target);
  const std::string chosen = cases_.file("B.KDI");
  // The first answer is for the open dialog, the second for the "Save File" dialog that follows
  // the No. The test sets both itself, as open() would leave one.
  window_.answers = {source, chosen};
  {
    ScriptedPrompt prompt({platform::kIdNo});
    FileOpen_Click();
  }
  EXPECT_EQ(window_.dialogs.back().title, "Save File");
  EXPECT_EQ(window_.dialogs.back().fileName, target);
  EXPECT_EQ(window_.dialogs.back().flags, 6);
  EXPECT_EQ(readFile(chosen), readFile(source));
  EXPECT_EQ(window_.casePath, chosen);
  window_.answers = {source, ""};
  {
    ScriptedPrompt prompt({platform::kIdNo});
    FileOpen_Click();
  }
  EXPECT_EQ(window_.casePath, target);
}

TEST_F(CaseFiles, AFailingCopyNamesBothFilesAndKeepsThePreviousCase) {
  window_.answers = {example("B.KDI")};
  FileOpen_Click();
  const std::string caption = window_.caption;
  const std::string source = cases_.file("A.K5I");
  std::filesystem::copy_file(KELD_EXAMPLE_CASE, source);
  fs::create_directory(cases_.file("A.KDI"));  // the target cannot be replaced
  // Yes accepts replacing the existing A.KDI, here a folder; the second answer closes the message
  // about the copy that failed. That message must name both the source and the target.
  ScriptedPrompt prompt({platform::kIdYes, 1});
  open(source);
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_NE(prompt.boxes[1].text.find(source), std::string::npos);
  EXPECT_NE(prompt.boxes[1].text.find(cases_.file("A.KDI")), std::string::npos);
  EXPECT_EQ(window_.casePath, cases_.file("B.KDI"));
  EXPECT_EQ(window_.caption, caption);
  EXPECT_TRUE(fs::is_directory(cases_.file("A.KDI")));
}

// The import asks before it converts, and Cancel must leave no P.VRI. What follows depends on the
// state before: with B.KDI open that case comes back, and after File New the case stays untitled.
TEST_F(CaseFiles, APlateFinImportCancelledReopensThePreviousCase) {
  const std::string pxi = cases_.file("P.PXI");
  writeFile(pxi, readFile(KELD_EXAMPLE_CASE));
  window_.answers = {example("B.KDI")};
  FileOpen_Click();
  {
    ScriptedPrompt prompt({platform::kIdCancel});
    open(pxi);
    EXPECT_EQ(prompt.boxes.at(0).title, "VRAN File Import");
    EXPECT_EQ(prompt.boxes.at(0).flags, 65);
  }
  EXPECT_EQ(window_.casePath, cases_.file("B.KDI"));
  EXPECT_EQ(window_.caption, exampleCaption("B.KDI"));
  EXPECT_FALSE(fs::exists(cases_.file("P.VRI")));

  sb_FileNew();
  {
    ScriptedPrompt prompt({platform::kIdCancel});
    open(pxi);
  }
  EXPECT_EQ(window_.casePath, work_.path() + "/Untitled.KDI") << "nothing reopened";
  EXPECT_EQ(window_.caption, kUntitledCaption);
}

TEST_F(CaseFiles, AnOlderOutputFileWithoutAConverterStartsANewCase) {
  const std::string k5w = cases_.file("A.K5W");
  writeFile(k5w, "old output\n");
  ScriptedPrompt prompt({1});
  sb_FileOpen(k5w);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text,
            missingComponentText(OutsideComponent::FileConverter, "File Open of a KELD5 file"));
  // The message describes the missing component without naming a program file.
  EXPECT_EQ(prompt.boxes[0].text.find("EXE"), std::string::npos);
  EXPECT_EQ(window_.caption, kUntitledCaption);
  EXPECT_EQ(window_.casePath, work_.path() + "/Untitled.KDI");
}

// Three paths that cannot be saved to directly: none, the untitled case and a file with another
// extension, each put in place without an open. The empty answer cancels the dialog, so the save
// reports false and the path is untouched.
TEST_F(CaseFiles, SaveWithoutAUsableNameAsksForOne) {
  for (const std::string& name :
       {std::string(), work_.path() + "/Untitled.KDI", cases_.file("S.psf")}) {
    SCOPED_TRACE(name);
    window_.casePath = name;
    window_.answers = {""};
    EXPECT_FALSE(sb_FileSave());
    EXPECT_EQ(window_.dialogs.back().title, "Save As");
    EXPECT_EQ(window_.casePath, name);
  }
}

// Differs from the save that fails on its content: there message 79 comes and the command ends,
// here message 78 comes and the Save As dialog follows. The empty answer cancels that dialog, so
// the case keeps its path.
TEST_F(CaseFiles, ACaseThatCannotBeWrittenGivesMessage78ThenSaveAs) {
  window_.answers = {example("RO.KDI")};
  FileOpen_Click();
  // A folder in the file's place cannot be written, whoever runs the test.
  fs::remove(cases_.file("RO.KDI"));
  fs::create_directory(cases_.file("RO.KDI"));
  window_.answers = {""};
  {
    ScriptedPrompt prompt({1});
    EXPECT_FALSE(sb_FileSave());
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, gsMessages[78]);
  }
  EXPECT_EQ(window_.dialogs.back().title, "Save As");
  EXPECT_EQ(window_.casePath, cases_.file("RO.KDI"));
}

TEST_F(CaseFiles, TheWriteTestCreatesNothing) {
  EXPECT_TRUE(fn_bCaseFileWritable(cases_.file("fresh.KDI")));
  EXPECT_FALSE(fs::exists(cases_.file("fresh.KDI")));
  EXPECT_FALSE(fn_bCaseFileWritable(cases_.file("none/fresh.KDI")));
  EXPECT_FALSE(fs::exists(cases_.file("none")));
  EXPECT_FALSE(fn_bCaseFileWritable(""));
  // The root user passes over permission bits and could write the read-only file, so this check
  // runs for other users only.
  if (::geteuid() != 0) {
    const std::string ro = cases_.file("ro.KDI");
    writeFile(ro, "x");
    fs::permissions(ro, fs::perms::owner_read);
    EXPECT_FALSE(fn_bCaseFileWritable(ro));
  }
}

// A default file that reads becomes the open case under its own name and path. One that does not
// read must leave no trace of itself: caption, path and loaded flag are those of a plain new case.
TEST_F(CaseFiles, NewTakesTheDefaultFileOnlyWhenItReads) {
  gsDefaultFile = example("D.KDI");
  sb_FileNew();
  EXPECT_EQ(window_.caption, exampleCaption("D.KDI"));
  EXPECT_EQ(window_.casePath, gsDefaultFile);
  EXPECT_TRUE(gbCaseLoaded);

  // A file of records without a START line is no deck: the untitled case.
  gsDefaultFile = cases_.file("junk.KDI");
  writeFile(gsDefaultFile, "101 GEOM\n");
  sb_FileNew();
  EXPECT_EQ(window_.caption, kUntitledCaption);
  EXPECT_EQ(window_.casePath, work_.path() + "/Untitled.KDI");
  EXPECT_FALSE(gbCaseLoaded);

  gsDefaultFile = cases_.file("none.KDI");
  EXPECT_EQ(window_.caption, kUntitledCaption);
  EXPECT_EQ(window_.casePath, work_.path() + "/Untitled.KDI");
}

}  // namespace
}  // namespace keld::app::testing

namespace keld::app::testing {
namespace {

// Records the boxes and answers each with its default button.
class AnyBoxes {
 public:
  // Puts its own prompt in and keeps the one it replaces, which the destructor puts back. The
  // handler holds this object's address, so the object must stay in place for as long as the
  // prompt is set.
  AnyBoxes() {
    old_ = platform::setPrompt([this](const std::string& t, const std::string&, int f) {
      texts.push_back(t);
      return platform::defaultButton(f);
    });
  }
  ~AnyBoxes() { platform::setPrompt(std::move(old_)); }
  std::vector<std::string> texts;

 private:
  platform::Prompt old_;
};

TEST_F(CaseFileTest, OddCaseFilesOpenOrEndInAMessageAndANewCase) {
  std::string everyByte;
  // Since 7 is odd, 256 steps in a row give each byte value once. The shifted term moves the next
  // block on by one, so blocks do not simply repeat: i = 0 gives 0, i = 256 gives 1793, which is 1
  // as a byte.
  for (int i = 0; everyByte.size() < 20u * 1024 * 1024; ++i)
    everyByte += static_cast<char>(i * 7 + (i >> 8));
  struct Row {
    std::string what, path;
    bool message, newCase;
  };
  const std::string zero = cases_.file("zero.KDI");
  writeFile(zero, "");
  const std::string noise = cases_.file("noise.KDI");
  writeFile(noise, everyByte);
  const std::string folder = cases_.file("folder.KDI");
  fs::create_directory(folder);
  // Far beyond the 255 bytes that common file systems allow for a name, so no such file can exist
  // and none is created for the row.
  const std::string longName = cases_.path() + "/" + std::string(5000, 'n') + ".KDI";
  const std::vector<Row> rows = {
      {"0 bytes", zero, false, false},
      // No line of it starts with a record number: the reader passes over
      // each, as over the empty file's, and the case opens with its defaults.
      {"20 MB of every byte value", noise, false, false},
      {"a folder", folder, true, true},
      {"a name of 5000 characters", longName, true, true},
  };
  int listed = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Counts the rows that open, for the check of giOpenFiles at the end of each pass. It runs 1,
    // 2, 2, 2: File New does not clear the list, and the folder and the long name add nothing.
    if (!row.newCase) ++listed;
    sb_FileNew();
    window_.answers = {row.path};
    // Made anew for each row, so texts holds that row's boxes alone. It must exist before the
    // open, which may show a box.
    AnyBoxes boxes;
    FileOpen_Click();
    if (row.message) {
      EXPECT_FALSE(boxes.texts.empty());
    }
    if (row.newCase) {
      EXPECT_EQ(window_.casePath, work_.path() + "/Untitled.KDI") << "a new case";
      // Compares 14 characters: the 12 of "Untitled.KDI" and the two blanks before the headings.
      EXPECT_EQ(window_.caption.substr(0, 14), "Untitled.KDI  ");
    }
    EXPECT_EQ(giOpenFiles, listed) << "the files opened are listed; no failed one is";
  }
  EXPECT_EQ(fs::file_size(noise), everyByte.size()) << "nothing written";
  // A name of bytes that are no UTF-8 opens as written.
  const std::string odd = cases_.path() + "/\xff\xfe case.KDI";
  fs::copy_file(KELD_EXAMPLE_CASE, odd);
  window_.answers = {odd};
  FileOpen_Click();
  EXPECT_EQ(window_.casePath, odd);
  // In the literal the blank after \xfe also ends the hex escape; a "c" directly behind it would
  // be read as a further hex digit.
  EXPECT_EQ(window_.caption, exampleCaption("\xff\xfe case.KDI"));
}

}  // namespace
}  // namespace keld::app::testing
