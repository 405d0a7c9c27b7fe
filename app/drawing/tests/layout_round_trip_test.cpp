// A layout made through the window's handlers on the example case, applied,
// saved by the deck writer, read by the engine's input phase into its pass
// map (IRTSB), and read again by the program: the engine's map and the
// program's table equal the drawn passes tube for tube.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/drawing/bundle_display.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/program_values.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/shell/input_reset.h"
#include "app/util/services/bundle_layout.h"
#include "data/databanks/tests/deck_agreement.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/input/inpdef.h"
#include "engine/input/inpset.h"
#include "engine/thermal/tube_groups.h"
#include "platform/fileio.h"

namespace keld::app::drawing {
namespace layout_round_trip_test {

using app::testing::ScriptedPrompt;

// What the engine made of the deck's layout.
struct EngineMap {
  // 2 means go on: each engine step is run while the status is still 2. A layout that the engine
  // refuses ends with 1.
  int status = 2;
  std::vector<int> fatal;                // numbers of the fatal messages
  std::vector<std::vector<int>> passes;  // rows 1.., positions 1..NTURM
};

// Takes the deck through the engine's reading, its defaults, INPSET and then IRTSB. The steps hand
// their results on through the engine's global blocks, so their order matters, and each call
// overwrites what the one before it left there.
EngineMap engineMap(const std::vector<std::string>& deck) {
  namespace e = engine;
  EngineMap m;
  const auto reading = databank_tests::readWithEngine(deck);
  m.status = reading->status;
  // Returns before any unit is opened, so there is nothing to close on this path.
  if (m.status != 2) return m;
  e::InputBlocks& b = e::inputBlocks;
  e::INPDEF(b);
  // The cast cuts off the fraction, so the small addition keeps a float just below a whole number
  // from losing one: 2.999999 becomes 3 and not 2.
  e::APPDEF(static_cast<int>(b.DTOP(1, 7) + 0.00001f), b);
  const int errors = e::qdvice.MWARNQ, printer = e::qdvice.MLNPRQ;
  // Both units are opened in memory before INPSET runs, so that the messages it writes can be read
  // back below.
  platform::openUnitMemory(errors, "errors");
  platform::openUnitMemory(printer, "printer");
  e::INPSET(e::deckReader.names, b, m.status);
  e::QGBUND& g = e::qgbund;
  // Types 4 and 5 have rows that are one tube short. extra fills these up, so that the division
  // gives the length of a full row. With type 4, 10 tubes and 4 rows, extra is 2 and NTURM is 12 /
  // 4 = 3. With type 5, 4 tubes and 3 rows, extra is 3 - 1 = 2 and NTURM is 6 / 3 = 2.
  int extra = 0;
  if (g.JTPBNQ == 4) extra = g.NTURWQ / 2;
  if (g.JTPBNQ == 5) extra = g.NTURWQ - g.NTURWQ / 2;
  // Zero rows give zero positions instead of a division by zero.
  const int NTURM = g.NTURWQ > 0 ? (g.NTUBNQ + extra) / g.NTURWQ : 0;
  if (m.status == 2) {
    e::PassCounts rows, widest;
    // tubeGroups is global and still holds the previous layout's tubes. It is cleared and given
    // its sizes before IRTSB fills it.
    e::tubeGroups.clear();
    e::tubeGroups.NTURM = NTURM;
    e::tubeGroups.NTURW = g.NTURWQ;
    e::IRTSB(e::qgunit.JFOTSQ, g.JTPBNQ, g.NRPBNQ, g.NTSPSQ, g.NTUBNQ, g.NTUPIQ, NTURM, g.NTURPQ,
             g.NTURWQ, g.NTUTRQ, g.JLYBNQ, g.JRPBNQ, rows, widest, e::tubeGroups, 0, 0,
             e::qdvice.MONTRQ, m.status);
    for (int r = 1; r <= g.NTURWQ; ++r) {
      std::vector<int> row;
      // tubeMap counts from 1 and takes the position before the row. The vectors count from 0, so
      // passes[0][0] is position 1 of row 1.
      for (int k = 1; k <= NTURM; ++k) row.push_back(e::tubeGroups.tubeMap(k, r, 1));
      m.passes.push_back(row);
    }
  }
  // Read before closeAllUnits closes the unit that holds the messages. This also runs after a
  // refusal, which is how the fatal numbers get out.
  if (const auto* records = platform::memoryRecords(errors)) {
    for (const std::string& l : *records) {
      int n = 0;
      // sscanf returns 1 once the number is read, so other lines in the unit are passed over.
      if (std::sscanf(l.c_str(), " ** FATAL ERROR %d **", &n) == 1) m.fatal.push_back(n);
    }
  }
  platform::closeAllUnits();
  return m;
}

// Puts a BundleDisplay behind the program's layout window hook, so that CheckBundleInput opens a
// real display drawing on surface_.
class LayoutRoundTrip : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    // The first call creates and loads the display, and later calls repaint it. A test that resets
    // display_ therefore gets a newly loaded window at the next check. The earlier handler is kept
    // for TearDown.
    before_ = setBundleLayoutWindow([this] {
      if (!display_) {
        display_ = std::make_unique<BundleDisplay>(surface_);
        display_->unitItem = [] { return 0; };
        display_->Form_Load();
      } else {
        display_->Form_Paint();
      }
    });
  }
  void TearDown() override {
    display_.reset();
    // The installed handler captures this fixture, so it must be replaced before the fixture is
    // destroyed.
    setBundleLayoutWindow(before_);
    resetBundleLayout();
    DeckReaderTest::TearDown();
  }
  static void put(std::int16_t record, std::int16_t item, std::int16_t value) {
    datamodel::ItemDataType v;
    v.iIntVal(value);
    // Zero is stored with the text "*" beside the number 0; other values get their digits.
    v.sStrVal(value == 0 ? "*" : std::to_string(value));
    std::int16_t type = 0;
    sb_PutInputValue(record, item, 0, 0, v, type);
  }
  // The passes of every tube of the drawn bundle, rows 1.., tubes 1..count.
  static std::vector<std::vector<int>> drawn(int tubesPerRow) {
    std::vector<std::vector<int>> rows;
    for (int r = 1; r <= giRows; ++r) {
      std::vector<int> row;
      // With tubesPerRow at 0 each row's own count from gfRowTable is used, since rows can differ
      // in length. A positive argument reads that same number of tubes in each row.
      const int n = tubesPerRow > 0 ? tubesPerRow : static_cast<int>(gfRowTable[static_cast<std::size_t>(r)][2]);
      for (int t = 1; t <= n; ++t) row.push_back(static_cast<int>(gfTubeGrid(r, t, 2)));
      rows.push_back(row);
    }
    return rows;
  }
  std::string save() {
    const std::string path = folder_.path() + "/layout.KDI";
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value. The
    // path is returned even if the write failed.
    EXPECT_EQ(sb_WriteInputCards(path, caseWriteContext()), DeckWriteResult::Written);
    return path;
  }
  static std::vector<std::string> deckOf(const std::string& path) {
    const std::string text = app::testing::fileText(path);
    std::vector<std::string> lines = app::testing::deckLinesOf(text);
    // If deckLinesOf finds nothing, the plain lines of the file are used, with the \r taken off so
    // that both ways give comparable lines.
    if (lines.empty())
      for (std::string l : app::testing::linesOf(text)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
      }
    return lines;
  }
  void openExample() { readCaseFile(KELD_SOURCE_DIR "/examples/aircooler.KDI"); }

