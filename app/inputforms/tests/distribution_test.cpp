// The inlet distribution's grids as runs of records 603 and 604 of the
// program's databank: the runs, normalisation, line counts and texts of a
// store, the checks that refuse one without touching the records, and the
// load with the counts and codes of a hostile deck bounded.
#include "app/inputforms/distribution.h"
#include "app/inputforms/grid_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/shell/special_code.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"

namespace keld::app::tabforms {
namespace {

// A grid from rows given top row first, as the form shows them.
DistributionGrid gridOf(std::vector<std::vector<std::string>> topFirst) {
  // The first list row is the top of the form and takes the highest along number, so the last list
  // row becomes row 1; cells count from 1 both ways. The width comes from the first list row, so
  // the others must be at least as long. An empty list gives a 0 by 0 grid.
  const int A = static_cast<int>(topFirst.size());
  const int C = A ? static_cast<int>(topFirst[0].size()) : 0;
  DistributionGrid g(A, C);
  for (int r = 0; r < A; ++r)
    for (int c = 0; c < C; ++c) g.at(A - r, c + 1) = topFirst[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  return g;
}

DistributionGrid filled(int A, int C, const std::string& text) {
  DistributionGrid g(A, C);
  for (int a = 1; a <= A; ++a)
    for (int c = 1; c <= C; ++c) g.at(a, c) = text;
  return g;
}

TEST(DistributionTexts, NumberTextsAndGridTexts) {
  // A blank stands where a minus sign could, and a zero before the point is dropped.
  // 100.00000000000001 is one step of a double above 100 and must still read as 100.
  const std::pair<double, const char*> numbers[] = {
      {12, " 12"}, {0.6, " .6"}, {-3.5, "-3.5"}, {-0.25, "-.25"}, {100.00000000000001, " 100"}, {0, " 0"}};
  for (const auto& [value, text] : numbers) EXPECT_EQ(distributionNumberText(value), text) << value;
  EXPECT_EQ(fluxRecordText(0.6f, "."), ".600");
  EXPECT_EQ(fluxRecordText(1.2f, "."), "1.200");
  EXPECT_EQ(fluxRecordText(0.85f, ","), ",850");
  EXPECT_EQ(fluxRecordText(12.0f, "."), "12.000");
  EXPECT_EQ(runCodeText(23), " 23");
  EXPECT_EQ(temperatureRecordText(35.5f, "."), " 35.5");
  EXPECT_EQ(temperatureRecordText(35.5f, ","), " 35,5");
  // A record value is a multiple of the grid's mean, and the grid shows it as a share of 100: 0.95
  // * 100 / (2 * 3) = 15.83. Trailing zeros are dropped, so 1.05 gives 17.5.
  EXPECT_EQ(fluxGridText(0.95f, 2, 3), "15.83");
  EXPECT_EQ(fluxGridText(1.05f, 2, 3), "17.5");
  EXPECT_EQ(fluxGridText(1.0f, 2, 3), "16.67");
  EXPECT_EQ(fluxGridText(0.48f, 2, 1), "24");
  EXPECT_EQ(fluxGridText(0.0125f, 1, 5), ".25");
  EXPECT_EQ(temperatureGridText(31.5f), "31.5");
  EXPECT_EQ(temperatureGridText(30.0f), "30");
  EXPECT_EQ(distributionValue("12abc"), 12);
  EXPECT_EQ(distributionValue("*"), 0);
  EXPECT_EQ(distributionValue(""), 0);
}

TEST(DistributionRuns, RunsAlongTheWalkFromTheBottomLeft) {
  // The 2 x 3 grid: 10, 10, 20 below, 20, 20, 20 above.
  const DistributionGrid g = gridOf({{"20", "20", "20"}, {"10", "10", "20"}});
  // A run ends where the value changes, not at the end of a row, and its code is 10 * along +
  // across of its last element. The two 10s end at row 1, element 2 (12); the 20s run on through
  // the row above to row 2, element 3 (23).
  const std::vector<DistributionRun> runs = gridRuns(g);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].code, 12);
  EXPECT_EQ(runs[0].value, 10);
  EXPECT_EQ(runs[1].code, 23);
  EXPECT_EQ(runs[1].value, 20);
  // Runs spread back fill the same cells.
  DistributionGrid back(2, 3);
  // The number text starts with a blank, which the callback trims, because the cells are compared
  // as exact text.
  spreadRuns(runs, back, [](float v) { return app::testing::trimmed(distributionNumberText(v)); });
  EXPECT_EQ(back.cells(), g.cells());
  EXPECT_EQ(gridFill(g), GridFill::Full);
  EXPECT_EQ(gridFill(DistributionGrid(2, 3)), GridFill::Empty);
  EXPECT_EQ(gridFill(gridOf({{"1", "1"}, {"", "1"}})), GridFill::Mixed);
}

TEST(ElementCountsBounds, CountsBeyondTheGridsBound) {
  struct Case {
    int along, across, gridAlong, gridAcross;
    std::size_t messages;
    bool bothZero;
  };
  // The bounds are 12 along and 6 across. A count below 1 becomes 1 without a message, a count
  // above its bound is cut to it and adds one message, and bothZero is set only when both counts
  // are 0.
  const Case cases[] = {{0, 0, 1, 1, 0, true},  {3, 4, 3, 4, 0, false}, {0, 4, 1, 4, 0, false},
                        {30, 12, 12, 6, 2, false}, {2, 12, 2, 6, 1, false}, {-4, 2, 1, 2, 0, false}};
  for (const Case& c : cases) {
    const ElementCounts n = boundedElementCounts(c.along, c.across, 12, 6);
    EXPECT_EQ(n.along, c.gridAlong) << c.along << " x " << c.across;
    EXPECT_EQ(n.across, c.gridAcross) << c.along << " x " << c.across;
    EXPECT_EQ(n.messages.size(), c.messages) << c.along << " x " << c.across;
    EXPECT_EQ(n.bothZero, c.bothZero);
  }
  EXPECT_NE(boundedElementCounts(2, 12, 12, 6).messages[0].find("across the bundle (12)"),
            std::string::npos);
  // With 12 across, element 12 of row 1 would have the code 10 + 12 = 22, which is also element 2
  // of row 2; so 9 is the limit even when the caller allows 40.
  EXPECT_EQ(boundedElementCounts(1, 12, 12, 40).across, 9) << "the code holds one digit across";
}

// Starts the program on its databank and finds where records 603 and 604 begin, so that the tests
// can compare fields, counts and flags before and after a store. The helpers address the running
// program's own tables, so what they write is what a load reads.
class DistributionRecords : public app::testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    start(KELD_PROGRAM_BANK, KELD_PROGRAM_PPP);
    for (int p = 0; p <= fn_i600DataMax(); ++p) {
      const auto rec = fn_obj600Data()->Item(0, static_cast<std::int16_t>(p))->iInpRecNum();
      // Only the first match is kept, because field() counts a record's six fields on from it.
      if (rec == 603 && f603 < 0) f603 = p;
      if (rec == 604 && f604 < 0) f604 = p;
    }
    ASSERT_GE(f603, 0);
    ASSERT_GE(f604, 0);
  }
  datamodel::ItemDataType& field(int first, int line, int k) {
    return *fn_obj600Data()->Item(static_cast<std::int16_t>(line), static_cast<std::int16_t>(first + k));
  }
  // A field's text without the blanks that fill it to its length.
  std::string text(int first, int line, int k) {
    // A text of blanks only gives npos, and npos + 1 is 0, so the whole text is erased.
    std::string t = field(first, line, k).sStrVal();
    return t.erase(t.find_last_not_of(' ') + 1);
  }
  // Writes runs into a record as a deck read would, and sets the count.
  void putRuns(int first, const std::vector<std::pair<int, float>>& runs, std::int16_t& count) {
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const int line = static_cast<int>(r / 3), pair = static_cast<int>(r % 3);
      field(first, line, 2 * pair).iIntVal(static_cast<std::int16_t>(runs[r].first));
      field(first, line, 2 * pair + 1).fFloatVal(runs[r].second);
    }
    count = static_cast<std::int16_t>((runs.size() + 2) / 3);
    gbHas600Records = true;
  }
  // Every field of both records, line by line, as text.
  std::map<std::string, std::string> snapshot() {
    // Numbers and texts are both kept, as a store writes both, and the counts and flags are
    // included so that a change to them alone also shows.
    std::map<std::string, std::string> s;
    for (int first : {f603, f604})
      for (int line = 0; line < kDistributionLines; ++line)
        for (int k = 0; k < 6; ++k) {
          auto& v = field(first, line, k);
          s[std::to_string(first) + ":" + std::to_string(line) + ":" + std::to_string(k)] =
              std::to_string(v.iIntVal()) + "|" + std::to_string(v.fFloatVal()) + "|" + v.sStrVal();
        }
    s["counts"] = std::to_string(giNumberOf603Records) + "," + std::to_string(giNumberOf604Records);
    s["flags"] = std::to_string(gbHas600Records) + std::to_string(gbCaseModified) +
                 std::to_string(gbInputChanged);
    return s;
  }
  // The entries where two snapshots differ, for the failure message.
  static std::string differences(const std::map<std::string, std::string>& a,
                                 const std::map<std::string, std::string>& b) {
    std::string out;
    for (const auto& [key, value] : a)
      if (b.count(key) && b.at(key) != value) out += key + ": " + value + " / " + b.at(key) + "\n";
    return out;
  }
  int f603 = -1, f604 = -1;
};

