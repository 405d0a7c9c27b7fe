// The X-side user databank window's logic on the program's own databank: the
// load of XSUSER.DAT into the entry table, the preselection, the entry block's
// texts for entries and unit sets, the layout, and OK's writes.

#include "app/xsidedb/xsidedb_logic.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/results/results_texts.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/program_state.h"
#include "app/xsidedb/tests/entry_lines.h"
#include "engine/xsideformat/xside_format.h"
#include "platform/testing/refused_files.h"

namespace keld::app::xsidedb {
namespace xsidedb_logic_test {

namespace fs = std::filesystem;

using testing::entryText;

// Elements 1-4 the options, 5-28 the values 1 to 24.
std::array<float, 29> elements(std::array<float, 4> options, std::map<int, float> values = {}) {
  // Each value defaults to its own number, so value 7 reads back as 7 and a mixed-up index shows
  // at once. An override is keyed by value number, not element number: {19, 0} lands in e[23].
  std::array<float, 29> e{};
  for (int k = 0; k < 4; ++k) e[static_cast<std::size_t>(k + 1)] = options[static_cast<std::size_t>(k)];
  for (int v = 1; v <= 24; ++v) e[static_cast<std::size_t>(v + 4)] = static_cast<float>(v);
  for (const auto& [v, x] : values) e[static_cast<std::size_t>(v + 4)] = x;
  return e;
}

// Each test runs on a started program with a databank file in that program's folder. The entry
// tables are globals, so a test that reads them has to load its own file first.
class XsideDatabankLogic : public app::testing::ShellProgramTest {
 protected:
  // start() has to succeed before the result texts can be built, hence the assertion between them.
  // The separator is fixed to a point because patternText puts gsDecimalSep into the numbers the
  // tests compare.
  void SetUp() override {
    ShellProgramTest::SetUp();
    start();
    ASSERT_FALSE(gbQuitProgram);
    sb_BuildResultsTexts();
    gsDecimalSep = ".";
  }
  // Binary mode keeps the bytes exactly as given, which the bad-file cases need. The temporary
  // stream closes at the end of the statement, so a load on the next line sees the whole file.
  void writeBank(const std::string& text) {
    std::ofstream(program_.file("XSUSER.DAT"), std::ios::binary | std::ios::trunc) << text;
  }
  // The reference is to the live item of the process data: tests set up the case's selection
  // through it and read back what chooseEntry wrote.
  static datamodel::ItemDataType& item(std::int16_t record, std::int16_t it) {
    auto data = fn_objProcessData();
    const std::int16_t i = data->RecordIndex(record, it, &gobjDataSet().syncContext());
    EXPECT_GE(i, 0) << record << "." << it;
    return *data->Item(0, i);
  }
};

// One fixture is reloaded with ever different files, so that leftovers of an earlier load in the
// global tables would be noticed.
TEST_F(XsideDatabankLogic, TheLoadFillsEachRowFromTheFileAndClearsWhatAnEntryDoesNotCarry) {
  writeBank(entryText(1, "E1", elements({1, 1, 1, 1}), 'E') +
            entryText(2, "N2", elements({1, 1, 1, 1}), 'N') +
            entryText(3, "E3", elements({1, 1, 1, 1}), 'E'));
  LoadResult r = loadEntries(gsProgramFolder);
  EXPECT_EQ(r.count, 3);
  EXPECT_TRUE(r.boxes.empty());
  // Kind E carries 24 values and kind N 16. Row 1 therefore holds values 1 to 16 as written and
  // zeros from 17 on, and its count of carried values is 20 elements less the 4 options.
  for (int v = 1; v <= 24; ++v) EXPECT_FLOAT_EQ(gfXsdbEntryValue[0][static_cast<std::size_t>(v)], static_cast<float>(v)) << v;
  for (int v = 1; v <= 16; ++v) EXPECT_FLOAT_EQ(gfXsdbEntryValue[1][static_cast<std::size_t>(v)], static_cast<float>(v)) << v;
  for (int v = 17; v <= 24; ++v) EXPECT_EQ(gfXsdbEntryValue[1][static_cast<std::size_t>(v)], 0.0f) << v;
  EXPECT_EQ(giXsdbEntryValues[1], 16);
  EXPECT_EQ(gsXsdbEntryName[1], "N2        ");
  EXPECT_EQ(giXsdbEntryOption[0][4], 1);
  // The kind N entry shows no tube: empty fields, never an earlier row's.
  EntryBlock b;
  // Field 2 takes value 20 and field 1 value 24. Both lie above the 16 carried, so they must be
  // empty text and not a formatted zero.
  showEntry(b, 1, 1);
  EXPECT_EQ(b.field[2], "");
  EXPECT_EQ(b.field[1], "");

  // The file lost entries: only those now in it.
  writeBank(entryText(1, "ONLY", elements({1, 1, 1, 1}), 'E'));
  // Row 1 held "N2" from the load before. The loader clears the name just behind the last entry,
  // which is what this checks.
  r = loadEntries(gsProgramFolder);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(gsXsdbEntryName[1], "");

  // No file; a folder of that name; 101 entries; an unreadable line.
  fs::remove(program_.file("XSUSER.DAT"));
  // A missing databank is a normal state and gives no box, whereas something of that name which
  // cannot be read, such as the folder below, gives one.
  r = loadEntries(gsProgramFolder);
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(r.boxes.empty());
  fs::create_directory(program_.file("XSUSER.DAT"));
  r = loadEntries(gsProgramFolder);
  EXPECT_EQ(r.count, 0);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_NE(r.boxes[0].find("cannot be read"), std::string::npos) << r.boxes[0];
  fs::remove(program_.file("XSUSER.DAT"));
  std::string many;
  // 150 entries are more than the table's 100 rows: the first 100 are listed and a single box
  // tells of the rest.
  for (int n = 1; n <= 150; ++n) many += entryText(n, "X" + std::to_string(n), elements({1, 1, 1, 1}), 'E');
  writeBank(many);
  r = loadEntries(gsProgramFolder);
  EXPECT_EQ(r.count, 100);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0], kOverflowBox);
  writeBank(entryText(1, "A", elements({1, 1, 1, 1}), 'E') + "bad header\n" + "x\n");
  r = loadEntries(gsProgramFolder);
  EXPECT_EQ(r.count, 1);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_NE(r.boxes[0].find("line 6"), std::string::npos) << r.boxes[0];
}