 public:
  // Chooses pass p and drags from one tube to another.
  void drag(int pass, int row1, int tube1, int row2, int tube2) {
    // The handler takes an index from 0, so pass 2 is index 1. The mouse positions are in the
    // drawing's own units: x is read from gfTubeGrid and y is the row number. Giving the same tube
    // twice is a click on that tube. The method is public because the edit lambdas call it through
    // a LayoutRoundTrip reference, which protected access does not allow from the test's class.
    display_->Pass_Chosen_Click(pass - 1);
    display_->TubeLayout_MouseDown(1, 0, gfTubeGrid(row1, tube1, 1), static_cast<float>(row1));
    display_->TubeLayout_MouseUp(1, 0, gfTubeGrid(row2, tube2, 1), static_cast<float>(row2));
  }


 protected:
  // Declared before display_, which is built on it, and so destroyed after it.
  DisplayList surface_;
  std::unique_ptr<BundleDisplay> display_;
  std::function<void()> before_;
};

TEST_F(LayoutRoundTrip, TheEngineAndTheReaderGetTheDrawnLayoutBack) {
  // tubes goes to record 109 and sections to record 107; the other three numbers go to record 105.
  // edit then draws the passes with the mouse.
  struct Layout {
    std::string name;
    int passes, rows, type, tubes, sections;
    std::function<void(LayoutRoundTrip&)> edit;
    int fatal = 0;  // the engine's refusal, 0 for none
    bool newCase = false;  // File New's case instead of the example
  };
  const std::vector<Layout> layouts = {
      {"type 1", 2, 4, 1, 12, 1, [](LayoutRoundTrip& t) { t.drag(2, 3, 1, 4, 3); }},
      {"type 2, a pass a row", 4, 4, 2, 92, 1,
       [](LayoutRoundTrip& t) {
         // 92 tubes in 4 rows make 23 a row, so each drag covers one whole row.
         for (int r = 2; r <= 4; ++r) t.drag(r, r, 1, r, 23);
       }},
      {"type 3", 2, 2, 3, 10, 1, [](LayoutRoundTrip& t) { t.drag(2, 2, 1, 2, 5); }},
      {"type 4", 2, 4, 4, 10, 1, [](LayoutRoundTrip& t) { t.drag(2, 3, 1, 4, 3); }},
      {"type 5", 2, 3, 5, 4, 1, [](LayoutRoundTrip& t) { t.drag(2, 3, 1, 3, 1); }},
      {"type 1 in two sections", 2, 2, 1, 8, 2,
       [](LayoutRoundTrip& t) { t.drag(2, 1, 2, 2, 2); }},
      {"type 2 in two sections", 2, 2, 2, 12, 2,
       [](LayoutRoundTrip& t) { t.drag(2, 2, 1, 2, 3); }},
      {"type 3 in three sections", 2, 2, 3, 12, 3,
       [](LayoutRoundTrip& t) { t.drag(2, 1, 2, 2, 2); }},
      {"49 passes", 49, 1, 1, 49, 1,
       [](LayoutRoundTrip& t) {
         // One click per tube gives each of the 49 tubes a pass of its own.
         for (int p = 2; p <= 49; ++p) t.drag(p, 1, p, 1, p);
       }},
      {"81 entries", 2, 1, 1, 81, 1,
       [](LayoutRoundTrip& t) {
         // Gives pass 2 to the even tubes, so the pass changes from each tube to the next and no
         // two neighbours can share an entry: 81 tubes, 81 entries.
         for (int k = 2; k <= 81; k += 2) t.drag(2, 1, k, 1, k);
       }},
      {"type 4 in two sections", 2, 4, 4, 18, 2,
       [](LayoutRoundTrip& t) { t.drag(2, 3, 1, 4, 2); }, 3073},
      {"a new case", 2, 4, 2, 40, 1, [](LayoutRoundTrip& t) { t.drag(2, 3, 1, 4, 10); }, 0, true},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    ScriptedPrompt noBox;
    if (l.newCase) {
      sb_ResetInputData();
    } else {
      openExample();
    }
    put(105, 1, static_cast<std::int16_t>(l.passes));
    put(105, 2, static_cast<std::int16_t>(l.rows));
    put(105, 3, static_cast<std::int16_t>(l.type));
    put(109, 1, static_cast<std::int16_t>(l.tubes));
    // Written after the case is loaded, so they replace what the example holds in these two items.
    put(106, 1, 0);
    put(106, 2, 0);
    put(107, 1, static_cast<std::int16_t>(l.sections));
    // Set in both directions, so that a layout with one section does not inherit the flag from one
    // with several.
    gbHas107Record = l.sections > 1;
    // Without this the check would repaint the previous layout's window, and the ASSERT below
    // could not tell whether the check had opened one.
    display_.reset();
    CheckBundleInput();
    ASSERT_TRUE(display_) << "the check opens the window";
    l.edit(*this);
    const int full = gbSeveralCircuits ? giTubesPerRow : 0;
    // Taken before Apply, so the later comparisons are with what was drawn and not with what
    // applying made of it.
    const auto expected = drawn(full);
    if (l.newCase) {
      EXPECT_TRUE(gbNo108Records) << "a new case starts without 108 lines";
    }
    display_->Applybutton_Click();
    ASSERT_FALSE(gbLayoutChanged) << "the layout was applied";
    const std::string path = save();
    const auto deck = deckOf(path);
    int lines108 = 0;
    for (const std::string& line : deck) lines108 += line.rfind("108", 0) == 0 ? 1 : 0;
    // The written lines must match the program's own count, and the next check keeps two zeros
    // from passing as a match.
    EXPECT_EQ(lines108, giNumberOf108Records);
    EXPECT_GT(lines108, 0);

    const EngineMap engine = engineMap(deck);
    // A refused layout must give exactly one fatal message, the expected one. Its pass map is not
    // compared.
    if (l.fatal != 0) {
      EXPECT_EQ(engine.status, 1);
      EXPECT_EQ(engine.fatal, std::vector<int>{l.fatal});
    } else {
      EXPECT_EQ(engine.status, 2);
      // gtest evaluates the streamed part on failure alone, so front() is not called on an empty
      // vector.
      EXPECT_TRUE(engine.fatal.empty()) << engine.fatal.front();
      ASSERT_EQ(engine.passes.size(), expected.size());
      for (std::size_t r = 0; r < expected.size(); ++r) {
        // Cuts the engine's row to the drawn length. If the engine's row is the shorter one, the
        // sizes differ and the comparison fails. Positions past the drawn tubes must hold 0: a row
        // of 2 tubes where NTURM is 3 has a 0 in the third place.
        std::vector<int> row(engine.passes[r].begin(),
                             engine.passes[r].begin() +
                                 static_cast<long>(std::min(expected[r].size(), engine.passes[r].size())));
        EXPECT_EQ(row, expected[r]) << "engine row " << r + 1;
        for (std::size_t k = expected[r].size(); k < engine.passes[r].size(); ++k)
          EXPECT_EQ(engine.passes[r][k], 0) << "no tube at position " << k + 1;
      }
    }

    // The program reads the saved case and draws the same passes.
    display_.reset();
    // Drops the layout held in memory, so that the passes compared below come from the saved file.
    // This part also runs for the layout the engine refuses.
    resetBundleLayout();
    readCaseFile(path);
    CheckBundleInput();
    ASSERT_TRUE(display_);
    EXPECT_EQ(drawn(full), expected) << "read back by the program";
  }
}

TEST_F(LayoutRoundTrip, APressedSymmetricalBundleKeepsRecord106AndGetsNo108Line) {
  ScriptedPrompt noBox;
  openExample();
  CheckBundleInput();
  ASSERT_TRUE(display_);
  ASSERT_TRUE(gbSymmetricalBundle);
  const auto before = drawn(0);
  // A press with no release and no change of pass: it marks the layout as changed, yet the passes
  // must come through the unload as they were.
  display_->TubeLayout_MouseDown(1, 0, 1.0f, 1.0f);
  EXPECT_TRUE(gbLayoutChanged);
  EXPECT_FALSE(display_->Form_Unload());
  EXPECT_EQ(drawn(0), before);
  EXPECT_TRUE(gbInputChanged);
  // Saved after the unload, to show that the mark left by the press does not turn into 108 lines.
  const auto deck = deckOf(save());
  int lines106 = 0, lines108 = 0;
  for (const std::string& line : deck) {
    if (line.rfind("106", 0) == 0) ++lines106;
    if (line.rfind("108", 0) == 0) ++lines108;
  }
  EXPECT_GE(lines106, 1);
  EXPECT_EQ(lines108, 0);
}

}  // namespace layout_round_trip_test
}  // namespace keld::app::drawing