TEST_F(DistributionRecords, TheTwoByThreeGridStoresTwoNormalisedRuns) {
  const DistributionGrid flux = gridOf({{"20", "20", "20"}, {"10", "10", "20"}});
  for (const char* sep : {".", ","}) {
    gsDecimalSep = sep;
    gbHas600Records = gbCaseModified = gbInputChanged = false;
    // The six values add up to 100 with a mean of 16.667, so 10 is stored as 0.6 and 20 as 1.2.
    ASSERT_TRUE(storeDistribution(flux, DistributionGrid(2, 3)).stored);
    EXPECT_EQ(giNumberOf603Records, 1);
    EXPECT_EQ(giNumberOf604Records, 0) << "an empty temperature grid writes no line";
    EXPECT_TRUE(gbHas600Records && gbCaseModified && gbInputChanged);
    EXPECT_EQ(field(f603, 0, 0).iIntVal(), 12);
    EXPECT_EQ(text(f603, 0, 0), " 12");
    EXPECT_FLOAT_EQ(field(f603, 0, 1).fFloatVal(), 0.6f);
    EXPECT_EQ(text(f603, 0, 1), std::string(sep) + "600");
    EXPECT_EQ(field(f603, 0, 2).iIntVal(), 23);
    EXPECT_EQ(text(f603, 0, 2), " 23");
    EXPECT_FLOAT_EQ(field(f603, 0, 3).fFloatVal(), 1.2f);
    EXPECT_EQ(text(f603, 0, 3), std::string("1") + sep + "200");
    // Code 0 ends the runs on a load; a pair left over from an earlier store would be read as a
    // further run.
    EXPECT_EQ(field(f603, 0, 4).iIntVal(), 0) << "the third pair is cleared";
    EXPECT_EQ(text(f603, 0, 4), "");
    EXPECT_EQ(text(f603, 0, 5), "");
  }
  gsDecimalSep = ".";
  // Loaded back: the same cells and the total 100.
  const DistributionLoad load = loadDistribution(2, 3);
  // The load returns shares of 100, so the cells match the typed ones only because these already
  // added up to 100.
  EXPECT_EQ(load.flux.cells(), flux.cells());
  EXPECT_EQ(load.total, " 100");
  // Halved values give the same record.
  ASSERT_TRUE(storeDistribution(flux, DistributionGrid(2, 3)).stored);
  const auto before = snapshot();
  // Half the values halve the mean as well: 5 / 8.333 is again 0.6.
  ASSERT_TRUE(storeDistribution(gridOf({{"10", "10", "10"}, {"5", "5", "10"}}), DistributionGrid(2, 3)).stored);
  EXPECT_TRUE(snapshot() == before) << differences(snapshot(), before);
}

