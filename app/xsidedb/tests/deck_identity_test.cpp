// The choice reaches the engine: each of four entries of XSUSER.DAT (a round
// tube with a G-fin and two points, an oval tube with curves, a stud fin and
// a tube-in-plate fin) chosen by OK for the first fin of the example's first
// case, the format set to the databank, the case written by the program's
// writer; the engine's input phase on that deck, with its module folder
// holding the databank, copies the entry into the fin type's working
// variables: the method digits and the performance data equal the entry's,
// and no message 570. An identity with a blank inside is refused by OK.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_writer.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/case_shape.h"
#include "app/xsidedb/tests/entry_lines.h"
#include "app/xsidedb/xsidedb_logic.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/fixed_text.h"
#include "engine/inputphase/inprun.h"
#include "engine/xsideformat/xside_format.h"
#include "platform/atomic_file.h"
#include "platform/tests/test_folder.h"

namespace keld::app::xsidedb {
namespace deck_identity_test {

class ChoiceInTheDeck : public app::testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    start();
    ASSERT_FALSE(gbQuitProgram);
  }
  // The case written by the program's writer and read by the engine's input
  // phase, its module folder the program folder (where XSUSER.DAT lies);
  // the errors-and-warnings file. The engine's blocks stay as the phase
  // left them until the next run.
  std::string engineInputPhase() {
    const std::string deck = program_.file("chosen.KDI");
    EXPECT_EQ(sb_WriteInputCards(deck, caseWriteContext()), DeckWriteResult::Written);
    EXPECT_TRUE(engine::test::startInputPhase(deck, 2));
    engine::qcntrl.JFILEQ = 3;
    engine::qcntrl.moduleFolder = engine::fixedText(gsProgramFolder, engine::kPathWidth);
    int status = 2, jexec = 2, jinput = 2, ncase = 1;
    engine::RunControl rc;
    engine::INPRUN(status, jexec, jinput, ncase, rc);
    std::string errors;
    for (const std::string& l : engine::test::recordsOf(engine::test::kErrorsUnit)) errors += l + "\n";
    return errors;
  }
  // An example deck read into the program, the first fin's format of input
  // data set to "From the X-side user databank" as the form stores it.
  static bool readWithDatabankFormat(const std::string& example) {
    gbReadQRI = true;
    if (sb_ReadInputCards(std::string(KELD_SOURCE_DIR) + "/examples/" + example) != 0) return false;
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(250, 3, 0, 0, v, type);
    v.iIntVal(1), v.fFloatVal(1), v.sStrVal("1");
    sb_PutInputValue(250, 3, 0, 0, v, type);
    return true;
  }
  void TearDown() override {
    engine::test::stopAssembledEngine();
    ShellProgramTest::TearDown();
  }
};

TEST_F(ChoiceInTheDeck, TheEngineCopiesTheChosenEntryIntoTheFinType) {
  // Elements 1-4 the method digits, then values 1 to 24; codes in range.
  const auto entry = [](std::array<float, 4> digits, std::map<int, float> values) {
    std::array<float, 29> e{};
    for (int k = 0; k < 4; ++k) e[static_cast<std::size_t>(k + 1)] = digits[static_cast<std::size_t>(k)];
    for (const auto& [v, x] : values) e[static_cast<std::size_t>(v + 4)] = x;
    return e;
  };
  const std::map<int, float> round{{8, 433}, {9, 0.0572f}, {10, 0.0004f}, {11, 0.0254f}, {12, 6},
                                   {19, 0},  {20, 0.0254f}, {21, 0.0212f}, {24, 2}};
  std::map<int, float> oval = round;
  oval[19] = 1;
  std::map<int, float> points = round;
  points.insert({{1, 2}, {2, 40}, {3, 50}, {4, 4}, {5, 60}, {6, 90}});
  std::map<int, float> curves = oval;
  curves.insert({{1, 0.25f}, {2, 0.625f}, {3, 12.5f}, {4, -0.25f}});
  std::map<int, float> stud = points;
  stud[7] = 12, stud[13] = 6, stud[14] = 0.002f;
  std::map<int, float> plate = points;
  plate[7] = 7;
  const std::array<std::array<float, 29>, 4> entries{
      entry({1, 1, 1, 1}, points), entry({3, 3, 3, 2}, curves), entry({1, 1, 1, 1}, stud),
      entry({1, 1, 1, 1}, plate)};
  const char* ids[] = {"A", "FIN 2", "ABCDEFGHIJ", "plate-7"};
  std::string text;
  for (int n = 0; n < 4; ++n)
    text += testing::entryText(n + 1, ids[n], entries[static_cast<std::size_t>(n)], 'E');
  std::ofstream(program_.file("XSUSER.DAT"), std::ios::binary) << text;

  for (int n = 0; n < 4; ++n) {
    ASSERT_TRUE(readWithDatabankFormat("aircooler.KDI"));
    const LoadResult r = loadEntries(gsProgramFolder);
    ASSERT_EQ(r.count, 4);
    const ChooseResult c = chooseEntry(1, n, r.count);
    if (n == 1) {
      // The engine reads a name without its blanks ("FIN2"): the entry a
      // deck names "FIN 2" would not be found, so OK refuses it.
      EXPECT_FALSE(c.written);
      EXPECT_NE(c.box.find("it holds a blank"), std::string::npos) << c.box;
      continue;
    }
    ASSERT_TRUE(c.written) << ids[n] << ": " << c.box;
    const std::string errors = engineInputPhase();
    EXPECT_EQ(errors.find("570"), std::string::npos) << ids[n] << "\n" << errors;
    const engine::QPBUND& p = engine::qpbund;
    const auto& e = entries[static_cast<std::size_t>(n)];
    EXPECT_EQ(p.JHIXSQ(1), static_cast<int>(e[1])) << ids[n];
    EXPECT_EQ(p.JPIXSQ(1), static_cast<int>(e[2])) << ids[n];
    EXPECT_EQ(p.JFIXSQ(1), static_cast<int>(e[3])) << ids[n];
    EXPECT_EQ(p.JMIXSQ(1), static_cast<int>(e[4])) << ids[n];
    if (e[4] == 1) {
      EXPECT_FLOAT_EQ(p.GXAR1Q(1), e[5]) << ids[n];
      EXPECT_FLOAT_EQ(p.HTAR1Q(1), e[6]) << ids[n];
      EXPECT_FLOAT_EQ(p.PDAR1Q(1), e[7]) << ids[n];
      EXPECT_FLOAT_EQ(p.GXAR2Q(1), e[8]) << ids[n];
      EXPECT_FLOAT_EQ(p.HTAR2Q(1), e[9]) << ids[n];
      EXPECT_FLOAT_EQ(p.PDAR2Q(1), e[10]) << ids[n];
    } else {
      EXPECT_FLOAT_EQ(p.HPXSCQ(1), e[5]) << ids[n];
      EXPECT_FLOAT_EQ(p.HPXSEQ(1), e[6]) << ids[n];
      EXPECT_FLOAT_EQ(p.PPXSCQ(1), e[7]) << ids[n];
      EXPECT_FLOAT_EQ(p.PPXSEQ(1), e[8]) << ids[n];
    }
  }
}

