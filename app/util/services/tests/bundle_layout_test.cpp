// The tube-bundle checks and the pass grid, over bundle items of the test's own.
#include "app/util/services/bundle_layout.h"

#include <array>
#include <map>
#include <tuple>

#include "app/util/case_shape.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

// Bundle items by (record, item, line); what is stored is kept.
struct FakeItems : BundleItems {
  std::map<std::tuple<int, int, int>, std::int16_t> values;
  std::vector<std::tuple<int, int, std::int16_t>> stored;
  std::optional<std::int16_t> read(std::int16_t r, std::int16_t i, std::int16_t l) override {
    auto it = values.find({r, i, l});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::optional<float> readReal(std::int16_t r, std::int16_t i, std::int16_t l) override {
    if (auto v = read(r, i, l)) return static_cast<float>(*v);
    return std::nullopt;
  }
  bool store(std::int16_t r, std::int16_t i, std::int16_t v) override {
    stored.emplace_back(r, i, v);
    values[{r, i, 0}] = v;
    return true;
  }
  bool storeLine(std::int16_t r, std::int16_t i, std::int16_t l, std::int16_t v,
                 const std::string&) override {
    values[{r, i, l}] = v;
    return true;
  }
};

class BundleChecks : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    setMainForm(&window_);
    resetBundleLayout();
    before_ = setBundleItems(&items_);
    setBundleLayoutWindow([this] { ++opened_; });
  }
  void TearDown() override {
    setBundleItems(before_);
    setBundleLayoutWindow({});
    resetBundleLayout();
    setMainForm(nullptr);
    ProgramTest::TearDown();
  }
  void bundle(std::int16_t passes, std::int16_t rows, std::int16_t type, std::int16_t tubes,
              std::int16_t rpp = 0, std::int16_t maxPerRow = 0, std::int16_t circuits = 1,
              std::int16_t orientation = 1) {
    items_.values = {{{105, 1, 0}, passes}, {{105, 2, 0}, rows}, {{105, 3, 0}, type},
                     {{105, 6, 0}, orientation}, {{106, 1, 0}, rpp},  {{106, 2, 0}, maxPerRow},
                     {{107, 1, 0}, circuits},    {{109, 1, 0}, tubes}};
  }
  // Runs the check expecting one box of this text ("" for none and the
  // layout window opened).
  void check(const std::string& expected = "") {
    std::vector<int> answers;
    if (!expected.empty()) answers.push_back(platform::kIdOk);
    ScriptedPrompt prompt(answers);
    opened_ = 0;
    window_.busyPointer.clear();
    CheckBundleInput();
    if (expected.empty()) {
      EXPECT_EQ(opened_, 1) << "an accepted bundle opens the layout window";
    } else {
      ASSERT_EQ(prompt.boxes.size(), 1u);
      EXPECT_EQ(prompt.boxes[0].text, expected);
      EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk | platform::kMbIconStop);
      EXPECT_EQ(opened_, 0);
      // The tube-count and width refusals give the pointer its default back;
      // the limit refusals leave it alone.
      const bool resets = prompt.boxes[0].title == "Wrong Input" ||
                          prompt.boxes[0].title == "Invalid Input";
      EXPECT_EQ(window_.busyPointer, resets ? std::vector<bool>{false} : std::vector<bool>{});
    }
    EXPECT_FALSE(gbLayoutFromCheck);
  }
  FakeItems items_;
  testing::RecordingMainWindow window_;
  BundleItems* before_ = nullptr;
  int opened_ = 0;
};

const char* const kPassesAbove0 = "Invalid Input - Number of Passes must be above 0";
const char* const kPassesBelow50 = "Invalid Input - Number of Passes must be below 50";
const char* const kRows = "Invalid Input - Number of Rows must be between 1 and 100";
const char* const kTubes = "Invalid Input - Number of Tubes must be between 1 and 9999";
const char* const kWrong = "Invalid number of Tubes for selected bundle type and number rows";
const char* const kWide = "You cannot display more than 150 Tubes per row in a non-symmetrical bundle";