TEST_F(DistributionRecords, RunCountsLineCountsAndTemperatures) {
  struct Case {
    std::vector<std::vector<std::string>> grid;
    std::size_t runs;
    std::int16_t lines;
  };
  // Three runs fit on a line, so 4 and 6 runs both take two lines and 8 take three.
  const Case cases[] = {
      {{{"7", "7", "7"}, {"7", "7", "7"}}, 1, 1},
      {{{"1", "2"}, {"3", "4"}}, 4, 2},
      {{{"1", "2", "3"}, {"4", "5", "6"}}, 6, 2},
      {{{"1", "2", "3", "4"}, {"5", "6", "7", "8"}}, 8, 3},
  };
  for (const Case& c : cases) {
    const DistributionGrid g = gridOf(c.grid);
    ASSERT_EQ(gridRuns(g).size(), c.runs);
    ASSERT_TRUE(storeDistribution(g, DistributionGrid(g.along(), g.across())).stored);
    EXPECT_EQ(giNumberOf603Records, c.lines) << c.runs << " runs";
    // The written runs decode, element by element, to the normalised values.
    DistributionLoad load = loadDistribution(g.along(), g.across());
    // The load gives each cell's share of 100, not the typed value: in the second grid, 4 of a sum
    // of 10 returns as 40. The tolerance is half a unit of the second decimal, to which the grid
    // text is rounded.
    double sum = 0;
    for (const auto& cell : g.cells()) sum += distributionValue(cell);
    for (int a = 1; a <= g.along(); ++a)
      for (int cc = 1; cc <= g.across(); ++cc)
        EXPECT_NEAR(distributionValue(load.flux.at(a, cc)), distributionValue(g.at(a, cc)) * 100 / sum, 0.005);
  }
  // The uniform grid: one run of the last element's code, 1.000.
  storeDistribution(filled(2, 3, "7"), DistributionGrid(2, 3));
  // Equal cells lie at the mean, whatever their value, so 7 gives 1.000.
  EXPECT_EQ(field(f603, 0, 0).iIntVal(), 23);
  EXPECT_EQ(text(f603, 0, 1), "1.000");
  // 35.5 everywhere in the temperature grid.
  ASSERT_TRUE(storeDistribution(filled(2, 3, "10"), filled(2, 3, "35.5")).stored);
  EXPECT_EQ(giNumberOf604Records, 1);
  EXPECT_EQ(text(f604, 0, 0), " 23");
  // Temperatures are stored as typed, without the division by the mean.
  EXPECT_EQ(field(f604, 0, 1).fFloatVal(), 35.5f);
  EXPECT_EQ(text(f604, 0, 1), " 35.5");
  EXPECT_EQ(loadDistribution(2, 3).temperature.cells(), filled(2, 3, "35.5").cells());
  // An empty temperature grid clears record 604; the flags are still set.
  gbHas600Records = gbCaseModified = gbInputChanged = false;
  ASSERT_TRUE(storeDistribution(filled(2, 3, "10"), DistributionGrid(2, 3)).stored);
  EXPECT_EQ(giNumberOf604Records, 0);
  EXPECT_EQ(field(f604, 0, 0).iIntVal(), 0);
  EXPECT_EQ(text(f604, 0, 1), "");
  EXPECT_TRUE(gbHas600Records && gbCaseModified && gbInputChanged);
}