// Every layout of a header the engine writes or reads: entry numbers of one
// to three digits right-aligned in columns 1-10, identities filling columns
// 11-20 from column 11 (short, numeric, touching the number, ten wide). Each
// is picked in the window's list, the case written, and the engine's input
// phase takes that entry's data: its own heat-transfer value, no 570.
TEST_F(ChoiceInTheDeck, EveryHeaderLayoutIsFoundByTheEngine) {
  struct Layout {
    int number;
    const char* identity;
  };
  const Layout layouts[] = {{1, "1"},   {7, "FIN-A"},     {12, "12"},  {99, "X"},
                            {123, "007"}, {456, "ABCDEFGHIJ"}, {5, "2.5"}, {10, "E1"}};
  const std::size_t count = std::size(layouts);
  std::string text;
  for (std::size_t n = 0; n < count; ++n) {
    std::array<float, 29> e{};
    e[1] = 1, e[2] = 1, e[3] = 1, e[4] = 1;
    const std::map<int, float> values{{1, 2},        {2, 40.0f + static_cast<float>(n)}, {3, 50},
                                      {4, 4},        {5, 60},       {6, 90},
                                      {8, 433},      {9, 0.0572f},  {10, 0.0004f},
                                      {11, 0.0254f}, {12, 6},       {20, 0.0254f},
                                      {21, 0.0212f}, {24, 2}};
    for (const auto& [v, x] : values) e[static_cast<std::size_t>(v + 4)] = x;
    text += testing::entryText(layouts[n].number, layouts[n].identity, e, 'E');
  }
  std::ofstream(program_.file("XSUSER.DAT"), std::ios::binary) << text;
  for (std::size_t n = 0; n < count; ++n) {
    const std::string id = layouts[n].identity;
    SCOPED_TRACE(std::to_string(layouts[n].number) + " " + id);
    ASSERT_TRUE(readWithDatabankFormat("glycol_cooler.KDI"));
    const LoadResult r = loadEntries(gsProgramFolder);
    ASSERT_EQ(r.count, static_cast<int>(count));
    // The list shows the identity as the engine reads it.
    EXPECT_EQ(gsXsdbEntryName[n].substr(0, id.size()), id);
    const ChooseResult c = chooseEntry(1, static_cast<int>(n), r.count);
    ASSERT_TRUE(c.written) << c.box;
    const std::string errors = engineInputPhase();
    EXPECT_EQ(errors.find("570"), std::string::npos) << errors;
    EXPECT_FLOAT_EQ(engine::qpbund.HTAR1Q(1), 40.0f + static_cast<float>(n)) << errors;
  }
}