TEST_F(BundleChecks, Limits) {
  struct Case {
    int passes, rows, type, tubes, rpp;
    const char* message;  // "" for accepted
  };
  const Case kCases[] = {
      {49, 4, 1, 40, 0, ""},
      {50, 4, 1, 40, 0, kPassesBelow50},
      {-1, 4, 1, 40, 0, kPassesAbove0},
      {0, 4, 1, 40, 0, ""},  // 0 passes taken as 1
      {1, 100, 1, 1000, 0, ""},
      {1, 101, 1, 1010, 0, kRows},
      {1, -3, 1, 30, 0, kRows},
      {1, 99, 1, 9999, 0, ""},
      {1, 100, 1, 10000, 0, kTubes},
      {1, 0, 1, 0, 0, ""},  // 2 rows of 10
      {1, 4, 2, 10, 0, kWrong},
      {1, 4, 2, 3, 0, kWrong},  // fewer tubes than rows
      {1, 4, 4, 3, 0, kWrong},
      {1, 4, 4, 38, 0, ""},
      {1, 4, 4, 37, 0, kWrong},
      {1, 4, 5, 6, 0, ""},
      {1, 2, 1, 302, 0, kWide},
      {1, 2, 1, 302, 2, ""},  // symmetrical: no 150 limit
      {1, 2, 1, 300, 0, ""},
      {1, 2, 4, 299, 0, ""},   // short rows of 149, long rows of 150
      {1, 2, 4, 301, 0, kWide},
      {1, 1, 1, 3000, 1, kWide},  // symmetrical but wider than the grid
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.passes << " passes, " << c.rows << " rows, type "
                                      << c.type << ", " << c.tubes << " tubes, rpp " << c.rpp);
    resetBundleLayout();
    bundle(c.passes, c.rows, c.type, c.tubes, c.rpp, c.rpp ? 500 : 0);
    check(c.message);
  }
}

TEST_F(BundleChecks, DefaultsAndStaggeredFigures) {
  bundle(0, 0, 0, 0);
  check();
  EXPECT_EQ(giPasses, 1);
  EXPECT_EQ(giRows, 2);
  EXPECT_EQ(giTubes, 20);
  EXPECT_EQ(giBundleType, 2) << "type 0 is taken as 2";

  resetBundleLayout();
  bundle(1, 4, 4, 38);
  check();
  EXPECT_EQ(giTwoTubeTotal, 6);
  EXPECT_EQ(gfShortRowTubes, 9.0f);

  struct Staggered {
    int type, rows, total;
  };
  for (const auto& s : {Staggered{4, 1, 2}, Staggered{4, 3, 5}, Staggered{5, 1, 1},
                        Staggered{5, 3, 4}, Staggered{5, 4, 6}}) {
    resetBundleLayout();
    bundle(1, s.rows, s.type, s.total);
    check();
    EXPECT_EQ(giTwoTubeTotal, s.total) << s.type << "/" << s.rows;
    EXPECT_EQ(gfShortRowTubes, 1.0f);
  }
}

TEST_F(BundleChecks, SymmetricalBundleDerivesWhatIsMissing) {
  bundle(3, 6, 1, 60, 2, 0);
  check();
  ASSERT_EQ(items_.stored.size(), 1u);
  EXPECT_EQ(items_.stored[0], std::make_tuple(106, 2, std::int16_t{10}));

  struct Case {
    int passes, rows, type, tubes, rpp, maxPerRow;
    std::vector<std::tuple<int, int, std::int16_t>> stored;
  };
  const Case kCases[] = {
      {4, 10, 1, 50, 0, 5, {{106, 1, 2}}},  // 10 ÷ 4 = 2.5 rounds to even 2
      {4, 14, 1, 70, 0, 5, {{106, 1, 4}}},  // 3.5 rounds to 4
      {2, 4, 1, 0, 2, 5, {{109, 1, 20}}},
      {2, 4, 4, 0, 2, 5, {{109, 1, 18}}},   // R even: 4 × 5 − 2
      {1, 3, 4, 0, 1, 5, {{109, 1, 14}}},   // 2 × 5 + 1 × 4
      {1, 3, 5, 0, 1, 5, {{109, 1, 13}}},   // 1 × 5 + 2 × 4
      {0, 4, 1, 40, 0, 5, {}},              // passes 0: rows ÷ passes is skipped
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.passes << "/" << c.rows << "/" << c.type);
    resetBundleLayout();
    items_.stored.clear();
    bundle(c.passes, c.rows, c.type, c.tubes, c.rpp, c.maxPerRow);
    check();
    EXPECT_EQ(items_.stored, c.stored);
  }
  // 0 rows with rows per pass: tubes ÷ rows is skipped, never a division by zero.
  resetBundleLayout();
  items_.stored.clear();
  bundle(2, 0, 1, 40, 2, 0);
  check();
  EXPECT_TRUE(items_.stored.empty());
}