TEST_F(DistributionRecords, ARefusedStoreLeavesBothRecordsAsTheyWere) {
  putRuns(f603, {{11, 0.95f}, {12, 1.05f}, {13, 1.0f}, {21, 0.95f}, {22, 1.05f}, {23, 1.0f}},
          giNumberOf603Records);
  putRuns(f604, {{11, 31.5f}, {13, 30.0f}, {21, 31.5f}, {23, 30.0f}}, giNumberOf604Records);
  // putRuns has set gbHas600Records; the other two flags are cleared so that a refused store that
  // sets them changes the snapshot.
  gbCaseModified = gbInputChanged = false;
  DistributionGrid many(9, 9);
  // 10 * a + c differs from cell to cell, so no neighbours merge and the grid has 81 runs.
  for (int a = 1; a <= 9; ++a)
    for (int c = 1; c <= 9; ++c) many.at(a, c) = std::to_string(10 * a + c);
  struct Case {
    const char* what;
    DistributionGrid flux, temperature;
    std::int16_t message;
    std::string text;
  };
  // A bad fill is reported by a message number with an empty text, the other refusals by a text
  // with message 0. gridOf takes the top row first, so the empty text in the second list is the
  // first cell of the walk. Stars are not empty cells: they pass the fill test and fail at the
  // sum. In the last case the fluxes are good, so both grids must be checked before record 603 is
  // written.
  const Case cases[] = {
      {"first cell empty", gridOf({{"1", "1", "1"}, {"", "1", "1"}}), filled(2, 3, "30"), 40, ""},
      {"bottom row empty", gridOf({{"1", "1", "1"}, {"", "", ""}}), filled(2, 3, "30"), 40, ""},
      {"temperatures mixed", filled(2, 3, "5"), gridOf({{"30", "", "30"}, {"30", "30", "30"}}), 41, ""},
      {"fluxes all 0", filled(2, 3, "0"), filled(2, 3, "30"), 0, kFluxSumNotPositive},
      {"fluxes of stars", filled(2, 3, "*"), filled(2, 3, "30"), 0, kFluxSumNotPositive},
      {"81 different fluxes", many, DistributionGrid(9, 9), 0, kTooManyRuns},
      {"81 different temperatures", filled(9, 9, "1"), many, 0, kTooManyRuns},
  };
  const auto before = snapshot();
  for (const Case& c : cases) {
    const DistributionStore s = storeDistribution(c.flux, c.temperature);
    EXPECT_FALSE(s.stored) << c.what;
    EXPECT_EQ(s.message, c.message) << c.what;
    EXPECT_EQ(s.text, c.text) << c.what;
    EXPECT_TRUE(snapshot() == before) << c.what << "\n" << differences(snapshot(), before);
  }
}

