// The preferences dialog's decisions without its window: the load of every
// page by program key and by the settings, the two path checks, the units
// page's rows, marks and their applying to the case, and the storing into
// the settings globals and NORV.ini.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <iostream>
#include <limits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/program_values.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/shell/input_reset.h"
#include "app/shell/preferences.h"
#include "app/shell/program_settings.h"
#include "app/shell/shell_state.h"
#include "app/shell/unit_set_change.h"
#include "app/util/case_shape.h"
#include "app/util/language.h"
#include "app/util/services/word_processor.h"
#include "data/databanks/tests/deck_agreement.h"
#include "platform/ini.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

using testing::fileText;
using testing::ScriptedPrompt;

constexpr int kYes = platform::kIdYes, kNo = platform::kIdNo;

// The fixture plays the dialog: load fills units_ and returns the other pages, pick changes a row,
// and store hands both back. The tests share units_ between these steps, so marks set by a pick
// are still there when the storing applies them.
class PreferencesTest : public testing::DeckReaderTest {
 protected:
  // The base set-up runs first, since the settings below replace its values. The case name
  // Untitled.KDI matters: it is the name under which the Stream and Components rows are enabled.
  void SetUp() override {
    DeckReaderTest::SetUp();
    gsINISection = "MKELD";
    sb_SetFileExtensions();
    LoadMessageTexts();
    gsViewerFontName = "Courier New";
    gsViewerFontSize = "9";
    giTabOrientation = 1;
    gsCaseFile = folder_.path() + "/Untitled.KDI";
    gsSUDBName = folder_.file("SBANKI");
    gsCUDBName = folder_.file("CBANKI");
  }
  // These globals outlive a test, so what a storing changed is put back by hand before the base
  // class takes its own state down.
  void TearDown() override {
    gsSheetTemplate.clear();
    gsWordProcessor.clear();
    gsDefaultUnits = "S";
    giLinkUnits = 0;
    resetShellState();
    DeckReaderTest::TearDown();
  }
  // The first or second case of the example deck read from its own file.
  void readExample(int which) {
    // The index counts from 0, so 0 is the first case. The inner block closes the stream before
    // readCaseFile opens the same path, otherwise buffered lines might not be on disk yet.
    // gsCaseFile then names the example's own file, which disables the Stream and Components rows
    // until a test sets Untitled.KDI again.
    const auto cases = testing::exampleCases();
    const std::string path = folder_.path() + "/example" + std::to_string(which) + ".KDI";
    {
      std::ofstream out(path, std::ios::binary);
      for (const std::string& line : cases[static_cast<std::size_t>(which)]) out << line << "\n";
    }
    readCaseFile(path);
    gsCaseFile = path;
  }
  std::string ini(const std::string& section, const std::string& key) {
    // The fallback text tells a key that was not written from one written with an empty value,
    // which would both read as empty otherwise.
    return platform::getProfileString(gsUserINI, section, key, "<absent>");
  }
  // This fills units_ afresh from the case and clears the marks, so a test that has picked
  // something calls load_kept before storing instead.
  PreferencesShown load() { return fn_tLoadPreferences(units_); }
  // What the other pages show, the units page's rows and marks kept.
  PreferencesShown load_kept() {
    // The load fills a page that is thrown away, which leaves the picks in units_ alone while the
    // other pages show the present settings.
    UnitsPage scratch;
    return fn_tLoadPreferences(scratch);
  }
  bool store(PreferencesShown& shown, bool cancelled = false) {
    // The result tells whether the main window needs a refresh. The callback stands for closing
    // the tabbed forms and only counts, so closed_ shows whether and how often the storing asked
    // for it.
    return sb_StorePreferences(shown, units_, cancelled, [this] { closed_++; });
  }
  // The row of the units page with this caption.
  int row(const std::string& caption) const {
    for (std::size_t i = 0; i < units_.rows.size(); ++i)
      if (units_.rows[i].caption == caption) return static_cast<int>(i);
    return -1;
  }
  // A pick in a row, as the combo box reports it.
  void pick(int r, int index) {
    // The selection is set before the handler runs because Com_Units_Click is told only the row
    // and has to find the new choice in it.
    units_.rows[static_cast<std::size_t>(r)].listIndex = index;
    Com_Units_Click(units_, static_cast<std::int16_t>(r));
  }

  UnitsPage units_;
  int closed_ = 0;
};

TEST(PreferenceRules, DefaultInputFileKeepsFoldersAndTakesTheInputExtension) {
  gsInputExt = ".KDI";
  // Blanks around the path go first. Then only the text after the last dot of the file name is
  // replaced, so Pump.old.dat keeps ".old" and the dot in the folder my.cases is not touched. A
  // closing slash is dropped, which turns "/cases/" into "/cases.KDI", while an empty or blank
  // entry stays empty and gets no extension.
  const std::pair<const char*, const char*> cases[] = {
      {"/cases/Pump", "/cases/Pump.KDI"},
      {"/cases/Pump.dat", "/cases/Pump.KDI"},
      {"/cases/Pump.old.dat", "/cases/Pump.old.KDI"},
      {"/cases/", "/cases.KDI"},
      {"/my.cases/Pump", "/my.cases/Pump.KDI"},
      {"  /cases/pump.kdi ", "/cases/pump.KDI"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [typed, stored] : cases) EXPECT_EQ(fn_sDefaultInputFile(typed), stored) << typed;
  // This test has no fixture to put the global back for the tests after it.
  gsInputExt.clear();
}

TEST(PreferenceRules, FontSizeIsTheLeadingNumber) {
  // Reading stops where the number does, so "12pt" gives 12, and text without a leading number
  // gives 0. An exponent out of range is not taken, which leaves the 1 of "1e400". "nan" counts as
  // no number, and a large value comes out in short form, as 1e+11.
  const std::pair<const char*, const char*> cases[] = {
      {"10", "10"}, {"9.5", "9.5"}, {"12pt", "12"}, {"abc", "0"}, {"", "0"}, {"1e400", "1"},
      {"nan", "0"}, {"99999999999", "1e+11"}};
  for (const auto& [typed, stored] : cases) EXPECT_EQ(fn_sFontSizeText(typed), stored) << typed;
}

TEST(PreferenceRules, PathLookupFailsOnlyForPathsThatCannotBeLookedUp) {
  testing::TestFolder folder;
  const std::string file = folder.file("bank.dat");
  std::ofstream(file) << "x";
  // True means that the lookup fails. A file that does not exist in an existing folder is still a
  // good lookup; a folder that does not exist is not. The length of 8 keeps the zero byte inside
  // the string, which would end it otherwise.
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {std::string("/tmp/a\0b", 8), true},
      {"/no/such/folder/x.dat", true},
      {file + "/inside", true},  // a file is no folder
      {folder.file("missing.dat"), false},
      {file, false},
      {"SBANKI", false},  // the current folder
      {"/", false},
  };
  for (const auto& [path, fails] : cases) EXPECT_EQ(fn_bPathLookupFails(path), fails) << path;
}