TEST_F(BundleChecks, PassSetsOfRecord108) {
  auto line = [&](int l, std::vector<int> v) {
    for (int j = 0; j < 6; ++j) items_.values[{108, j + 1, l}] = static_cast<std::int16_t>(v[j]);
  };
  // The sets the engine takes from the lines: it reads line n (108, 108A, ...)
  // fields 1 to 6 into its list as sets 3n + 1 to 3n + 3, reference then pass
  // (engine/input/inpset.cpp, `NTUPIQ.flat(k) = ival(gmLine(108, k / 6, k % 6 + 1))`),
  // and counts them up to the first reference not above 0
  // (engine/thermal/tube_groups.cpp, IRTSB:
  // `while (NTUPM < kTubePassSets && NTUPI(1, NTUPM + 1) > 0)`); the sets it
  // then refuses (IRTSBN, messages 3005 and 3006) are still counted.
  struct Case {
    const char* what;
    std::vector<std::vector<int>> lines;  // 108, 108A, ...; {} for a line left out
    int sets;                             // the engine's count of sets
    std::vector<std::array<int, 3>> read; // row, tube, pass of each set
    bool refused;
  };
  const Case kCases[] = {
      {"all full", {{101, 1, 102, 2, 103, 3}, {201, 1, 202, 2, 203, 3}}, 6,
       {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {2, 1, 1}, {2, 2, 2}, {2, 3, 3}}, false},
      {"a blank pair in the middle of a line ends the list", {{103, 1, 0, 0, 204, 2}}, 1,
       {{1, 3, 1}}, false},
      {"the echo deck's shape: 108's third pair blank, 108A left out, 108B full",
       {{103, 1, 204, 2, 0, 0}, {}, {305, 3, 406, 4, 0, 0}}, 2, {{1, 3, 1}, {2, 4, 2}}, false},
      {"a blank line between lettered lines ends the list",
       {{101, 1, 102, 2, 103, 3}, {0, 0, 0, 0, 0, 0}, {204, 4, 0, 0, 0, 0}}, 3,
       {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}}, false},
      {"a pass without a reference before it ends the list", {{0, 305, 1, 0, 0, 0}}, 0, {}, false},
      {"a negative reference ends the list", {{103, 1, -5, 2, 204, 3}}, 1, {{1, 3, 1}}, false},
      // The engine counts it and refuses it (message 3006); the window draws
      // its tubes unallocated, as it wrote them.
      {"a reference without its pass is counted", {{103, 0, 204, 2, 0, 0}}, 2,
       {{1, 3, 0}, {2, 4, 2}}, false},
      {"a reference of two digits names row 0 and is refused", {{23, 1, 46, 2, 0, 0}}, 2,
       {{0, 23, 1}, {0, 46, 2}}, true},
      {"a negative pass is refused", {{103, -1, 0, 0, 0, 0}}, 1, {{1, 3, -1}}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    resetBundleLayout();
    items_.values.clear();
    giNumberOf108Records = static_cast<std::int16_t>(c.lines.size());
    for (std::size_t l = 0; l < c.lines.size(); ++l)
      if (!c.lines[l].empty()) line(static_cast<int>(l), c.lines[l]);
    ScriptedPrompt prompt(c.refused ? std::vector<int>{platform::kIdOk} : std::vector<int>{});
    sb_Read108Data();
    EXPECT_EQ(gPassSets[0].NextIndex, c.sets);
    for (int k = 1; k <= c.sets; ++k) {
      const auto& want = c.read[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ((std::array<int, 3>{gPassSets[k].LastRow, gPassSets[k].LastTube, gPassSets[k].PassNo}),
                want)
          << "set " << k;
    }
    EXPECT_EQ(gPassSets[static_cast<std::size_t>(c.sets + 1)].LastRow, 0) << "nothing read after the list";
    ASSERT_EQ(prompt.boxes.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(prompt.boxes[0].text, "Error in 108 input data");
    }
  }

  // More complete sets than the table holds.
  resetBundleLayout();
  giNumberOf108Records = 28;
  for (int l = 0; l < giNumberOf108Records; ++l) line(l, {101, 1, 102, 2, 103, 3});
  {
    ScriptedPrompt prompt({platform::kIdOk});
    sb_Read108Data();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "Error in 108 input data");
  }
  // 27 lines hold exactly 81 sets, and a 28th line that is empty adds none.
  for (const int lines : {27, 28}) {
    giNumberOf108Records = static_cast<std::int16_t>(lines);
    if (lines == 28) line(27, {0, 0, 0, 0, 0, 0});
    ScriptedPrompt prompt;
    sb_Read108Data();
    EXPECT_EQ(gPassSets[0].NextIndex, 81);
  }
}

