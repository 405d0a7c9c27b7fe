// The Output menu's entries from the case's files and results, and the
// results dispatcher's choices.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/results/menu/results_menu.h"
#include "app/results/tests/kdf_fixture.h"
#include "app/shell/shell_state.h"
#include "app/util/language.h"
#include "app/util/tests/recording_main_window.h"

namespace keld::app {
namespace {

// The tests work through two calls. sb_EnableResultsMenus reads the case's files and the global
// flags and leaves entries enabled or not in the recording window; sb_ShowResults turns a choice
// number into a call through resultsWindowServices() or into a message box. The base fixture is
// set up first and torn down last, so the window and the services are swapped only while it is in
// place.
class ResultsMenu : public test::ResultsCase {
 protected:
  void SetUp() override {
    test::ResultsCase::SetUp();
    oldMain = setMainForm(&main);
    resetResultsWindowServices();
    // These extensions pair each text output with its entry: .KDL with op_lp, .KDT with op_tt and
    // .KDP with op_pp. The files made by touch() must use the same ones.
    gsLinePrinterExt = ".KDL", gsColumn80Ext = ".KDT", gsPropOutExt = ".KDP";
    gsProgramFolder = program.path();
    LoadMessageTexts();
  }
  void TearDown() override {
    resetResultsWindowServices();
    setMainForm(oldMain);
    test::ResultsCase::TearDown();
  }
  // The default text makes a file that is not empty; passing "" makes an empty one. The temporary
  // stream closes at the end of the statement, so the file is complete on disk before the menu
  // code looks for it.
  void touch(const std::string& ext, const std::string& text = "x") const {
    std::ofstream(gsCaseStem + ext) << text;
  }
  // Index -1 is for entries that stand alone, such as op_errors; the op_Results entries are asked
  // for by their index.
  bool on(const std::string& name, int index = -1) const { return main.MenuEnabled(name, index); }
  // The enabled entries of op_Results as a string of 0 and 1, entries 0 to 8.
  std::string results() const {
    std::string s;
    // Character i is entry i, so "000100100" means that only entries 3 and 6 are enabled.
    for (int i = 0; i <= 8; ++i) s += on("op_Results", i) ? '1' : '0';
    return s;
  }