TEST_F(XsideDatabankLogic, TheCasesIdentityPreselectsItsFirstEntry) {
  writeBank(entryText(1, "FIRST", elements({1, 1, 1, 1}), 'E') +
            entryText(2, "SECOND", elements({1, 1, 1, 1}), 'E') +
            entryText(3, "SECOND", elements({1, 1, 1, 1}), 'E'));
  const LoadResult r = loadEntries(gsProgramFolder);
  ASSERT_EQ(r.count, 3);
  item(250, 4).sStrVal("  SECOND  ");
  EXPECT_EQ(preselectedLine(1, r.count), 1);
  // An identity that is not in the list falls back to the first line, not to "no line".
  item(250, 4).sStrVal("NONE");
  EXPECT_EQ(preselectedLine(1, r.count), 0);
  // Source 4 reads item 4 of record 258 and source 3 reads item 2 of the same record. Giving them
  // different identities shows that each source uses its own offset.
  item(258, 4).sStrVal("FIRST");
  EXPECT_EQ(preselectedLine(4, r.count), 0);
  item(258, 2).sStrVal("SECOND");
  EXPECT_EQ(preselectedLine(3, r.count), 1);
  // With no entries there is no line to select, and -1 says so.
  EXPECT_EQ(preselectedLine(3, 0), -1);
}