// The pages, rows and lists by program key.
TEST_F(PreferencesTest, PagesAndRowsFollowTheProgramKey) {
  // A PathRow lists its visibility and the tops of label, text and button. A null fourth means
  // that the output list has three entries only.
  struct Case {
    const char* key;
    bool properties;
    std::int16_t mechDebug;
    std::array<bool, 5> pages;
    int frame;
    PathRow defaultRow, matRow;
    bool matFile;
    const char* fourth;
    const char* temaFrame;
  };
  // Within a row the text lies 240 below the label and the button 195, as in 1800, 2040 and 1995.
  // Without property blocks the default row moves up to 360, into the space of the two hidden
  // rows. For QORT the materials row takes 1800 and pushes the default row to 2520, or to 3050
  // when iMechDebug shows the materials file as well, and the frame grows with it.
  const Case cases[] = {
      {"KELD", true, 0, {true, true, true, true, false}, 3200, {true, 1800, 2040, 1995},
       {false, 3240, 3480, 3435}, false, nullptr, "API Sheet Template"},
      {"WESK", false, 0, {true, true, true, false, false}, 3200, {true, 360, 600, 555},
       {false, 3240, 3480, 3435}, false, nullptr, "Tema Sheet Template"},
      {"QORT", true, 0, {true, true, true, true, true}, 3600, {true, 2520, 2760, 2715},
       {true, 1800, 2040, 1995}, false, "Setting Plan", "Tema Sheet Template"},
      {"QORT", true, 1, {true, true, true, true, true}, 3860, {true, 3050, 3290, 3245},
       {true, 1800, 2040, 1995}, true, "Setting Plan", "Tema Sheet Template"},
      {"GIRD", true, 0, {true, true, true, false, false}, 3200, {true, 1800, 2040, 1995},
       {false, 3240, 3480, 3435}, false, "Exchanger Diagram", "Tema Sheet Template"},
      {"TANLO", true, 0, {true, true, true, true, false}, 3200, {true, 1800, 2040, 1995},
       {false, 3240, 3480, 3435}, false, "Setting Plan", "Tema Sheet Template"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " MechDebug " + std::to_string(c.mechDebug));
    gsProgramName = c.key;
    gbHasPropertyBlocks = c.properties;
    iMechDebug = c.mechDebug;
    const PreferencesShown shown = load();
    EXPECT_EQ(shown.pageVisible, c.pages);
    EXPECT_EQ(shown.pathsFrameHeight, c.frame);
    EXPECT_EQ(shown.streamRow.visible, c.properties);
    EXPECT_EQ(shown.compRow.visible, c.properties);
    // Packing a row into an array lets one comparison cover its visibility and three positions,
    // and a failure prints all four numbers.
    const auto tops = [](const PathRow& r) {
      return std::array<int, 4>{r.visible, r.labelTop, r.textTop, r.buttonTop};
    };
    EXPECT_EQ(tops(shown.defaultRow), tops(c.defaultRow));
    EXPECT_EQ(tops(shown.matRow), tops(c.matRow));
    EXPECT_EQ(shown.matFileVisible, c.matFile);
    std::vector<std::string> output{"None", "Results Summary", "Detailed Results"};
    if (c.fourth) output.push_back(c.fourth);
    EXPECT_EQ(shown.outputItems, output);
    EXPECT_EQ(shown.temaFrameCaption, c.temaFrame);
    if (std::string(c.key) == "KELD") {
      EXPECT_EQ(shown.temaLabelCaption, "Path\\Filename API Sheet Template");
    }
  }
}

// The materials paths are read from the section named by gsINISection, so it is set to MQORT to
// match the keys written here.
TEST_F(PreferencesTest, QortReadsTheMaterialsDatabank) {
  gsProgramName = "QORT";
  iMechDebug = 1;
  gsINISection = "MQORT";
  platform::writeProfileString(gsUserINI, "MQORT", "Materials Databank Path", "/opt/materials");
  platform::writeProfileString(gsUserINI, "MQORT", "Materials Databank Filename", "steels.mdb");
  const PreferencesShown shown = load();
  EXPECT_EQ(shown.matDatabase, "/opt/materials");
  // The drive is the first two characters of the path, which for a path without a drive letter are
  // "/o".
  EXPECT_EQ(shown.m_sMatDBDrive, "/o");
  EXPECT_EQ(shown.matDatabaseFilename, "steels.mdb");
  // The file entry hangs below the materials row, whose text top for QORT is 2040, and so comes to
  // 2570.
  EXPECT_EQ(shown.matFileTop, 2040 + 330 + 200);
  platform::writeProfileString(gsUserINI, "MQORT", "Materials Databank Path", "");
  EXPECT_EQ(load().matDatabase, gsProgramFolder) << "the program folder is the default";
}

TEST_F(PreferencesTest, LoadShowsTheSettings) {
  platform::writeProfileString(gsUserINI, "MKELD", "DefaultFile", " /cases/pump.kdi ");
  // The number holds one bit for each of the three boxes: 5 is 1 + 4, which ticks the first and
  // the third and gives {1, 0, 1}.
  giSuppressWarningMessages = 5;
  glOutputAfterCalc = 2;
  PreferencesShown shown = load();
  EXPECT_EQ(shown.defaultFile, "/cases/pump.kdi");
  EXPECT_EQ(shown.warnings, (std::array<int, 3>{1, 0, 1}));
  EXPECT_EQ(shown.tabs, 1);
  EXPECT_EQ(giTabOrientationShown, 1);
  EXPECT_EQ(shown.outputIndex, 2);
  EXPECT_EQ(shown.fontName, "Courier New");
  EXPECT_EQ(shown.fontSize, "9");

  platform::writeProfileString(gsUserINI, "MKELD", "DefaultFile", "");
  // An orientation that is neither 0 nor 1 shows as 0, but giTabOrientationShown keeps the 7 that
  // was read. An output choice of 3 lies past the last of the three entries and selects nothing,
  // hence -1.
  giTabOrientation = 7;
  glOutputAfterCalc = 3;
  shown = load();
  EXPECT_EQ(shown.defaultFile, "");
  EXPECT_EQ(shown.tabs, 0);
  EXPECT_EQ(giTabOrientationShown, 7);
  EXPECT_EQ(shown.outputIndex, -1);

  // Only the value 1 ticks the box; other nonzero values such as 2 and -1 leave it clear.
  for (const auto& [link, ticked] : {std::pair{1, 1}, {0, 0}, {2, 0}, {-1, 0}}) {
    giLinkUnits = static_cast<std::int16_t>(link);
    load();
    EXPECT_EQ(units_.allBlocks, ticked) << link;
  }
  for (const bool superscripts : {true, false}) {
    gbStdUnitChars = superscripts;
    load();
    EXPECT_EQ(units_.stdLabels, superscripts ? 1 : 0);
  }
}

TEST_F(PreferencesTest, ALongDefaultFileIsShownWhole) {
  // The path is 100011 characters long, so a fixed buffer on the way from the settings file to the
  // page would show up as a shortened text.
  const std::string longPath = "/cases/" + std::string(100000, 'a') + ".KDI";
  platform::writeProfileString(gsUserINI, "MKELD", "DefaultFile", longPath);
  EXPECT_EQ(load().defaultFile, longPath);
}

TEST_F(PreferencesTest, PathChecksOnlyCheck) {
  const std::string existing = folder_.file("sheet.ott");
  std::ofstream(existing) << "x";
  // Both globals get values that differ from whatever is typed below. The last two checks then
  // show that leaving a field reports a bad path but does not store the typed text.
  gsSheetTemplate = "/stored/sheet.ott";
  gsWordProcessor = "/stored/writer";
  {
    ScriptedPrompt none;
    txtTemaSheet_LostFocus("");
    txtTemaSheet_LostFocus("    ");
    txtTemaSheet_LostFocus(existing);
    // txtWordLoc_LostFocus returns the text the field is to show. An existing program or a blank
    // entry comes back as typed; a refused path is replaced by the stored gsWordProcessor, as the
    // third block shows.
    EXPECT_EQ(txtWordLoc_LostFocus("/usr/bin/true"), "/usr/bin/true");
    EXPECT_EQ(txtWordLoc_LostFocus("  "), "  ");
  }
  {
    ScriptedPrompt one({platform::kIdOk});
    txtTemaSheet_LostFocus(folder_.file("missing.ott"));
    ASSERT_EQ(one.boxes.size(), 1u);
    EXPECT_EQ(one.boxes[0].text, gsMessages[54]);
  }
  {
    ScriptedPrompt one({platform::kIdOk});
    EXPECT_EQ(txtWordLoc_LostFocus(folder_.file("writer")), "/stored/writer");
    ASSERT_EQ(one.boxes.size(), 1u);
    EXPECT_EQ(one.boxes[0].text, gsMessages[45]);
  }
  {
    ScriptedPrompt one({platform::kIdOk});
    txtTemaSheet_LostFocus(folder_.path());  // a folder is no template
  }
  EXPECT_EQ(gsSheetTemplate, "/stored/sheet.ott");
  EXPECT_EQ(gsWordProcessor, "/stored/writer");
}

// ---- the units page ----