  testing::RecordingMainWindow main;
  // Holds the form that was set before the test. TearDown puts it back, or the global form would
  // still refer to the member main after the test object is gone.
  MainWindowServices* oldMain = nullptr;
  platform::test::TestFolder program;
};

// Entry 1 goes with op_lp in each row, and entry 2 needs just the results file. Entries 0, 4, 5, 7
// and 8 need mode 2 as well, which is why "mode 1" gives "011100100".
TEST_F(ResultsMenu, EntriesFollowTheFilesTheModeAndTheRun) {
  struct Case {
    const char* name;
    bool results, available, lp, running, errorsFlagged;
    int mode;
    const char* entries;  // op_Results 0..8; 3 and 6 untouched (stay enabled)
    bool errors, lpOn;
  };
  const Case cases[] = {
      {"no results file", false, true, false, false, false, 2, "000100100", false, false},
      {"mode 1", true, true, true, false, false, 1, "011100100", false, true},
      {"mode 2", true, true, true, false, false, 2, "111111111", false, true},
      {"run of this case", true, true, true, true, true, 2, "101111111", false, false},
      {"errors flagged", true, true, false, false, true, 2, "101111111", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one case stem, so the files of the row before have to go first. Removing a
    // file that does not exist is no error, which the first row relies on.
    std::filesystem::remove(gsCaseStem + ".KDF");
    std::filesystem::remove(gsCaseStem + ".KDL");
    if (c.results) touch(".KDF");
    if (c.lp) touch(".KDL");
    gbResultsAvailable = c.available;
    giCalcMode = static_cast<std::int16_t>(c.mode);
    // A run stem equal to the case stem marks this case as running. That row has both a .KDL file
    // and flagged errors, yet op_lp and op_errors are expected off: the run outweighs both.
    gsRunStem = c.running ? gsCaseStem : std::string();
    gbRunErrorsFlagged = c.errorsFlagged;
    sb_EnableResultsMenus();
    EXPECT_EQ(results(), c.entries);
    EXPECT_EQ(on("op_errors"), c.errors);
    EXPECT_EQ(on("op_lp"), c.lpOn);
  }
}

// With gbResultsAvailable false the error log can be opened, whereas the first row of the table
// above, with the flag true and no errors flagged, has it disabled.
TEST_F(ResultsMenu, NoResultsFileLeavesTheErrorLogAndDisablesTheStreamTables) {
  gbResultsAvailable = false;
  giCalcMode = 2;
  sb_EnableResultsMenus();
  EXPECT_EQ(results(), "000100100");
  EXPECT_TRUE(on("op_errors"));
  EXPECT_FALSE(on("op_Strm_Prop"));
  EXPECT_FALSE(on("op_Strm_Thx"));
  EXPECT_FALSE(on("op_Strm_Composition"));
  EXPECT_FALSE(on("op_lp"));
  EXPECT_FALSE(on("op_tt"));
  EXPECT_FALSE(on("op_pp"));
}

// A results file that fails to read is no case's results: the windows over
// the store stay closed, whatever the file's presence says.
TEST_F(ResultsMenu, AFailedReadDisablesTheWindowsOverTheStore) {
  // The file exists but its text is no results file, so the flag has to stay false after the call.
  // Entry 1 is still enabled because it depends on the .KDL file and not on the store.
  touch(".KDF", "not an interface file\n");
  touch(".KDL");
  gbResultsAvailable = false;
  giCalcMode = 2;
  sb_EnableResultsMenus();
  EXPECT_FALSE(gbResultsAvailable);
  EXPECT_EQ(results(), "010100100");
  EXPECT_TRUE(on("op_errors"));
  EXPECT_EQ(giPropOutputStream, 1);
}

TEST_F(ResultsMenu, TheTextOutputsNeedOnlyTheirFileNotItsSize) {
  gbResultsAvailable = true;
  // An empty .KDT is enough to enable op_tt. There is no .KDL here, so op_lp stays off: each
  // output is judged by its own file.
  touch(".KDT", "");
  touch(".KDP");
  sb_EnableResultsMenus();
  EXPECT_FALSE(on("op_lp"));
  EXPECT_TRUE(on("op_tt"));
  EXPECT_TRUE(on("op_pp"));
}

// The callbacks run while gbResultsAvailable is false, captions before formats. Once the flag is
// true a further call repeats neither.
TEST_F(ResultsMenu, PropertyTablesAreFilledBeforeTheFirstRead) {
  std::vector<std::string> log;
  resultsWindowServices().sb_InitPPOutputCaptions = [&] { log.push_back("captions"); };
  resultsWindowServices().sb_InitPPOutputFormats = [&] { log.push_back("formats"); };
  gbResultsAvailable = false;
  sb_EnableResultsMenus();
  EXPECT_EQ(log, (std::vector<std::string>{"captions", "formats"}));
  log.clear();
  gbResultsAvailable = true;
  sb_EnableResultsMenus();
  EXPECT_TRUE(log.empty());
}

TEST_F(ResultsMenu, ChoicesReachTheirWindows) {
  std::vector<std::string> log;
  ResultsWindowServices& s = resultsWindowServices();
  s.SumPerfForm = [&] { log.push_back("summary"); };
  s.sb_FullResults = [&] { log.push_back("full"); };
  s.frmKELDOut = [&] { log.push_back("graphical"); };
  s.frmDesign = [&] { log.push_back("design"); };
  giCalcOption = 9;
  // Five choices leave three log entries, so two of them open none of these windows, and they
  // raise no box either. Choice 2 depends on giCalcOption: with 10 it leads to the design window.
  for (std::int16_t c : {0, 1, 2, 3, 6}) sb_ShowResults(c);
  giCalcOption = 10;
  sb_ShowResults(2);
  EXPECT_EQ(log, (std::vector<std::string>{"summary", "full", "graphical", "design"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ResultsMenu, OtherChoicesHaveNoResults) {
  std::vector<std::string> titles;
  // This prompt takes the place of the fixture's so that the titles and flags can be checked along
  // with the text.
  platform::setPrompt([&](const std::string& text, const std::string& title, int flags) {
    boxes.push_back(text);
    titles.push_back(title);
    EXPECT_EQ(flags, platform::kMbOk);
    return platform::kIdOk;
  });
  for (std::int16_t c : {103, -1, 9, 100}) sb_ShowResults(c);
  EXPECT_EQ(boxes, std::vector<std::string>(4, "No results available"));
  EXPECT_EQ(titles, std::vector<std::string>(4, "DeBuG"));
}

// The services were reset in SetUp and no window is assigned here. The dispatcher names the empty
// member in a box, and the choice ends there.
TEST_F(ResultsMenu, EmptyWindowMembersSaySoAndOpenNothing) {
  sb_ShowResults(0);
  giCalcOption = 12;
  sb_ShowResults(2);
  EXPECT_EQ(boxes, (std::vector<std::string>{"The SumPerfForm window is not in this build.",
                                             "The frmDesign window is not in this build."}));
}

TEST_F(ResultsMenu, TheApiSheetNeedsItsLayoutFile) {
  std::vector<std::string> log;
  ResultsWindowServices& s = resultsWindowServices();
  s.TemaVB = [&](bool input) { log.push_back(input ? "input" : "output"); };
  s.unloadTabForm = [&](std::int16_t i) {
    log.push_back("unload " + std::to_string(i));
    // Form 0 is the first to be unloaded. If its exception escaped, neither the later unloads nor
    // the input sheet would reach the log.
    if (i == 0) throw std::runtime_error("refused");
  };
  // Without the layout file both choices stop at a box, before any form is unloaded or a sheet
  // opened.
  sb_ShowResults(5);
  sb_ShowResults(102);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("APIVB.TXT is not in the program directory"), std::string::npos);
  EXPECT_TRUE(log.empty());

  boxes.clear();
  std::ofstream(program.file("APIVB.TXT")) << "layout";
  sb_ShowResults(5);
  sb_ShowResults(102);
  EXPECT_TRUE(boxes.empty());
  // Every tabbed form is unloaded, a refused unload not stopping the others.
  std::vector<std::string> expected{"output"};
  // fn_iFormsMax() is the last index and not a count, hence the <=. The unloads belong to choice
  // 102 and come before its input sheet; choice 5 unloads nothing.
  for (int i = 0; i <= fn_iFormsMax(); ++i) expected.push_back("unload " + std::to_string(i));
  expected.push_back("input");
  EXPECT_EQ(log, expected);
  EXPECT_EQ(log.back(), "input");
}

TEST_F(ResultsMenu, ChoiceOfAnOpenedOutputFileMarksTheInputChanged) {
  gbFileOpened = true;
  gbInputChanged = false;
  sb_ShowResults(101);
  EXPECT_FALSE(gbFileOpened);
  EXPECT_TRUE(gbInputChanged);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace keld::app