TEST_F(DistributionRecords, TheExampleLoadsAndHostileRunsStayInTheGrid) {
  putRuns(f603, {{11, 0.95f}, {12, 1.05f}, {13, 1.0f}, {21, 0.95f}, {22, 1.05f}, {23, 1.0f}},
          giNumberOf603Records);
  putRuns(f604, {{11, 31.5f}, {13, 30.0f}, {21, 31.5f}, {23, 30.0f}}, giNumberOf604Records);
  DistributionLoad load = loadDistribution(2, 3);
  EXPECT_EQ(load.flux.cells(), gridOf({{"15.83", "17.5", "16.67"}, {"15.83", "17.5", "16.67"}}).cells());
  EXPECT_EQ(load.total, " 100");
  // Code 13 after 11 covers elements 2 and 3, so 30 appears twice in each temperature row.
  EXPECT_EQ(load.temperature.cells(), gridOf({{"31.5", "30", "30"}, {"31.5", "30", "30"}}).cells());
  // Without the flag nothing loads.
  gbHas600Records = false;
  // The records still hold their runs; the flag alone keeps them from being read.
  load = loadDistribution(2, 3);
  EXPECT_EQ(load.flux.cells(), DistributionGrid(2, 3).cells());
  EXPECT_EQ(load.total, "");

  // Hostile codes and counts: the runs visit the grid's elements only.
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> runs;
    std::int16_t count;
    std::vector<std::vector<std::string>> grid;  // top row first, as percentages of 2 x 3
  };
  const std::string e;  // an element no run reached
  // On six elements a value of 3 shows as 50 and 6 as 100. Code 0 stops the reading, so the run to
  // 23 is not reached; a negative code is passed over, and the next run still starts at the first
  // element. Codes 32767, 99 and 31 lie beyond the last element and fill what is left, after which
  // the run to 33 finds no element.
  const Case cases[] = {
      {"code 0 ends the runs", {{12, 3}, {0, 6}, {23, 6}}, 1, {{e, e, e}, {"50", "50", e}}},
      {"a negative code names nothing", {{-5, 6}, {13, 3}}, 1, {{e, e, e}, {"50", "50", "50"}}},
      {"32767 runs to the end of the grid", {{11, 3}, {32767, 6}}, 1,
       {{"100", "100", "100"}, {"50", "100", "100"}}},
      {"99: across beyond the grid", {{99, 3}}, 1, {{"50", "50", "50"}, {"50", "50", "50"}}},
      {"along beyond the grid, then later runs", {{12, 3}, {31, 6}, {33, 1.5f}}, 1,
       {{"100", "100", "100"}, {"50", "50", "100"}}},
      {"a line count of 40 reads the 27 lines there are", {{23, 6}}, 40,
       {{"100", "100", "100"}, {"100", "100", "100"}}},
  };
  for (const Case& c : cases) {
    // putRuns leaves the other fields alone, so the runs of the case before have to be cleared
    // first.
    for (int line = 0; line < kDistributionLines; ++line)
      for (int k = 0; k < 6; ++k) field(f603, line, k).iIntVal(0), field(f603, line, k).fFloatVal(0);
    putRuns(f603, c.runs, giNumberOf603Records);
    // putRuns has set the count from the runs, so the case's own count must come after it.
    giNumberOf603Records = c.count;
    load = loadDistribution(2, 3);
    EXPECT_EQ(load.flux.cells(), gridOf(c.grid).cells()) << c.what;
  }
}

}  // namespace
}  // namespace keld::app::tabforms