struct RowView {
  // The row's properties are gathered in a plain value so that a whole page can be compared with
  // one list. The defaulted comparison checks the five members exactly, and the stream operator
  // makes a failed comparison readable.
  std::string caption, tag;
  bool visible, enabled;
  double top;
  bool operator==(const RowView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RowView& r) {
  return out << r.caption << " [" << r.tag << "] " << r.visible << r.enabled << " " << r.top;
}
// The combo box has to lie level with its label. This is checked here for each row, since RowView
// keeps only the label's top.
std::vector<RowView> rowsOf(const UnitsPage& page) {
  std::vector<RowView> rows;
  for (const UnitsRow& r : page.rows) {
    rows.push_back({r.caption, r.tag, r.visible, r.enabled, r.labelTop});
    EXPECT_EQ(r.comboTop, r.labelTop) << r.caption;
  }
  return rows;
}

TEST_F(PreferencesTest, UnitsRowsOfTheExampleCase) {
  readExample(0);
  load();
  // Rows lie 438.75 apart: 360, 798.75, 1237.5 and so on. The check box for all blocks takes the
  // next place, 2553.75 + 438.75 = 2992.5, the default row follows 498.75 below it and the
  // superscript box 435 below that. The doubled ampersand shows as a single one in a caption.
  // Stream and Components keep their places while disabled, because the case has a file of its
  // own.
  const std::vector<RowView> rows = {
      {"Geometry", "101", true, true, 360},
      {"Process && Properties", "201", true, true, 798.75},
      {"Fins", "701", true, true, 1237.5},
      {"Options", "1", true, true, 1676.25},
      {"Stream", "301", false, false, 2115},
      {"Components", "401", false, false, 2553.75},
      {"Default units", "", true, true, 3491.25},
  };
  EXPECT_EQ(rowsOf(units_), rows);
  EXPECT_DOUBLE_EQ(units_.allBlocksTop, 2992.5);
  EXPECT_DOUBLE_EQ(units_.allBlocksLeft, 120);
  EXPECT_DOUBLE_EQ(units_.stdLabelsTop, 3926.25);
  EXPECT_EQ(units_.m_iDefaultUnitsRow, 6);
  EXPECT_EQ(units_.m_iLastUnitsRow, 6);
  // Seven marks, one for each row including the default row, and the load sets them to 0.
  EXPECT_EQ(units_.m_iUnitsChanged, (std::array<std::int16_t, 7>{}));
  for (const UnitsRow& r : units_.rows) {
    EXPECT_EQ(r.entries.front(), "SI") << r.caption;
    EXPECT_EQ(r.listIndex, 0) << r.caption;
  }

  // Renaming the case is enough to enable the two rows; the data read from the example is the
  // same.
  gsCaseFile = folder_.path() + "/Untitled.KDI";
  load();
  EXPECT_TRUE(units_.rows[4].enabled);
  EXPECT_TRUE(units_.rows[5].enabled);
  gsCaseFile = folder_.path() + "/untitled.KDI";
  load();
  EXPECT_FALSE(units_.rows[4].enabled) << "the test tells letters apart";
}

TEST_F(PreferencesTest, UnitsRowsWithoutPropertyBlocks) {
  readExample(0);
  // The two property rows are left out rather than hidden, so what lies below moves up by two
  // steps of 438.75: the check box goes from 2992.5 to 2115.
  gbHasPropertyBlocks = false;
  load();
  const std::vector<RowView> rows = {
      {"Geometry", "101", true, true, 360},
      {"Process && Properties", "201", true, true, 798.75},
      {"Fins", "701", true, true, 1237.5},
      {"Options", "1", true, true, 1676.25},
      {"Default units", "", true, true, 2613.75},
  };
  EXPECT_EQ(rowsOf(units_), rows);
  EXPECT_DOUBLE_EQ(units_.allBlocksTop, 2115);
}

// A databank without a fin block and with five process unit sets.
TEST_F(PreferencesTest, UnitsRowsOfADatabankWithoutFins) {
  // SetUp has already started the program with its usual databank. That start is undone before the
  // second one, which has to succeed because the rows below come from the other databank.
  testing::resetProgramStart();
  ASSERT_TRUE(testing::startProgram(folder_.path(), KELD_UNITS_BANK, KELD_SHELL_PPP));
  gsCaseFile = folder_.path() + "/Untitled.KDI";
  load();
  std::vector<std::string> captions;
  for (const UnitsRow& r : units_.rows) captions.push_back(r.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Geometry", "Process && Properties", "Options", "Stream",
                                                "Components", "Default units"}));
  EXPECT_EQ(units_.m_iDefaultUnitsRow, 5);
  EXPECT_EQ(units_.m_iLastUnitsRow, 5);
  // The fifth process unit set: code 6 in the unit table, and the unit-system
  // object gets the code of its list position.
  giStreamCount = 2;
  ASSERT_EQ(units_.rows[1].ListCount(), 5);
  // The list records the codes given to the unit-system object. Emptying it leaves only those of
  // the one call below.
  window_.unitSets.clear();
  units_.rows[1].listIndex = 4;
  units_.m_iUnitsChanged[1] = 1;
  // The row is applied directly, without a pick or a storing, so the selection and the mark are
  // set by hand above. Mark 1 changes the unit set and leaves the numbers.
  sb_StoreTheNewUnits(units_, 1);
  // The first index is the block and the second the kind of block, 2 being the process data of a
  // stream. With two streams, blocks 0 and 1 are both written. The list position 4 becomes 6 and
  // not 5, so a position must go through fn_iConversionCode and cannot simply be raised by one.
  EXPECT_EQ(giUnitsCurrentBlocks[0][2], 6);
  EXPECT_EQ(giUnitsCurrentBlocks[1][2], 6);
  EXPECT_EQ(window_.unitSets, (std::vector<std::int16_t>{fn_iUnitSetFromIndex(4)}));
  EXPECT_EQ(fn_iConversionCode(4), 6);
}

TEST_F(PreferencesTest, UnitSetTextAmongNoChoicesSelectsNothing) {
  // A stored text that matches no entry must give -1. Falling back to 0 would show SI as though it
  // had been chosen and store it with the next OK.
  gsDefaultUnits = "X";
  load();
  EXPECT_EQ(units_.rows[static_cast<std::size_t>(units_.m_iDefaultUnitsRow)].listIndex, -1);
  gsDefaultUnits = "";
  load();
  EXPECT_EQ(units_.rows[static_cast<std::size_t>(units_.m_iDefaultUnitsRow)].listIndex, -1);
}

// ---- marking ----

TEST_F(PreferencesTest, PicksMarkTheirRowsAndAskOnce) {
  readExample(0);
  load();
  {
    ScriptedPrompt none;
    // The default row belongs to no block of the case, so a pick there asks nothing and sets no
    // mark.
    pick(units_.m_iDefaultUnitsRow, 1);
    EXPECT_EQ(units_.m_iUnitsChanged, (std::array<std::int16_t, 7>{}));
    // Filling the rows can raise the same click as a user's pick. m_bLoading keeps such clicks
    // from asking and marking.
    units_.m_bLoading = true;
    pick(0, 1);
    units_.m_bLoading = false;
    EXPECT_EQ(units_.m_iUnitsChanged[0], 0) << "ignored while loading";
  }
  {
    ScriptedPrompt one({kNo});
    // Picking the set the row already has still asks and marks. The marks are 0 for an untouched
    // row, 1 for a change of unit set that keeps the numbers, and 2 for one that converts them.
    pick(0, 0);  // the row's own unit set
    ASSERT_EQ(one.boxes.size(), 1u);
    EXPECT_EQ(one.boxes[0].text, "Do you want existing data in Geometry block(s) converted?");
    EXPECT_EQ(one.boxes[0].title, "Units Conversion");
    EXPECT_EQ(one.boxes[0].flags, platform::kMbYesNo);
    EXPECT_EQ(units_.m_iUnitsChanged[0], 1);
  }
  {
    ScriptedPrompt one({kYes});
    // One answer covers both rows: the Stream row takes the selection and the mark of the process
    // row although it is disabled here. Components does not follow. The question shows a single
    // ampersand where the caption holds two.
    pick(1, 1);
    EXPECT_EQ(one.boxes.at(0).text,
              "Do you want existing data in Process & Properties block(s) converted?");
    EXPECT_EQ(units_.m_iUnitsChanged[1], 2);
    EXPECT_EQ(units_.m_iUnitsChanged[4], 2) << "the Stream row follows";
    EXPECT_EQ(units_.rows[4].listIndex, 1);
    EXPECT_EQ(units_.m_iUnitsChanged[5], 0);
  }
  EXPECT_FALSE(gbPropertyDataChanged) << "a pick edits nothing until it is applied";
}