// A table of cases, each written to a file, loaded and shown. A case lists just the texts and
// visibilities that matter to it.
TEST_F(XsideDatabankLogic, AnEntryIsShownInTheCasesUnitsWithTheTextsOfItsKind) {
  // Value 19 is the tube shape, 7 the fin type, 13 the studs per crown.
  struct Case {
    const char* name;
    std::array<float, 4> options;
    std::map<int, float> values;
    int u;
    std::map<std::string, std::string> texts;  // "C13", "F12", "U8": the text
    std::map<std::string, bool> shown;          // "C19", "F17"
  };
  // These are the defaults elements() gives values 1 and 4, the mass fluxes of the two points. In
  // British units they become 737.3 and 2949.4 with one decimal.
  const float v1 = 1, v4 = 4;
  char mf1[32], mf4[32];
  std::snprintf(mf1, sizeof mf1, "%.1f", static_cast<double>(v1 * 737.338f));
  std::snprintf(mf4, sizeof mf4, "%.1f", static_cast<double>(v4 * 737.338f));
  // The last case feeds codes outside the tables and unit set 0: names come out empty, the heading
  // keeps its gaps, and the units are those of set 1. In "metric" a heat transfer value of 100
  // reads 86.0.
  const Case kCases[] = {
      {"points in British units", {1, 1, 1, 1}, {{19, 0}, {7, 12}}, 2,
       {{"C13", "Performance: htc and pd per row v. mf as points"}, {"F12", mf1}, {"F13", mf4},
        {"U8", "lb/h ft²"}, {"C14", "Face Mass Flux (1)"}, {"C16", "Heat Trans.Coeff.(1)"},
        {"U9", "Btu/h ft² F"}, {"U10", "in H2O"}},
       {{"C19", true}, {"F17", true}}},
      {"curves", {3, 3, 0, 2}, {}, 1,
       {{"C14", "Coeff.in Nu. curve"}, {"C15", "Coeff.in Eu. curve"}, {"C16", "Exp.in Nu. curve"},
        {"C17", "Exp.in Eu. curve"}, {"C18", "Exp.of Prandtl No."}, {"U8", ""}, {"U9", ""}, {"U10", ""},
        {"C13", "Performance: Nu and Eu v.  as curves"}},
       {{"C19", false}, {"F17", false}}},
      {"all options 0", {0, 0, 0, 0}, {}, 1,
       {{"C13", "Performance:  and  v.  as "}, {"C14", "Coeff.in Nu. curve"}, {"C15", "Coeff.in Eu. curve"},
        {"C16", "Exp.in Nu. curve"}, {"C17", "Exp.in Eu. curve"}},
       {}},
      {"plate fin", {1, 1, 1, 1}, {{19, 0}, {7, 7}}, 1, {{"C9", "Plate Length"}, {"F4", "Tube-in-plate"}},
       {{"C11", false}, {"F10", false}, {"U6", false}, {"C12", false}, {"F11", false}}},
      {"stud fin", {1, 1, 1, 1}, {{19, 0}, {7, 12}}, 1, {{"C9", "Stud Tip Diameter"}},
       {{"C11", true}, {"F10", true}, {"F11", true}}},
      {"no studs", {1, 1, 1, 1}, {{19, 0}, {7, 12}, {13, 0}}, 1, {{"F10", ""}}, {}},
      {"shape 2", {1, 1, 1, 1}, {{19, 2}, {7, 1}}, 1, {{"F0", "Round"}, {"C3", "Tube Outside Diameter"}},
       {{"C11", true}, {"F10", true}}},
      {"oval", {1, 1, 1, 1}, {{19, 1}, {20, 0.0254f}}, 1,
       {{"F0", "Oval"}, {"C3", "Outside Major Axis"}, {"C12", "Fin Minor Axis"}, {"U6", "mm"},
        {"F2", "25.4"}},
       {}},
      {"metric", {1, 1, 1, 1}, {{19, 0}, {20, 0.0254f}, {2, 100}}, 3,
       {{"U0", "mm"}, {"F2", "25.4"}, {"F14", "86.0"}, {"U9", "kcal/h m² C"}}, {}},
      {"mended codes", {7, 7, 7, 7}, {{7, 40}, {24, 99}, {19, 0}, {20, 0.0254f}}, 0,
       {{"F4", ""}, {"F1", ""}, {"C13", "Performance:  and  v.  as "}, {"F2", "25.4"}, {"U0", "mm"}},
       {}},
  };
  for (const Case& c : kCases) {
    // Going through the file means the values have passed the E9.3 form: 0.0254 is written as
    // 0.254E-01 and comes back unchanged to three digits.
    writeBank(entryText(1, "A", elements(c.options, c.values), 'E'));
    ASSERT_EQ(loadEntries(gsProgramFolder).count, 1);
    EntryBlock b;
    showEntry(b, 0, c.u);
    for (const auto& [at, text] : c.texts) {
      // The key "F12" splits into the array letter F and the index 12. A letter other than C or F
      // selects the units.
      const std::size_t k = std::stoul(at.substr(1));
      const std::string& got = at[0] == 'C' ? b.caption[k] : at[0] == 'F' ? b.field[k] : b.unit[k];
      EXPECT_EQ(got, text) << c.name << " " << at;
    }
    for (const auto& [at, on] : c.shown) {
      const std::size_t k = std::stoul(at.substr(1));
      const bool got = at[0] == 'C' ? b.captionShown[k] : at[0] == 'F' ? b.fieldShown[k] : b.unitShown[k];
      EXPECT_EQ(got, on) << c.name << " " << at;
    }
  }
  // The user's decimal comma.
  gsDecimalSep = ",";
  // The same 0.0254 as in the "oval" case, now expected as "25,4": the separator is read when the
  // text is made, not when the entry is loaded.
  writeBank(entryText(1, "A", elements({1, 1, 1, 1}, {{19, 0}, {20, 0.0254f}}), 'E'));
  ASSERT_EQ(loadEntries(gsProgramFolder).count, 1);
  EntryBlock b;
  showEntry(b, 0, 1);
  EXPECT_EQ(b.field[2], "25,4");
}