namespace keld::app::tabforms {
namespace {

// The walk of the program's grid tabs: the Stream tab of form 4 (a record's
// items in the bank's order, one card), and the fin performance tab whose
// sets repeat their first three items, a card to every six slots.
class GridWalkOfTheProgram : public DistributionRecords {};

TEST_F(GridWalkOfTheProgram, StreamRowsAndTheSetsOfFinPerformance) {
  rebuildTabbedForms();
  const GridWalk stream = walkGridTab(4, 0, 1, 0, 2);
  ASSERT_TRUE(stream.error.empty()) << stream.error;
  // An empty walk would let the loop below pass without a check.
  ASSERT_FALSE(stream.rows.empty());
  for (std::size_t k = 0; k < stream.rows.size(); ++k) {
    EXPECT_EQ(stream.rows[k].row, static_cast<int>(k) + 2);
    EXPECT_EQ(stream.rows[k].card, 0);
  }
  // The tab of sets.
  auto infos = fn_objEachTabInfo();
  auto items = fn_objItems();
  std::int16_t setsTab = -1;
  // Tries the tabs of form 6 until one starts with an item of the sets kind; a lookup that throws
  // ends the search, as do twelve tabs without a match.
  for (std::int16_t t = 0; t < 12 && setsTab < 0; ++t) {
    try {
      const auto info = infos->Item(6, t);
      if (info->iStartItem >= 0 && info->iStartItem < items->Count() &&
          items->Item(info->iStartItem)->iItemSpecialEdit == kSetsSpecialEdit)
        setsTab = t;
    } catch (const std::exception&) {
      break;
    }
  }
  if (setsTab < 0) GTEST_SKIP() << "the program's databank has no tab of sets";
  const GridWalk sets = walkGridTab(6, setsTab, giCalcMode, 0, 20);
  ASSERT_TRUE(sets.error.empty()) << sets.error;
  ASSERT_GE(sets.rows.size(), 9u);
  const std::int16_t s = infos->Item(6, setsTab)->iStartItem;
  // Row 4 is the second item of set 2, still on card 0, with its item number raised by 3; row 7 is
  // the second item of set 3, on card 1, where the numbers start again.
  for (std::size_t k = 0; k < 9; ++k) {
    const GridRow& r = sets.rows[k];
    EXPECT_EQ(r.item, s + static_cast<int>(k % 3)) << k;
    EXPECT_EQ(r.card, static_cast<int>(k / 6)) << k;
    EXPECT_EQ(r.setNumber, static_cast<int>(k / 3) + 1) << k;
    EXPECT_EQ(r.itemNumber, items->Item(r.item)->iItemNumber + (k % 6 >= 3 ? 3 : 0)) << k;
  }
}

}  // namespace
}  // namespace keld::app::tabforms