// Sources 2 to 4: a case of four fin types, the format of fin k set to the
// databank and the entry chosen for it; the engine copies it into fin type k.
TEST_F(ChoiceInTheDeck, EachSourceReachesItsFinType) {
  std::array<float, 29> e{};
  e[1] = 1, e[2] = 1, e[3] = 1, e[4] = 1;
  const std::map<int, float> values{{1, 2},  {2, 40},  {3, 50},  {4, 4},  {5, 60},  {6, 90},
                                    {8, 433}, {9, 0.0572f}, {10, 0.0004f}, {11, 0.0254f}, {12, 6},
                                    {20, 0.0254f}, {21, 0.0212f}, {24, 2}};
  for (const auto& [v, x] : values) e[static_cast<std::size_t>(v + 4)] = x;
  std::ofstream(program_.file("XSUSER.DAT"), std::ios::binary) << testing::entryText(1, "SHARED", e, 'E');
  struct Format {
    std::int16_t record, item;
  };
  const Format kFormats[] = {{250, 3}, {250, 5}, {258, 1}, {258, 3}};
  for (std::int16_t source = 2; source <= 4; ++source) {
    gbReadQRI = true;
    ASSERT_EQ(sb_ReadInputCards(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI"), 0);
    const auto put = [](std::int16_t record, std::int16_t item, std::int16_t value) {
      datamodel::ItemDataType v;
      std::int16_t type = 0;
      sb_getInputValue(record, item, 0, 0, v, type);
      v.iIntVal(value), v.fFloatVal(value), v.sStrVal(std::to_string(value));
      sb_PutInputValue(record, item, 0, 0, v, type);
    };
    put(110, 4, 4);
    giRec110Field4 = 4;
    const Format f = kFormats[source - 1];
    put(f.record, f.item, 1);
    const LoadResult r = loadEntries(gsProgramFolder);
    ASSERT_EQ(r.count, 1);
    const ChooseResult c = chooseEntry(source, 0, r.count);
    ASSERT_TRUE(c.written) << source << ": " << c.box;
    const std::string errors = engineInputPhase();
    for (const char* m : {"570", "571", "590", "591"})
      EXPECT_EQ(errors.find(std::string("ERROR  ") + m), std::string::npos) << source << "\n" << errors;
    const engine::QPBUND& p = engine::qpbund;
    EXPECT_EQ(p.JMIXSQ(source), 1) << source << "\n" << errors;
    EXPECT_FLOAT_EQ(p.GXAR1Q(source), 2) << source;
    EXPECT_FLOAT_EQ(p.HTAR2Q(source), 60) << source;
  }
}

// The databank shipped with the examples is what the engine writes from
// examples/xside_store.KDI, byte for byte; each of its two entries, chosen
// in the window for the glycol cooler, is found by the engine and gives the
// fin type its data.
TEST_F(ChoiceInTheDeck, TheShippedDatabankIsTheEnginesOwnAndEachEntryIsTaken) {
  const std::string source = KELD_SOURCE_DIR;
  {
    platform::test::TestFolder run;
    std::filesystem::copy_file(source + "/examples/xside_store.KDI", run.file("store.KDI"));
    engine::test::startAssembledEngine(true);
    engine::test::runDeck(run.file("store.KDI"), run.path());
    engine::test::stopAssembledEngine();
    // The engine stores into the user's copy (in the test's own Windows
    // folder), never beside the deck or the program.
    EXPECT_FALSE(std::filesystem::exists(run.file("XSUSER.DAT")));
    const std::optional<std::string> written =
        platform::readWholeFile(xsideformat::userDatabankFile(), 1 << 30);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, *platform::readWholeFile(source + "/examples/XSUSER.DAT", 1 << 30));
  }
  std::filesystem::copy_file(source + "/examples/XSUSER.DAT", program_.file("XSUSER.DAT"),
                             std::filesystem::copy_options::overwrite_existing);
  const char* ids[] = {"GFIN-PTS  ", "GFIN-CRV  "};
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(ids[n]);
    ASSERT_TRUE(readWithDatabankFormat("glycol_cooler.KDI"));
    const LoadResult r = loadEntries(gsProgramFolder);
    ASSERT_EQ(r.count, 2);
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_EQ(gsXsdbEntryName[static_cast<std::size_t>(n)], ids[n]);
    const ChooseResult c = chooseEntry(1, n, r.count);
    ASSERT_TRUE(c.written) << c.box;
    const std::string errors = engineInputPhase();
    EXPECT_EQ(errors.find("570"), std::string::npos) << errors;
    const engine::QPBUND& p = engine::qpbund;
    EXPECT_EQ(p.JMIXSQ(1), n + 1);
    if (n == 0) {
      EXPECT_FLOAT_EQ(p.GXAR1Q(1), 2.56f);
      EXPECT_FLOAT_EQ(p.HTAR1Q(1), 892.0f);
      EXPECT_FLOAT_EQ(p.PDAR2Q(1), 41.1f);
    } else {
      EXPECT_FLOAT_EQ(p.HPXSCQ(1), 525.0f);
      EXPECT_FLOAT_EQ(p.HPXSEQ(1), 0.563f);
      EXPECT_FLOAT_EQ(p.PPXSEQ(1), 1.68f);
    }
  }
}

}  // namespace deck_identity_test
}  // namespace keld::app::xsidedb