// The pass plane of rows 1 to `rows`, positions 1 to `width`, as text rows.
std::vector<std::string> grid(int rows, int width) {
  std::vector<std::string> out;
  for (int r = 1; r <= rows; ++r) {
    std::string s;
    for (int t = 1; t <= width; ++t) {
      const float p = gfTubeGrid(r, t, 2);
      s += p == 0 ? '.' : static_cast<char>('0' + static_cast<int>(p));
    }
    out.push_back(s);
  }
  return out;
}

TEST_F(BundleChecks, PassGridOfEachScheme) {
  using Rows = std::vector<std::string>;
  // Non-symmetrical, 2 rows of 4, one line of record 108.
  struct Line {
    const char* what;
    std::vector<int> fields;
    Rows expected;
  };
  const Line kLines[] = {
      {"pass 1 up to tube 3 of row 1, pass 2 to the end", {103, 1, 204, 2, 0, 0},
       {"1112.", "2222."}},
      // As the engine reads the line, the empty pair ends the sets.
      {"a blank pair in the middle: the set after it is not drawn", {103, 1, 0, 0, 204, 2},
       {"111..", "....."}},
      {"a set of pass 0 (tubes the window left unallocated) keeps its place",
       {103, 0, 204, 2, 0, 0}, {"...2.", "2222."}},
  };
  for (const Line& l : kLines) {
    SCOPED_TRACE(l.what);
    resetBundleLayout();
    bundle(2, 2, 1, 8);
    for (int f = 0; f < 6; ++f)
      items_.values[{108, f + 1, 0}] = static_cast<std::int16_t>(l.fields[static_cast<std::size_t>(f)]);
    giNumberOf108Records = 1;
    gfRowTable[1][2] = 4, gfRowTable[2][2] = 4;
    check();
    EXPECT_EQ(grid(2, 5), l.expected);
  }

  struct Case {
    const char* what;
    int passes, rows, type, tubes, rpp, maxPerRow, circuits, orientation;
    int tubesPerRow, circuitTubesPerRow;
    Rows expected;
  };
  const Case kCases[] = {
      {"one pass", 1, 2, 1, 6, 2, 3, 1, 1, 3, 0, {"111", "111"}},
      {"three passes, orientation 1: 3 then 2 across the first block, 1 back",
       3, 4, 1, 16, 2, 2, 1, 1, 4, 0, {"3322", "3322", "1111", "1111"}},
      {"three passes, orientation 3", 3, 4, 1, 16, 2, 2, 1, 3, 4, 0,
       {"1122", "1122", "4433", "4433"}},
      // Short rows of 2, long of 3, columns of 2: row 1 takes its third tube
      // with the first column; row 2 is walked from column 2 (round(1.5))
      // down, and its last position takes the pass of the one before.
      {"type 4: long odd rows take the tube after the short row", 2, 2, 4, 5, 1, 2, 1, 1, 3, 0,
       {"222", "111"}},
      {"two circuits repeat the passes", 2, 2, 1, 8, 1, 2, 2, 1, 4, 2, {"2222", "1111"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    resetBundleLayout();
    bundle(c.passes, c.rows, c.type, c.tubes, c.rpp, c.maxPerRow, c.circuits, c.orientation);
    giTubesPerRow = static_cast<std::int16_t>(c.tubesPerRow);
    giCircuitTubesPerRow = static_cast<std::int16_t>(c.circuitTubesPerRow);
    check();
    EXPECT_EQ(grid(c.rows, static_cast<int>(c.expected[0].size())), c.expected);
  }
}

}  // namespace
}  // namespace keld::app