// No program is started here, since patternText needs nothing but the decimal separator.
TEST(XsideDatabankPatterns, DigitsDecimalsAndHalves) {
  gsDecimalSep = ".";
  struct Case {
    float v;
    const char* pattern;
    const char* text;
  };
  // Halves go away from zero, so 2.5 gives 3 and -1.25 gives -1.3. A zero vanishes under a pattern
  // of "#" alone, but a pattern with a "0" still prints it, as 0.04 does with "0.0".
  const Case kCases[] = {
      {25.4f, "##0.0", "25.4"},  {0.0254f, "#0.000", "0.025"}, {0, "###", ""},
      {2.5f, "###", "3"},        {0.04f, "##0.0", "0.0"},      {1234.56f, "###0", "1235"},
      {-1.25f, "##0.0", "-1.3"}, {0.5f, "###0", "1"},           {12, "###", "12"},
  };
  for (const Case& c : kCases) EXPECT_EQ(patternText(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
}

// A reporter that keeps what it is given, its sizes rounded to whole pixels
// when asked (as a window system adjusts sizes to the screen).
class Reporter : public LayoutReporter {
 public:
  // A pixel size of 0 turns the rounding off, so the element reports exactly what it was given.
  explicit Reporter(float twipsPerPixel = 0) : tpp_(twipsPerPixel) {}
  void setHeight(Array a, int i, float v) override { g(a, i)[3] = snap(v); }
  void setWidth(Array a, int i, float v) override { g(a, i)[2] = snap(v); }
  // Positions are kept as given; just heights and widths are rounded.
  void setTop(Array a, int i, float v) override { g(a, i)[1] = v; }
  void setLeft(Array a, int i, float v) override { g(a, i)[0] = v; }
  float height(Array a, int i) const override { return at(a, i)[3]; }
  float width(Array a, int i) const override { return at(a, i)[2]; }
  float top(Array a, int i) const override { return at(a, i)[1]; }
  float left(Array a, int i) const override { return at(a, i)[0]; }
  void setCaption(int i, const std::string& text, bool) override { text_[i] = text; }
  void setRightAligned(int, bool) override {}
  // Calls are counted per array and index, so the map's size is the number of different elements
  // shown.
  void setShown(Array a, int i) override { ++shown_[{static_cast<int>(a), i}]; }
  std::map<int, std::string> text_;
  std::map<std::pair<int, int>, int> shown_;

 private:
  // At 15 twips a height of 200 is 13.33 pixels, rounded to 13, and reads back as 195.
  float snap(float v) const { return tpp_ > 0 ? std::round(v / tpp_) * tpp_ : v; }
  std::array<float, 4>& g(Array a, int i) { return geometry_[{static_cast<int>(a), i}]; }
  // at() throws for an element that has not been given any size or position, so a layout that
  // reads an element too early fails the test instead of working with zeros.
  std::array<float, 4> at(Array a, int i) const { return geometry_.at({static_cast<int>(a), i}); }
  float tpp_;
  std::map<std::pair<int, int>, std::array<float, 4>> geometry_;
};

// The same layout is run with exact sizes, with rounded sizes and with the list moved.
TEST(XsideDatabankLayout, TheBlockFollowsTheListAndWhatTheElementsReport) {
  Reporter r;
  setLabels(r, 100, 900, 1700);
  using A = Array;
  // 100 + 1700 + 100 gives 1900 for the captions, and another 1700 + 100 gives 3700 for the
  // fields. The unit stands after a number field of 700, at 4500. The second column begins 500
  // behind field 0, which is 1000 wide: 5200.
  EXPECT_EQ(r.left(A::Caption, 0), 1900);
  EXPECT_EQ(r.left(A::Field, 0), 3700);
  EXPECT_EQ(r.left(A::Unit, 0), 4500);
  EXPECT_EQ(r.left(A::Caption, 2), 5200);
  EXPECT_EQ(r.left(A::Field, 1), 7000);
  EXPECT_EQ(r.left(A::Unit, 1), 7800);
  EXPECT_EQ(r.left(A::Unit, 8), 7900);
  const float rows[] = {900, 1200, 1500, 1800, 2100, 2400, 2700};
  // Captions 0, 1, 3, 5, 7, 9 and 11 head the rows of the left column, which is what 2k - 1 picks.
  // Each row is 200 high with a gap of 100.
  for (int k = 0; k <= 6; ++k) EXPECT_EQ(r.top(A::Caption, k == 0 ? 0 : 2 * k - 1), rows[k]) << k;
  // The performance heading has a gap of 200 above it, so it is at 2700 + 200 + 200 and not at
  // 3000.
  EXPECT_EQ(r.top(A::Caption, 13), 3100);
  EXPECT_EQ(r.top(A::Caption, 14), 3400);
  EXPECT_EQ(r.top(A::Caption, 16), 3700);
  EXPECT_EQ(r.top(A::Caption, 18), 4000);
  EXPECT_EQ(r.left(A::Unit, 8) + r.width(A::Unit, 8), 8900);
  EXPECT_EQ(r.top(A::Caption, 18) + r.height(A::Caption, 18), 4200);
  EXPECT_EQ(r.text_[13], "Performance:");
  // 20 captions, 18 fields and 11 units make 49.
  EXPECT_EQ(r.shown_.size(), 49u);

  // Whole pixels at 15 twips: 200 twips report 195, every pitch is that + 100.
  Reporter p(15);
  setLabels(p, 100, 900, 1700);
  const float H = p.height(A::Caption, 0);
  // From here the expected places are built from the reported sizes. A layout that used the
  // requested 200 would drift by 5 twips per row.
  EXPECT_EQ(H, 195);
  for (int k = 3; k <= 11; k += 2) EXPECT_EQ(p.top(A::Caption, k) - p.top(A::Caption, k - 2), H + 100) << k;
  EXPECT_EQ(p.top(A::Caption, 13) - p.top(A::Caption, 11), H + 200);
  EXPECT_EQ(p.left(A::Field, 0), p.left(A::Caption, 1) + p.width(A::Caption, 0) + 100);
  EXPECT_EQ(p.left(A::Unit, 0), p.left(A::Field, 0) + p.width(A::Field, 2) + 100);
  EXPECT_EQ(p.left(A::Unit, 8), p.left(A::Field, 13) + p.width(A::Field, 12) + 100);

  // Moving the list moves the whole block by as much.
  Reporter m;
  setLabels(m, 400, 1000, 1700);
  // The list moved 300 right and 100 down, and the far corner elements must move by just that,
  // which shows no position is fixed on its own.
  EXPECT_EQ(m.left(A::Unit, 10) - r.left(A::Unit, 10), 300);
  EXPECT_EQ(m.top(A::Field, 17) - r.top(A::Field, 17), 100);
}

TEST_F(XsideDatabankLogic, OkWritesTheChoiceAndClearsTheSourcesDataRecords) {
  // Codes within their items' ranges: fin type, materials, studs, shape.
  const std::map<int, float> codes{{7, 1}, {12, 2}, {13, 0}, {19, 0}, {24, 2}};
  // Entry 4 begins with blanks and entry 5 has 12 as its second option. Both load and are listed,
  // but OK has to refuse them.
  std::string text;
  for (int n = 1; n <= 4; ++n)
    text += entryText(n, n == 4 ? "  FOURTH" : "E" + std::to_string(n), elements({1, 1, 1, 1}, codes), 'E');
  text += entryText(5, "BAD", elements({1, 12, 1, 1}, codes), 'E');
  writeBank(text);
  const LoadResult r = loadEntries(gsProgramFolder);
  ASSERT_EQ(r.count, 5);
  // Every item of 254 to 262 given a value first.
  for (std::int16_t rec = 254; rec <= 262; ++rec)
    for (std::int16_t it = 1; it <= 6; ++it) {
      // With 7.5 everywhere, an item that was cleared can be told from one that was left alone.
      // Item numbers a record does not have are skipped.
      auto data = fn_objProcessData();
      const std::int16_t i = data->RecordIndex(rec, it, &gobjDataSet().syncContext());
      if (i < 0) continue;
      data->Item(0, i)->fFloatVal(7.5f);
      data->Item(0, i)->sStrVal("7.5");
    }
  // Reset so that the check further down can be satisfied only by the OK itself.
  gbInputChanged = false;
  ASSERT_EQ(gXsdbEntries.size(), 5u);
  ChooseResult c = chooseEntry(2, 2, r.count);
  EXPECT_TRUE(c.written) << c.box;
  EXPECT_EQ(item(250, 6).iIntVal(), 2);
  EXPECT_EQ(app::testing::trimmed(item(250, 6).sStrVal()), "E3");
  // Source 2 owns records 255 and 257. All of 255 is cleared but only items 1 to 5 of 257, so its
  // item 6 keeps 7.5, as do records 254 and 256 of source 1.
  for (std::int16_t it = 1; it <= 6; ++it) EXPECT_EQ(app::testing::trimmed(item(255, it).sStrVal()), "") << it;
  for (std::int16_t it = 1; it <= 5; ++it) EXPECT_EQ(item(257, it).fFloatVal(), 0.0f) << it;
  EXPECT_EQ(app::testing::trimmed(item(257, 6).sStrVal()), "7.5");
  EXPECT_EQ(app::testing::trimmed(item(254, 1).sStrVal()), "7.5");
  EXPECT_EQ(app::testing::trimmed(item(256, 1).sStrVal()), "7.5");
  EXPECT_TRUE(gbInputChanged);
  // A second OK for another entry leaves the second.
  EXPECT_TRUE(chooseEntry(2, 0, r.count).written);
  EXPECT_EQ(app::testing::trimmed(item(250, 6).sStrVal()), "E1");
  // The mended cases write nothing.
  const std::string before = item(250, 4).sStrVal();
  // Sources outside 1 to 4 are refused here, although the preselection reads them as source 4.
  for (const std::int16_t source : {0, 5}) EXPECT_FALSE(chooseEntry(source, 1, r.count).written) << source;
  ChooseResult blank = chooseEntry(1, 3, r.count);
  EXPECT_FALSE(blank.written);
  EXPECT_NE(blank.box.find("begins with a blank"), std::string::npos) << blank.box;
  // The second option is element 2, and the box must name that number.
  ChooseResult bad = chooseEntry(1, 4, r.count);
  EXPECT_FALSE(bad.written);
  EXPECT_NE(bad.box.find("element 2"), std::string::npos) << bad.box;
  EXPECT_FALSE(chooseEntry(1, -1, r.count).written);
  // The refused calls with source 1 would have written to this item, so its unchanged text shows
  // that checking comes before writing.
  EXPECT_EQ(item(250, 4).sStrVal(), before);
}

// Bad files, one table: each gives a clear box or the settled display, and
// the entry table is never written beyond its rows.
TEST_F(XsideDatabankLogic, BadFilesGiveABoxOrTheSettledDisplayAndStayInsideTheTable) {
  // The 256 bytes include the line feed, so they break into several lines; the first of them
  // already fails.
  std::string every;
  for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
  const std::string good = entryText(1, "GOOD", elements({1, 1, 1, 1}), 'E');
  struct Case {
    const char* name;
    std::string bytes;
    int count;
    const char* box;  // a part of the one box shown, or "" for none
  };
  std::string hundredFifty;
  for (int n = 1; n <= 150; ++n) hundredFifty += entryText(n, "X" + std::to_string(n), elements({1, 1, 1, 1}), 'E');
  std::string bigValue = good;
  bigValue.replace(bigValue.find('\n') + 1, 9, "0.100E+40");
  std::string hugeExponent = good;
  // Ten characters replace ten, so the text runs one character into the next field but the line
  // keeps its length.
  hugeExponent.replace(hugeExponent.find('\n') + 1, 10, "1.0E+99999");
  std::string bigOption = good;
  // The number and the identity take 10 columns each, so the first option field begins at column
  // 20, counted from 0, and is 9 wide.
  bigOption.replace(20, 9, "    9.9E9");
  const Case kCases[] = {
      {"150 entries", hundredFifty, 100, "more than 100 entries"},
      {"a header of 100 000 characters", std::string(100000, '7') + "\n" + good, 0, "line 1"},
      {"1 MB of one line", std::string(1 << 20, 'A'), 0, "line 1"},
      {"bytes of every value", every + "\n" + every, 0, "line 1"},
      {"NULs", std::string(64, '\0') + "\n" + good, 0, "line 1"},
      {"a value of 1E40", bigValue, 0, "line 2"},
      {"an exponent of 99999", hugeExponent, 0, "line 2"},
      {"an option of 9.9E9", bigOption, 1, ""},
  };
  for (const Case& c : kCases) {
    writeBank(c.bytes);
    const LoadResult r = loadEntries(gsProgramFolder);
    EXPECT_EQ(r.count, c.count) << c.name;
    if (*c.box) {
      ASSERT_EQ(r.boxes.size(), 1u) << c.name;
      EXPECT_NE(r.boxes[0].find(c.box), std::string::npos) << c.name << ": " << r.boxes[0];
    } else {
      EXPECT_TRUE(r.boxes.empty()) << c.name;
    }
    // Each listed entry is also shown in every unit set, and in set 0, which falls back to 1, to
    // prove that odd contents do not break the display.
    EntryBlock b;
    for (int n = 0; n < r.count; ++n)
      for (int u = 0; u <= 3; ++u) showEntry(b, n, u);
  }
  // The option of 9.9E9 is kept at the end of the 16-bit range, listed and
  // shown, and refused by OK as the engine refuses it.
  writeBank(bigOption);
  ASSERT_EQ(loadEntries(gsProgramFolder).count, 1);
  // The loader limits the code to the 16-bit range, but the entry itself keeps 9.9E9, and OK
  // judges the entry.
  EXPECT_EQ(giXsdbEntryOption[0][1], 32767);
  const ChooseResult ok = chooseEntry(1, 0, 1);
  EXPECT_FALSE(ok.written);
  EXPECT_NE(ok.box.find("element 1"), std::string::npos) << ok.box;
  // A file that cannot be read (not for a user who reads every file).
  writeBank(good);
  ::chmod(program_.file("XSUSER.DAT").c_str(), 0);
  // A user such as root can read the file in spite of mode 0. The check would mean nothing there,
  // so it is logged and passed over.
  if (std::ifstream(program_.file("XSUSER.DAT")).good()) {
    GTEST_LOG_(INFO) << "the file stays readable to this user";
  } else {
    const LoadResult r = loadEntries(gsProgramFolder);
    EXPECT_EQ(r.count, 0);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_NE(r.boxes[0].find("cannot be read"), std::string::npos) << r.boxes[0];
  }
  ::chmod(program_.file("XSUSER.DAT").c_str(), 0644);
}

// A databank that is no bounded regular file is refused at once, never
// waited on or read without end: one box names the file and the reason, and
// no entry is listed.
TEST_F(XsideDatabankLogic, AFileThatIsNoBoundedRegularFileGivesOneBoxWithItsReason) {
  using platform::test::RefusedKind;
  const std::pair<RefusedKind, const char*> reasons[] = {
      {RefusedKind::Fifo, " is not a regular file (it is a FIFO)"},
      {RefusedKind::LinkToZero, " is not a regular file (it is a device)"},
      {RefusedKind::Folder, " is not a regular file (it is a folder)"},
      {RefusedKind::Oversized, " is too large (over 1048576 bytes)"}};
  // Opening a FIFO for reading normally waits for a writer, and a device like /dev/zero has no
  // end, so a loader that simply read the path would hang here.
  platform::test::Watchdog watchdog;
  const std::string path = program_.file("XSUSER.DAT");
  for (const auto& [kind, reason] : reasons) {
    SCOPED_TRACE(reason);
    ASSERT_TRUE(platform::test::makeRefusedFile(kind, path, xsideformat::kMaxDatabankBytes));
    const LoadResult r = loadEntries(gsProgramFolder);
    EXPECT_EQ(r.count, 0);
    ASSERT_EQ(r.boxes.size(), 1u);
    // The whole text is compared, path included, so the wording of the box is fixed by this test.
    EXPECT_EQ(r.boxes[0],
              "XSUSER.DAT cannot be read (" + path + reason + "); no entries are listed.");
  }
}

}  // namespace xsidedb_logic_test
}  // namespace keld::app::xsidedb