TEST_F(PreferencesTest, AllBlocksPickMovesTheRowsThatDiffer) {
  readExample(0);
  load();
  // SI, SI, British, SI as the rows hold them.
  units_.rows[2].listIndex = 1;
  // The box is ticked by setting the field, without its click handler, so that the marks checked
  // below come from the pick alone.
  units_.allBlocks = 1;
  {
    ScriptedPrompt one({kYes});
    pick(0, 1);
    ASSERT_EQ(one.boxes.size(), 1u);
    EXPECT_EQ(one.boxes[0].text, kAllBlocksQuestion);
  }
  // Fins already held British and so keeps its 0. Stream and Components are disabled and are
  // passed over, and the last entry belongs to the default row.
  EXPECT_EQ(units_.m_iUnitsChanged, (std::array<std::int16_t, 7>{2, 2, 0, 2, 0, 0, 0}));
  for (int r = 0; r < 4; ++r) EXPECT_EQ(units_.rows[static_cast<std::size_t>(r)].listIndex, 1) << r;
  EXPECT_EQ(units_.rows[4].listIndex, 0) << "a disabled row stays";

  gsCaseFile = folder_.path() + "/Untitled.KDI";
  load();
  units_.allBlocks = 1;
  {
    ScriptedPrompt one({kNo});
    pick(0, 2);
  }
  // With the case untitled the two property rows are enabled and follow as well. The answer No
  // gives mark 1 to the six block rows, and the default row again stays out.
  EXPECT_EQ(units_.m_iUnitsChanged, (std::array<std::int16_t, 7>{1, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(units_.rows[5].listIndex, 2);
}

TEST_F(PreferencesTest, TickingAllBlocksMarksTheBlockRows) {
  readExample(0);
  gsCaseFile = folder_.path() + "/Untitled.KDI";
  load();
  // Setting the selection without a click leaves the row unmarked, so the marks seen later come
  // from the check box.
  units_.rows[0].listIndex = 1;
  {
    ScriptedPrompt none;
    chkAllBlocks_Click(units_);  // still clear: nothing
  }
  units_.allBlocks = 1;
  {
    ScriptedPrompt one({kYes});
    chkAllBlocks_Click(units_);
  }
  // Ticking the box takes the selection of row 0 to rows 1 to 3 and marks these four, row 0
  // included. Stream and Components stay as they are even though they are enabled here, unlike
  // after a pick with the box ticked.
  EXPECT_EQ(units_.m_iUnitsChanged, (std::array<std::int16_t, 7>{2, 2, 2, 2, 0, 0, 0}));
  for (int r = 1; r < 4; ++r) EXPECT_EQ(units_.rows[static_cast<std::size_t>(r)].listIndex, 1);
  EXPECT_EQ(units_.rows[4].listIndex, 0);
}

// ---- applying ----

TEST_F(PreferencesTest, RelabellingKeepsTheNumbers) {
  readExample(0);
  load();
  // A length from the geometry data is read before the change, for the exact comparison at the
  // end: relabelling must not touch the number at all.
  const float length = value(109, 2).fFloatVal();
  {
    ScriptedPrompt one({kNo});
    pick(0, 1);
  }
  PreferencesShown shown = load_kept();
  store(shown);
  // There are 27 geometry blocks, 0 to 26, and both records of the unit set have to change
  // together: the item in the case as the letter B and the table entry as the code 2. A later
  // conversion starts from the table.
  for (std::int16_t i = 0; i < 27; ++i) {
    EXPECT_EQ(text(101, 2, i), "B") << i;
    EXPECT_EQ(giUnitsCurrentBlocks[static_cast<std::size_t>(i)][1], 2) << i;
  }
  EXPECT_EQ(value(109, 2).fFloatVal(), length);
  EXPECT_TRUE(gbPropertyDataChanged);
  EXPECT_TRUE(gbInputChanged);
}

TEST_F(PreferencesTest, ConvertingTheProcessRowConvertsEveryStreamAndTheDistribution) {
  readExample(0);
  load();
  // The values are read before the pick because the storing overwrites them in place.
  const float inlet = value(204, 1, 0).fFloatVal(), air = value(251, 1, 1).fFloatVal();
  ASSERT_FLOAT_EQ(value(604, 2, 0).fFloatVal(), 31.5f);
  window_.unitSets.clear();
  {
    ScriptedPrompt one({kYes});
    pick(1, 1);
  }
  PreferencesShown shown = load_kept();
  store(shown);
  // 31.5 C becomes 31.5 * 1.8 + 32 = 88.7 F, and 86.0 F is 30 C. The checks at index 1 and in
  // record 251 show that the second stream is converted too.
  EXPECT_NEAR(value(604, 2, 0).fFloatVal(), 88.7f, 1e-4);
  EXPECT_NEAR(value(604, 4, 0).fFloatVal(), 86.0f, 1e-4);
  EXPECT_NEAR(value(604, 2, 1).fFloatVal(), 88.7f, 1e-4);
  EXPECT_NEAR(value(204, 1, 0).fFloatVal(), inlet * 1.8f + 32, 1e-3);
  EXPECT_NEAR(value(251, 1, 1).fFloatVal(), air * 1.8f + 32, 1e-3);
  EXPECT_EQ(text(601, 2), "B");
  EXPECT_EQ(text(201, 2, 0), "B");
  EXPECT_EQ(text(201, 2, 1), "B");
  // Kind 6 is the entry that goes with record 601. It has to follow the process row, or the
  // distribution's numbers and their unit set would no longer agree.
  EXPECT_EQ(giUnitsCurrentBlocks[0][6], 2);
  EXPECT_EQ(giUnitsCurrentBlocks[0][2], 2);
  EXPECT_EQ(giUnitsCurrentBlocks[1][2], 2);
  EXPECT_EQ(text(301, 9, 0, 1), "B") << "the Stream row followed";
  EXPECT_EQ(window_.unitSets, (std::vector<std::int16_t>{2, 2})) << "the process and stream rows";
}

TEST_F(PreferencesTest, EachStreamConvertsFromItsOwnUnitSet) {
  readExample(0);
  // The second stream held in British.
  giUnitsCurrentBlocks[1][2] = 2;
  // Only the table entry was changed above, so the same number now counts as Fahrenheit.
  const float air = value(251, 1, 1).fFloatVal();
  load();
  {
    ScriptedPrompt one({kYes});
    pick(1, 2);  // Metric
  }
  PreferencesShown shown = load_kept();
  store(shown);
  // The expected value goes from Fahrenheit to Celsius. Had the conversion started from the first
  // stream's SI, which is Celsius as well, the number would have stayed as it was.
  EXPECT_NEAR(value(251, 1, 1).fFloatVal(), (air - 32) / 1.8f, 1e-3);
}

TEST_F(PreferencesTest, ApplyingARowWithoutASelectionChangesNothing) {
  readExample(0);
  load();
  // Mark 2 asks for a conversion, but -1 names no unit set to convert to. The call has to leave
  // the item, the table entry and the changed flag alone.
  units_.rows[0].listIndex = -1;
  units_.m_iUnitsChanged[0] = 2;
  sb_StoreTheNewUnits(units_, 0);
  EXPECT_EQ(text(101, 2, 0), "S");
  EXPECT_EQ(giUnitsCurrentBlocks[0][1], 1);
  EXPECT_FALSE(gbPropertyDataChanged);
}

TEST_F(PreferencesTest, MarkedRowsApplyLowerFirst) {
  readExample(0);
  load();
  std::vector<std::string> order;
  window_.unitSets.clear();
  {
    // Two answers are scripted because the box for all blocks is clear, so each of the two picks
    // asks its own question.
    ScriptedPrompt two({kNo, kNo});
    pick(3, 1);  // Options
    pick(0, 2);  // Geometry
  }
  PreferencesShown shown = load_kept();
  // The result is true although neither the superscripts nor the tab side changed: applying unit
  // sets asks for a refresh too.
  EXPECT_TRUE(store(shown));
  EXPECT_EQ(text(1, 2), "B");
  EXPECT_EQ(text(101, 2, 5), "M");
  EXPECT_EQ(giUnitsCurrentBlocks[0][0], 2);
  EXPECT_EQ(giUnitsCurrentBlocks[0][1], 3);
}

// The property tables' own quantities and the two records whose quantity
// depends on the stream.
TEST_F(PreferencesTest, StreamTablesConvertByTheirQuantities) {
  readExample(0);
  load();
  const auto& f = gxtMixtureSprdSht;
  // The loop looks up where each of the three records starts in the table. -1 means not found, and
  // the assertions stop the test before such a value could be used as an index.
  std::int16_t r322 = -1, r332 = -1, r311 = -1;
  for (std::int16_t r = 0; r < f.records->Count(); ++r) {
    if (f.records->Item(r)->iRecNum == 322) r322 = f.records->Item(r)->iItemIndex;
    if (f.records->Item(r)->iRecNum == 332) r332 = f.records->Item(r)->iItemIndex;
    if (f.records->Item(r)->iRecNum == 311) r311 = f.records->Item(r)->iItemIndex;
  }
  ASSERT_GE(r322, 0);
  ASSERT_GE(r332, 0);
  ASSERT_GE(r311, 0);
  // Cells of the first level of stream 0, set by hand: 322 and 332 hold
  // 100 each; 311's temperature cell 95 C.
  f.data->Item(0, r322, 100.0f);
  f.data->Item(0, r332, 100.0f);
  const float t311 = f.data->Item(0, r311);
  // This cell lies five places after the start of record 311. If it holds 1E30 it carries no
  // number, and the check near the end expects it to come through the conversion unchanged.
  const float empty = f.data->Item(0, static_cast<std::int16_t>(r311 + 5));
  // Items 15 and 12 of record 301 decide which quantity the two records hold. A nonzero item gives
  // quantity 8 for record 322 and 25 for 332; zero gives 9 and 3. They are read before the
  // storing, while the case is still in SI.
  const bool enthalpy = value(301, 15, 0, 1).fFloatVal() != 0.0f;
  const bool density = value(301, 12, 0, 1).fFloatVal() != 0.0f;
  {
    ScriptedPrompt two({kYes});
    // The Stream row can be picked by itself only in an untitled case, so the name is changed and
    // the page loaded again before the pick.
    gsCaseFile = folder_.path() + "/Untitled.KDI";
    load();
    pick(4, 1);  // the Stream row
  }
  PreferencesShown shown = load_kept();
  store(shown);
  const auto converted = [](std::int16_t q, float v) { return fn_fConvertBetweenUnitSets(q, 1, 2, v); };
  // The quantity is stored as a letter, with A for 1, so C would be 3.
  const std::int16_t q311 = static_cast<std::int16_t>(f.items->Item(r311)->sUnits[0] - 'A' + 1);
  EXPECT_FLOAT_EQ(f.data->Item(0, r322), converted(enthalpy ? 8 : 9, 100.0f));
  EXPECT_FLOAT_EQ(f.data->Item(0, r332), converted(density ? 25 : 3, 100.0f));
  EXPECT_FLOAT_EQ(f.data->Item(0, r311), converted(q311, t311));
  if (empty == 1E30f) {
    EXPECT_EQ(f.data->Item(0, static_cast<std::int16_t>(r311 + 5)), 1E30f);
  }
  EXPECT_EQ(text(301, 9, 0, 1), "B");
}

TEST_F(PreferencesTest, AStreamOfAnotherTableKindKeepsItsTable) {
  readExample(0);
  const auto& f = gxtMixtureSprdSht;
  std::int16_t type = 0;
  datamodel::ItemDataType kind;
  kind.iIntVal(1);
  sb_PutInputValue(302, 3, 0, 1, kind, type);
  // The cells are copied by a lambda called on the spot, which lets the list be const. It is taken
  // after the kind was changed, so that only the storing can make a difference.
  const std::vector<float> before = [&] {
    std::vector<float> cells;
    for (std::int16_t s = 0; s < f.items->Count(); ++s) cells.push_back(f.data->Item(0, s));
    return cells;
  }();
  const float own = gxtProperty.data->Item(0, 0)->fFloatVal();
  (void)own;
  gsCaseFile = folder_.path() + "/Untitled.KDI";
  load();
  {
    ScriptedPrompt one({kYes});
    pick(4, 1);
  }
  PreferencesShown shown = load_kept();
  store(shown);
  // The pick was answered with Yes, yet the cells of this table are expected to be exactly as
  // before.
  for (std::int16_t s = 0; s < f.items->Count(); ++s)
    EXPECT_EQ(f.data->Item(0, s), before[static_cast<std::size_t>(s)]) << s;
}

// ---- the identity: SI to British to Metric and back ----

// Every number of the case (block values, property values, table cells) and
// every other value as text, with whether each real is given.
struct CaseNumbers {
  // The two lists are compared in different ways: reals within a tolerance or bit by bit, others
  // as equal text. An entry of others for a real says only whether it is given, since its digits
  // may be written differently after a conversion.
  std::vector<float> reals;
  std::vector<std::string> others;
};
// The case is walked in a fixed order, so position i means the same value in two snapshots. That
// is what lets roundTrip compare them by index.
CaseNumbers caseNumbers() {
  CaseNumbers n;
  const testing::CaseParts parts = testing::programParts();
  // A unit-set item counts by its position in the list: applying a unit set
  // writes every index of a block, also those the case left unset.
  const auto put = [&n](const datamodel::ItemDataType& v, bool real, bool unitSet = false) {
    const std::string t = datamodel::trimBlanks(v.sStrVal());
    if (unitSet) {
      n.others.push_back("units " + std::to_string(v.iIntVal()));
    } else if (real) {
      n.reals.push_back(v.fFloatVal());
      // An empty text or a single asterisk counts as not given. Keeping this apart from the number
      // catches a conversion that fills in a value the case left open.
      n.others.push_back(t.empty() || t == "*" ? "unset" : "set");
    } else {
      n.others.push_back(std::to_string(v.iIntVal()) + " [" + t + "]");
    }
  };
  for (const auto& [name, block] : parts.blocks) {
    // A block without a grid has index 0 only. With a grid the indices run from 0 up to and
    // including the width.
    const int steps = block->hasGrid() ? block->gridWidth() : 0;
    for (int k = 0; k <= steps; ++k)
      for (std::int32_t p = 0; p < block->Count(); ++p) {
        auto v = block->Item(static_cast<std::int16_t>(k), static_cast<std::int16_t>(p));
        const auto d = parts.items->Item(v->iItemIndex());
        // Data type 2 is a real. The unit set is item 2 of a record whose number ends in 01, such
        // as 101 or 601; record 1 meets the same test.
        put(*v, d->iDataType == 2, d->iItemNumber == 2 && d->iInpRecNum % 100 == 1);
        // Record and item are added to the text so that a failure names the value, as in "of
        // 604.2".
        n.others.back() += " of " + std::to_string(d->iInpRecNum) + "." + std::to_string(d->iItemNumber);
      }
  }
  for (const testing::CaseParts::Values& group : parts.values) {
    // The blocks of a group lie one after another, so the remainder gives the item: with 10 items
    // to a block, position 23 is item 3 of the third block.
    const int count = group.items->Count();
    for (std::int16_t c = 0; c <= 15; ++c)
      for (int s = 0; s < group.blocks * count; ++s)
        put(*group.data->Item(c, static_cast<std::int16_t>(s)),
            group.items->Item(static_cast<std::int16_t>(s % count))->iDataType == 2,
            datamodel::trimBlanks(group.items->Item(static_cast<std::int16_t>(s % count))->sLabel) ==
                "Units");
  }
  for (const testing::CaseParts::Cells& table : parts.cells)
    for (std::int16_t c = 0; c <= 14; ++c)
      for (std::int32_t s = 0; s <= table.lastRow; ++s)
        n.reals.push_back(table.data->Item(c, static_cast<std::int16_t>(s)));
  return n;
}

// The class takes a case through several unit sets and compares snapshots of its numbers.
// convertTo makes one step through the dialog, track notes how large each number became on the
// way, and roundTrip joins them and judges the result.
class UnitIdentity : public PreferencesTest {
 protected:
  // Takes the case to the unit set (list position) and confirms, as the
  // dialog's OK does: rows 0 to 3 picked one by one, or row 0 with all
  // blocks ticked.
  void convertTo(int position, bool allBlocks) {
    // The load makes the rows show the sets the previous step left and clears its marks, so that
    // this step converts from there.
    load();
    ScriptedPrompt answers;
    if (allBlocks) {
      units_.allBlocks = 1;
      answers.expect(kYes);
      pick(0, position);
    } else {
      // Each pick asks once, so an answer is queued just before it. Row 1 takes the Stream row
      // along.
      for (int r = 0; r < 4; ++r) {
        answers.expect(kYes);
        pick(r, position);
      }
    }
    PreferencesShown shown = load_kept();
    store(shown);
  }
  void track(const CaseNumbers& n) {
    // The first snapshot after a clear fixes the size, and the later ones must have as many
    // numbers. Values of 1e30 and above and those that are not finite are skipped, as they would
    // make the tolerance useless.
    if (largest_.empty()) largest_.assign(n.reals.size(), 0.0f);
    ASSERT_EQ(n.reals.size(), largest_.size());
    for (std::size_t i = 0; i < n.reals.size(); ++i)
      if (std::isfinite(n.reals[i]) && n.reals[i] < 1e30f)
        largest_[i] = std::max(largest_[i], std::fabs(n.reals[i]));
  }
  // Reads the case, goes SI -> British -> Metric -> SI (or through the list
  // positions given) and compares: within a few single steps, or, with
  // exact_, every number exactly.
  void roundTrip(const std::function<void()>& read, bool allBlocks,
                 const std::vector<int>& positions = {1, 2, 0}) {
    read();
    // This has to come after read, which sets gsCaseFile to the name of the file it has read.
    if (allBlocks) gsCaseFile = folder_.path() + "/Untitled.KDI";
    largest_.clear();
    const CaseNumbers before = caseNumbers();
    const auto units = giUnitsCurrentBlocks;
    track(before);
    CaseNumbers british;
    for (const int position : positions) {
      convertTo(position, allBlocks);
      const CaseNumbers now = caseNumbers();
      track(now);
      // The snapshot after the first step serves to show that numbers moved. Despite its name it
      // holds whichever unit set comes first in positions.
      if (position == positions.front()) british = now;
    }
    const CaseNumbers after = caseNumbers();
    ASSERT_EQ(after.others.size(), before.others.size());
    // At most ten differences are reported, so that one broken rule does not flood the output.
    for (std::size_t i = 0, shown = 0; i < before.others.size() && shown < 10; ++i)
      if (after.others[i] != before.others[i]) {
        ++shown;
        ADD_FAILURE() << "value " << i << ": " << before.others[i] << " became " << after.others[i];
      }
    ASSERT_EQ(after.reals.size(), before.reals.size());
    int moved = 0, wrong = 0;
    for (std::size_t i = 0; i < before.reals.size(); ++i) {
      const float a = before.reals[i], b = after.reals[i];
      if (british.reals[i] != a) ++moved;
      // A cell without a number must keep its exact bits. Comparing the bits also works for NaN,
      // which is not equal to itself.
      if (!(std::isfinite(a) && a < 1e30f)) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << i;
        continue;
      }
      // The tolerance follows the largest size a number had on the way, not its present size. 0.01
      // C passes through 32.018 F and comes back with the rounding of a number near 32. For a
      // largest value of 104 the allowance is about 0.0002.
      const double allowed = exact_ ? 0.0 : 16.0 * FLT_EPSILON * largest_[i];
      const double difference = std::fabs(double{a} - double{b});
      // The counter goes up only for a difference that is too large, because the second condition
      // is not evaluated otherwise. The first ten are reported.
      if (difference > allowed && wrong++ < 10) ADD_FAILURE() << i << ": " << a << " became " << b;
      if (largest_[i] > 0) worst_ = std::max(worst_, difference / largest_[i]);
    }
    // Without this, a conversion that did nothing at all would pass the comparison.
    EXPECT_GT(moved, 0) << "the conversion changed numbers";
    EXPECT_EQ(giUnitsCurrentBlocks, units);
  }
  std::vector<float> largest_;
  // The largest relative difference over the round trips of one test, kept for printing; the
  // tolerance does not depend on it.
  double worst_ = 0;
  bool exact_ = false;
};

// Every number of the example's cases, taken to each unit set the units
// page offers and back to SI, comes back exactly (40 C is 104 F, not
// 104.0001, and comes back as 40).
TEST_F(UnitIdentity, EveryNumberOfTheExamplesComesBackExactlyFromEachUnitSet) {
  exact_ = true;
  readExample(0);
  load();
  // The number of unit sets is taken from the first row, so a set added to the list is tested
  // without a change here.
  const int offered = static_cast<int>(units_.rows.front().entries.size());
  ASSERT_GE(offered, 3);
  for (const int which : {0, 1})
    for (int position = 1; position < offered; ++position) {
      if (fn_iConversionCode(position) == 5) continue;  // no conversions: labels only
      SCOPED_TRACE("example case " + std::to_string(which) + " by " +
                   units_.rows.front().entries[static_cast<std::size_t>(position)]);
      // Each set is visited alone and left straight for SI, so a failure points at one pair of
      // conversions.
      roundTrip([&] { readExample(which); }, false, {position, 0});
    }
}

TEST_F(UnitIdentity, ExampleCasesComeBackFromBritishAndMetric) {
  for (const int which : {0, 1})
    for (const bool allBlocks : {false, true}) {
      SCOPED_TRACE("example case " + std::to_string(which) + (allBlocks ? " untitled" : " from its file"));
      roundTrip([&] { readExample(which); }, allBlocks);
    }
  std::cout << "largest relative difference: " << worst_ << "\n";
}

TEST_F(UnitIdentity, EveryRecordComesBackFromBritishAndMetric) {
  const std::string path = KELD_SOURCE_DIR "/app/inputfile/tests/data/every_record.KDI";
  for (const bool allBlocks : {false, true}) {
    SCOPED_TRACE(allBlocks ? "untitled" : "from its file");
    roundTrip(
        [&] {
          readCaseFile(path);
          gsCaseFile = path;
        },
        allBlocks);
  }
  std::cout << "largest relative difference: " << worst_ << "\n";
}

// ---- the engine reads the converted case ----

// The engine's record blocks of two decks, value by value: alike within half
// a unit of the last digit a ten-column field keeps (at least six
// significant digits) and four single-precision steps of the value, and the
// engine's own unit table, whose coarsest factor (0.000126 for the pound per
// hour's 1.25998E-4) takes a British value 1.6E-5 of itself away from the
// value the program's table gives.
std::vector<std::string> engineDifferences(const engine::InputBlocks& a, const engine::InputBlocks& b) {
  std::vector<std::string> out;
  auto compare = [&](const char* name, const auto& x, const auto& y) {
    for (std::size_t k = 0; k < std::decay_t<decltype(x)>::size(); ++k) {
      // The arrays are walked as flat memory, with six items to a row: k = 13 is row 3, item 2.
      const double u = x.data()[k], v = y.data()[k];
      const double m = std::max(std::fabs(u), std::fabs(v));
      // Together the three parts allow about 2.15E-5 of the larger value, which is 0.0215 for
      // 1000.
      const double tolerance = 5e-6 * m + 4.0 * FLT_EPSILON * m + 1.6e-5 * m;
      // The condition is written as not within the tolerance, so that a comparison with NaN counts
      // as a difference.
      if (!(std::fabs(u - v) <= tolerance))
        out.push_back(std::string(name) + " row " + std::to_string(k / 6 + 1) + " item " +
                      std::to_string(k % 6 + 1) + ": " + std::to_string(u) + " and " + std::to_string(v));
    }
  };
  compare("DTOP", a.DTOP, b.DTOP);
  compare("DTGM", a.DTGM, b.DTGM);
  compare("DTPR", a.DTPR, b.DTPR);
  compare("DTDS", a.DTDS, b.DTDS);
  compare("DTPF", a.DTPF, b.DTPF);
  return out;
}

TEST_F(UnitIdentity, TheEngineReadsTheBritishCaseAsItReadsTheSICase) {
  const auto cases = testing::exampleCases();
  for (const int which : {0, 1}) {
    SCOPED_TRACE("example case " + std::to_string(which));
    // The reference comes from the example's original lines and not from a deck written by the
    // program, so an error in the writing shows up as well.
    const auto si = databank_tests::readWithEngine(cases[static_cast<std::size_t>(which)]);
    ASSERT_TRUE(si->readCleanly());
    for (const bool convert : {true, false}) {
      SCOPED_TRACE(convert ? "converted" : "relabelled");
      readExample(which);
      // The untitled name enables the property rows, so the one pick with all blocks ticked also
      // takes Stream and Components along. Otherwise the deck would mix British and SI blocks.
      gsCaseFile = folder_.path() + "/Untitled.KDI";
      load();
      {
        ScriptedPrompt one({convert ? kYes : kNo});
        units_.allBlocks = 1;
        pick(0, 1);
      }
      PreferencesShown shown = load_kept();
      store(shown);
      const std::string path = folder_.path() + "/british.KDI";
      ASSERT_EQ(sb_WriteInputCards(path, caseWriteContext()), DeckWriteResult::Written);
      const auto british = databank_tests::readWithEngine(testing::deckLinesOf(fileText(path)));
      // No fatal message (the range check may warn of a value at its bound).
      EXPECT_EQ(british->status, 2) << databank_tests::joined(british->messages);
      const std::vector<std::string> differences = engineDifferences(si->blocks, british->blocks);
      // The relabelled case is the counter-check: the numbers stay while the label says British,
      // so the engine has to read other values. If it did not, the comparison could not tell a
      // converted case from one that was not.
      if (convert)
        EXPECT_TRUE(differences.empty()) << differences.size() << " values differ:"
                                         << databank_tests::joined(differences);
      else
        EXPECT_FALSE(differences.empty()) << "the relabelled case reads other values";
    }
  }
}

// Counts beyond the tables and cells that hold no number: every block row
// applied with conversion stays inside its tables and keeps such cells.
TEST_F(PreferencesTest, CountsBeyondTheTablesAndOddCellsAreTakenAtTheBounds) {
  readExample(0);
  auto& cells = *gxtMixtureSprdSht.data;
  // The first three cells get a NaN, an infinity and 1E30, the mark of an empty cell. None is a
  // number to convert, and they are checked after the storing.
  cells.Item(0, 0, std::numeric_limits<float>::quiet_NaN());
  cells.Item(0, 1, std::numeric_limits<float>::infinity());
  cells.Item(0, 2, 1E30f);
  // The counts normally come from the case and bound the loops that apply a unit set. Here they
  // are larger than the tables, so the loops have to stop at the table sizes instead.
  giStreamCount = 40;
  giPressureLevelCounts.fill(99);
  giNumberOfFins = 300;
  giComponentCount = 25;
  giNumberOf603Records = 40;
  gbHas600Records = true;
  gsCaseFile = folder_.path() + "/Untitled.KDI";
  load();
  units_.allBlocks = 1;
  {
    ScriptedPrompt one({kYes});
    pick(0, 1);
  }
  EXPECT_EQ(units_.m_iUnitsChanged, (std::array<std::int16_t, 7>{2, 2, 2, 2, 2, 2, 0}));
  PreferencesShown shown = load_kept();
  store(shown);
  EXPECT_TRUE(std::isnan(cells.Item(0, 0)));
  EXPECT_TRUE(std::isinf(cells.Item(0, 1)));
  EXPECT_EQ(cells.Item(0, 2), 1E30f);
  // 26 is the last geometry block and 19 the last fin set that has an entry, so both ends are
  // reached in spite of the limit.
  EXPECT_EQ(text(101, 2, 26), "B");
  EXPECT_EQ(giUnitsCurrentBlocks[70][3], 2);
  EXPECT_EQ(giUnitsCurrentBlocks[19][7], 2);
  EXPECT_EQ(giUnitsCurrentBlocks[20][7], 1) << "fin sets beyond the table are left";
}

TEST_F(PreferencesTest, AUnitSetItemOutsideItsListShowsNoChoice) {
  readExample(0);
  for (const char* stored : {"X", ""}) {
    SCOPED_TRACE(stored);
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    // The call is made for its side effect: it leaves the place of the item in giPositionInTable,
    // which the line that writes the odd text uses as its index.
    sb_getInputValue(101, 2, 0, 0, v, type);
    v.sStrVal(stored);
    v.iIntVal(-1);
    fn_objGeomData()->Item(0, static_cast<std::int16_t>(giPositionInTable))->sStrVal(stored);
    load();
    // What the row selects for such a text is left open. It only has to be -1 or a valid position
    // in the list.
    EXPECT_GE(units_.rows[0].listIndex, -1);
    EXPECT_LT(units_.rows[0].listIndex, units_.rows[0].ListCount());
    // Applying the row without a choice records nothing.
    units_.m_iUnitsChanged[0] = 2;
    units_.rows[0].listIndex = -1;
    sb_StoreTheNewUnits(units_, 0);
    EXPECT_EQ(giUnitsCurrentBlocks[0][1], 1);
  }
}

// ---- the storing ----

TEST_F(PreferencesTest, StoringWritesEverySetting) {
  PreferencesShown shown = load();
  // The blanks around this and two other entries are there to show that they are stored trimmed.
  shown.streamLocation = "  " + folder_.file("SBANK") + " ";
  shown.compLocation = folder_.file("CBANK");
  shown.defaultFile = "/cases/Pump.dat";
  shown.fontName = " DejaVu Sans Mono ";
  shown.fontSize = "12pt";
  // The first and third boxes give 1 + 4 = 5, the reverse of what the load does with the number.
  shown.warnings = {1, 0, 1};
  shown.tabs = 1;
  shown.outputIndex = 1;
  shown.wordLoc = " /usr/bin/true ";
  shown.temaSheet = "/sheets/api.ott";
  units_.allBlocks = 1;
  {
    ScriptedPrompt none;
    EXPECT_FALSE(store(shown)) << "nothing asks for a refresh";
  }
  EXPECT_EQ(ini("MKELD", "SUDBName"), folder_.file("SBANK"));
  EXPECT_EQ(ini("MKELD", "CUDBName"), folder_.file("CBANK"));
  EXPECT_EQ(ini("MKELD", "DefaultFile"), "/cases/Pump.KDI");
  EXPECT_EQ(ini("General", "ViewerFontName"), "DejaVu Sans Mono");
  EXPECT_EQ(ini("General", "ViewerFontSize"), "12");
  EXPECT_EQ(ini("General", "SuppressWarnings"), "5");
  EXPECT_EQ(ini("General", "TabOrientation"), "1");
  // The raw file text is searched because the blank after the equals sign is part of what is
  // checked, and reading the value through the profile functions could hide it.
  EXPECT_NE(fileText(gsUserINI).find("LinkUnits= 1"), std::string::npos) << fileText(gsUserINI);
  EXPECT_EQ(ini("General", "DefaultUnits"), "S");
  // The superscript setting was not changed and so is not written at all, which the fallback text
  // shows.
  EXPECT_EQ(ini("General", "StdUnitChars"), "<absent>");
  EXPECT_EQ(ini("MKELD", "OutputAfterCalculations"), "1");
  EXPECT_EQ(ini("MKELD", "DDEWP"), "/usr/bin/true");
  EXPECT_EQ(ini("MKELD", "TEMASht"), "/sheets/api.ott");
  EXPECT_EQ(ini("MKELD", "Custom Item Numbers"), "<absent>");
  // The globals are checked as well as the file, since the running program goes on with them and
  // does not read NORV.ini again after OK.
  EXPECT_EQ(gsSUDBName, folder_.file("SBANK"));
  EXPECT_EQ(gsDefaultFile, "/cases/Pump.KDI");
  EXPECT_EQ(gsViewerFontSize, "12");
  EXPECT_EQ(giSuppressWarningMessages, 5);
  EXPECT_EQ(giLinkUnits, 1);
  EXPECT_EQ(glOutputAfterCalc, 1);
  EXPECT_EQ(gsWordProcessor, "/usr/bin/true");
  EXPECT_EQ(gsSheetTemplate, "/sheets/api.ott");
  // The tab side was 1 before and still is, so the forms stay open.
  EXPECT_EQ(closed_, 0);

  units_.allBlocks = 0;
  // A default row without a selection is stored as an empty text, in place of the S from the first
  // storing.
  units_.rows[static_cast<std::size_t>(units_.m_iDefaultUnitsRow)].listIndex = -1;
  {
    ScriptedPrompt none;
    store(shown);
  }
  EXPECT_NE(fileText(gsUserINI).find("LinkUnits= 0"), std::string::npos);
  EXPECT_EQ(ini("General", "DefaultUnits"), "") << "no default unit set chosen";
  EXPECT_EQ(gsDefaultUnits, "");
}

TEST_F(PreferencesTest, RefusedDatabankPathsAreReportedEachOnce) {
  gsSUDBName = folder_.file("SBANKI");
  gsCUDBName = folder_.file("CBANKI");
  PreferencesShown shown = load();
  // A blank path cannot be looked up and is refused. The storing then puts the path in use back
  // into shown, which it takes by reference, and writes that one to the file.
  shown.streamLocation = "   ";
  {
    ScriptedPrompt one({platform::kIdOk});
    store(shown);
    ASSERT_EQ(one.boxes.size(), 1u);
    EXPECT_EQ(one.boxes[0].text, gsMessages[44]);
  }
  EXPECT_EQ(shown.streamLocation, folder_.file("SBANKI"));
  EXPECT_EQ(ini("MKELD", "SUDBName"), folder_.file("SBANKI"));
  shown = load();
  shown.compLocation = "/no/such/folder/x.dat";
  // This file does not exist, but its folder does, so the path is accepted. Only the component
  // path is refused, hence the single box, and the good path is stored regardless.
  shown.streamLocation = folder_.file("missing-but-fine.dat");
  {
    ScriptedPrompt one({platform::kIdOk});
    store(shown);
  }
  EXPECT_EQ(gsCUDBName, folder_.file("CBANKI"));
  EXPECT_EQ(gsSUDBName, folder_.file("missing-but-fine.dat"));
}

TEST_F(PreferencesTest, SuperscriptAndTabSideChangesAskForARefresh) {
  gbStdUnitChars = true;
  PreferencesShown shown = load();
  units_.stdLabels = 0;
  {
    ScriptedPrompt none;
    EXPECT_TRUE(store(shown));
  }
  EXPECT_EQ(ini("General", "StdUnitChars"), "0");
  EXPECT_FALSE(gbStdUnitChars);
  // The degree sign depends on the same setting and has to be renewed with it; without the special
  // characters it is empty.
  EXPECT_EQ(gsDegreeSign, "");
  EXPECT_EQ(closed_, 0);

  // A fresh load takes in the superscript change just stored, so the refresh asked for next can
  // come only from the tab side.
  shown = load();
  shown.tabs = 0;  // from the bottom to the top
  {
    ScriptedPrompt none;
    EXPECT_TRUE(store(shown));
  }
  EXPECT_EQ(closed_, 1) << "the tabbed forms are closed during the storing";
  EXPECT_EQ(ini("General", "TabOrientation"), "0");
}

TEST_F(PreferencesTest, CancelLeavesEverythingAsItWas) {
  platform::writeProfileString(gsUserINI, "MKELD", "DefaultFile", "/cases/a.KDI");
  readExample(0);
  // The whole file is kept as text, so that any line written in spite of the cancel is noticed,
  // whatever its key.
  const std::string before = fileText(gsUserINI);
  const auto units = giUnitsCurrentBlocks;
  PreferencesShown shown = load();
  {
    // The pick marks a row for conversion. Cancelling must leave that mark unapplied, which the
    // unit table and item 2 of record 101 show.
    ScriptedPrompt one({kYes});
    pick(0, 1);
  }
  shown.fontName = "Other";
  shown.defaultFile = "/elsewhere";
  units_.stdLabels = 0;
  EXPECT_FALSE(store(shown, true));
  EXPECT_EQ(fileText(gsUserINI), before);
  EXPECT_EQ(gsViewerFontName, "Courier New");
  EXPECT_EQ(giUnitsCurrentBlocks, units);
  EXPECT_EQ(text(101, 2, 0), "S");
  EXPECT_TRUE(gbStdUnitChars);
}

TEST_F(PreferencesTest, UnwritableSettingsAreReportedOnceAndHoldUntilTheEnd) {
  for (const bool folderInstead : {false, true}) {
    SCOPED_TRACE(folderInstead ? "NORV.ini is a folder" : "read-only folder");
    if (!folderInstead && ::geteuid() == 0) continue;  // the superuser writes anyway
    testing::TestFolder windows;
    gsUserINI = windows.file("NORV.ini");
    // A folder of that name cannot be opened as a file by anyone, so this pass also runs for the
    // superuser, whom the folder's permissions do not stop.
    if (folderInstead)
      std::filesystem::create_directory(gsUserINI);
    else
      ::chmod(windows.path().c_str(), 0500);
    PreferencesShown shown = load();
    shown.fontName = "Mono";
    {
      ScriptedPrompt one({platform::kIdOk});
      store(shown);
      // Many values fail to be written, but the user gets a single box for the whole storing.
      ASSERT_EQ(one.boxes.size(), 1u);
      EXPECT_NE(one.boxes[0].text.find("NORV.ini"), std::string::npos);
    }
    // The new value holds in memory although it could not be saved, so the program goes on with it
    // until it ends.
    EXPECT_EQ(gsViewerFontName, "Mono");
    ::chmod(windows.path().c_str(), 0700);
  }
}

// A typed line break cannot start a line of the settings file's own.
TEST_F(PreferencesTest, AValueWithALineBreakIsNotWritten) {
  PreferencesShown shown = load();
  // Written as it stands, this name would end its own line, open a second General section and set
  // the tab side there.
  shown.fontName = "Mono\n[General]\nTabOrientation=5";
  shown.tabs = 1;
  {
    ScriptedPrompt one({platform::kIdOk});
    store(shown);
    ASSERT_EQ(one.boxes.size(), 1u);
    EXPECT_EQ(one.boxes[0].text, settingsNotWrittenText());
  }
  // Only the value with the break is held back; the settings beside it are still written.
  EXPECT_EQ(ini("General", "TabOrientation"), "1");
  EXPECT_EQ(fileText(gsUserINI).find("TabOrientation=5"), std::string::npos);
}

// Settings values the load reads, of any size or form, give the settled
// display and a storing that loses nothing.
TEST_F(PreferencesTest, BadSettingsValuesGiveTheSettledDisplay) {
  const std::string huge(100000, '7');
  // Besides a very long number these are bytes that are not valid UTF-8, a whole number beyond 32
  // bits, a negative one, an exponent out of range and a text that some number readers accept.
  const std::string values[] = {huge, "\xff\xfe\x80", "99999999999", "-5", "1e400", "nan"};
  for (const std::string& v : values) {
    SCOPED_TRACE(v.substr(0, 20));
    platform::writeProfileString(gsUserINI, "MKELD", "DefaultFile", v);
    // The casts may cut the number down to 32 or 16 bits, so the globals can hold almost anything.
    // The load has to bring them into range for the display.
    glOutputAfterCalc = static_cast<std::int32_t>(fn_lIntegerValue(v));
    giTabOrientation = static_cast<std::int16_t>(fn_lIntegerValue(v));
    giSuppressWarningMessages = static_cast<std::int16_t>(fn_lIntegerValue(v));
    gsViewerFontSize = v;
    gsDefaultUnits = v;
    PreferencesShown shown = load();
    // The file name is shown as stored apart from its outer blanks, however odd it is.
    EXPECT_EQ(shown.defaultFile, datamodel::trimBlanks(v));
    EXPECT_GE(shown.outputIndex, -1);
    EXPECT_LE(shown.outputIndex, 2);
    EXPECT_TRUE(shown.tabs == 0 || shown.tabs == 1);
    shown.fontSize = v;
    shown.fontName = v;
    ScriptedPrompt none;
    store(shown);
    // The font name is free text and has to come back from the file byte for byte, also at 100000
    // characters.
    EXPECT_EQ(ini("General", "ViewerFontName"), v);
  }
}

}  // namespace
}  // namespace keld::app
