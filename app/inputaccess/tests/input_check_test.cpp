/*
 * Runs the input check pass with recorders in place of the checks and compares which value reached
 * which check, in what order and with what unit set. The fixture feeds control items from a map
 * and logs each check as a line of text, so a test sets the map, the counts and the mode mask,
 * calls checkInput and reads the log. The later tests leave the small databanks for the program's
 * own one and compare whole logs, in the end those of the program and of the library.
 */
#include "app/inputaccess/input_check.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"
#include "datamodel/checks/library_checks.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_context.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

using datamodel::ItemDataType;

// The pass over the pass databank (blocks) and the check property databank
// (the four property groups), with item checks and control items of the
// test's own, so the test sees which value went to which check.
class InputCheck : public testing::ProgramTest {
 protected:
  // The databank has to stand at the program's path before it is loaded, and the property databank
  // has to be read before its records, items and enumerations go into c_, which holds plain
  // pointers to them.
  void SetUp() override {
    ProgramTest::SetUp();
    testing::TestFolder folder;
    gsProgramFolder = folder.path();
    std::filesystem::copy_file(KELD_PASS_BANK, programDatabankPath());
    sb_LoadCompiledDatabank();
    datamodel::testing::installNoDefaultFill();
    ASSERT_TRUE(ppp_.sb_ReadPPPCompiledDataBank(KELD_CHECK_PPP));
    datamodel::resetReaderWriterSeams();
    values_.ReDimension(15, 100), mixture_.ReDimension(15, 100), table_.ReDimension(15, 100);
    components_.ReDimension(15, 100);
    auto count = [](auto& t) { return static_cast<std::int16_t>(t.Count()); };
    c_ = programInputCheckContext();
    // The fourth and fifth entries are the two kinds of value table: full values with number and
    // text, or plain floats. Each group sets one and leaves the other null; the stream and
    // component groups use full values, the mixture and component tables floats.
    c_.stream = {ppp_.gxtPropertyRecords().get(),
                 ppp_.gxtPropertyItems().get(),
                 ppp_.gxtPropertyEnums().get(),
                 &values_,
                 nullptr,
                 count(*ppp_.gxtPropertyRecords()),
                 count(*ppp_.gxtPropertyItems())};
    c_.mixture = {ppp_.gxtMixtureSprdShtRecords().get(),
                  ppp_.gxtMixtureSprdShtItems().get(),
                  ppp_.gxtMixtureSprdShtEnums().get(),
                  nullptr,
                  &mixture_,
                  count(*ppp_.gxtMixtureSprdShtRecords()),
                  count(*ppp_.gxtMixtureSprdShtItems())};
    c_.component = {ppp_.gxtCompRecords().get(),
                    ppp_.gxtCompItems().get(),
                    ppp_.gxtCompEnums().get(),
                    &components_,
                    nullptr,
                    count(*ppp_.gxtCompRecords()),
                    count(*ppp_.gxtCompItems())};
    c_.componentTable = {ppp_.gxtCompSprdShtRecords().get(),
                         ppp_.gxtCompSprdShtItems().get(),
                         ppp_.gxtCompSprdShtEnums().get(),
                         nullptr,
                         &table_,
                         count(*ppp_.gxtCompSprdShtRecords()),
                         count(*ppp_.gxtCompSprdShtItems())};
    c_.pressureLevels = [this](std::int16_t s) { return levels_[static_cast<std::size_t>(s)]; };
    // The key is record/item/index/step, where the index is the stream and the step a level or
    // component counted from 1: 401/5/0/2 is item 5 of the second component of stream 0, which the
    // checks report as c1. A missing key gives an empty text. The integer loses its fraction, so
    // 1.2 has the text 1.2 but the integer 1.
    c_.getValue = [this](std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step,
                         ItemDataType& v) {
      std::string key = std::to_string(r) + "/" + std::to_string(i) + "/" + std::to_string(index) +
                        "/" + std::to_string(step);
      auto it = controls_.find(key);
      v.sStrVal(it == controls_.end() ? "" : it->second);
      v.iIntVal(static_cast<std::int16_t>(datamodel::readLeadingNumber(v.sStrVal())));
    };
    c_.setDataUnitSet = [this](std::int16_t u) { unitSets_.push_back(u); };
    c_.setPressureLevel = [this](std::int16_t level) { level_ = level; };
    // 2 is the message box's Cancel, 1 its OK. With cancelAt_ at 0 the two numbers differ as soon
    // as one check is logged, so 0 stands for no cancel.
    c_.reply = [this] { return calls_.size() == cancelAt_ ? std::int16_t{2} : std::int16_t{1}; };
    c_.newItemCheck = [this](ItemDataType& v, const std::string& label, std::int16_t,
                             std::int16_t set) {
      calls_.push_back(datamodel::trimBlanks(label) + " " + std::to_string(v.iInpRecNum()) +
                       " set " + std::to_string(set));
    };
    // The log line gives the offset within the record, then stream and component counted from 0
    // and the level counted from 1.
    c_.itemCheck = [this](ItemDataType& v, const datamodel::RecordType& record,
                          datamodel::EnumTypes&, datamodel::ItemTypes&, std::int16_t offset,
                          std::int16_t stream, std::int16_t component, std::int16_t level) {
      EXPECT_EQ(level, level_) << "the level counter and the level passed agree";
      calls_.push_back(std::to_string(record.iRecNum) + "." + std::to_string(offset) + " s" +
                       std::to_string(stream) + " c" + std::to_string(component) + " l" +
                       std::to_string(level_));
      // A change made by the check shows whether the pass writes floats back to the table they
      // came from.
      if (record.iRecNum == 411) v.fFloatVal(v.fFloatVal() + 1);
    };
  }
  // Matches the start of a log line, so 301.0 picks one item offset and 3 the records that begin
  // with that digit.
  std::vector<std::string> checksOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : calls_)
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
  }
  datamodel::DBDataSet ppp_;
  datamodel::DataTypes values_, components_;
  datamodel::SingleTypes mixture_, table_;
  InputCheckContext c_;
  // Pressure levels of each stream; 0 leaves the stream without property checks.
  std::array<std::int16_t, 16> levels_{};
  std::map<std::string, std::string> controls_;
  std::vector<std::string> calls_;
  std::vector<std::int16_t> unitSets_;
  // Last level the pass has set, left one past the final level when its loop ends.
  std::int16_t level_ = 0;
  // Number of logged checks after which reply answers Cancel.
  std::size_t cancelAt_ = 0;
};

TEST_F(InputCheck, TheBlocksInOrderWithTheirAvailabilityAndRepetitions) {
  giCalcMode = 1;
  c_.currentModeMask = [] { return std::int16_t{1}; };
  checkInput(c_);
  EXPECT_EQ(calls_,
            (std::vector<std::string>{"Options 1 set 0", "Geometry 101 set 0", "Geometry 101 set 0",
                                      "Geometry 196 set 0", "Geometry 199 set 0"}))
      << "no streams: no process values; the record group without repetitions is skipped";
  calls_.clear();
  c_.currentModeMask = [] { return std::int16_t{2}; };
  c_.record180Count = 3;
  c_.streamCount = 2;
  controls_["101/2/0/0"] = "SI", controls_["201/2/0/0"] = "Brit", controls_["201/2/1/0"] = "x";
  checkInput(c_);
  EXPECT_EQ(checksOf("Options"), (std::vector<std::string>{"Options 1 set 0", "Options 1 set 0"}))
      << "the mode-two item in mode two, the item of mode 0 never";
  // The whole group is run through before the next repetition starts: 180 and 185 with set 0, then
  // both again with set 1 and set 2.
  EXPECT_EQ(
      checksOf("Geometry 18"),
      (std::vector<std::string>{"Geometry 180 set 0", "Geometry 185 set 0", "Geometry 180 set 1",
                                "Geometry 185 set 1", "Geometry 180 set 2", "Geometry 185 set 2"}));
  EXPECT_EQ(checksOf("Process"),
            (std::vector<std::string>{"Process 201 set 0", "Process 201 set 0", "Process 201 set 1",
                                      "Process 201 set 1"}));
  // The list runs over both passes: 3 from the geometry of the first, then SI gives 1 for the
  // geometry, Brit 2 for stream 0 and x 3 for stream 1.
  EXPECT_EQ(unitSets_, (std::vector<std::int16_t>{3, 1, 2, 3}))
      << "the first pass had no unit texts";
}

// Item 2 of record 301 selects how a level is given: 2 by components, with their number in item 5,
// and 1 for the mixture, where item 3 set to 1 brings in the mixture table. Item 5 of record 401
// set to 1 brings in the component's table.
TEST_F(InputCheck, PropertyTablesByStreamLevelAndComponent) {
  c_.streamCount = 2;
  levels_ = {2, 0};
  c_.needPPP = false;
  checkInput(c_);
  EXPECT_TRUE(checksOf("3").empty());
  unitSets_.clear();
  c_.needPPP = true;
  // Stream 0: level 1 by components (two, the first with its table), level 2
  // with the mixture table.
  controls_["301/2/0/1"] = "2", controls_["301/5/0/1"] = "2";
  controls_["401/5/0/1"] = "1", controls_["401/5/0/2"] = "1.2";
  controls_["301/2/0/2"] = "1", controls_["301/3/0/2"] = "1";
  controls_["301/9/0/1"] = "BRIT", controls_["401/8/0/1"] = "SI";
  table_.Item(0, 0, 5.0f);
  checkInput(c_);
  EXPECT_EQ(checksOf("301.0"), (std::vector<std::string>{"301.0 s0 c0 l1", "301.0 s0 c0 l2"}));
  EXPECT_EQ(checksOf("401"), (std::vector<std::string>{"401.0 s0 c0 l1", "401.0 s0 c1 l1"}));
  // Each table record stands for its two property points.
  EXPECT_EQ(checksOf("411"), (std::vector<std::string>{"411.0 s0 c0 l1", "411.1 s0 c0 l1"}))
      << "1.2 does not select the table in the program";
  // 322 belongs to the mixture table, so it is checked at level 2 and not at level 1, which is
  // given by components.
  EXPECT_EQ(checksOf("322"), (std::vector<std::string>{"322.0 s0 c0 l2", "322.1 s0 c0 l2"}));
  EXPECT_EQ(table_.Item(0, 0), 6.0f) << "a changed float is stored back";
  EXPECT_EQ(mixture_.Item(0, 0), 0.0f);
  EXPECT_EQ(level_, 1) << "one past the last level of the last stream, which has none";
  // Geometry and the two streams' process data first, then level 1 of stream 0
  // and its first component.
  EXPECT_EQ(unitSets_.at(3), 2);
  EXPECT_EQ(unitSets_.at(4), 1);

  calls_.clear();
  // With rounding both components select their table: two components by two property points make 4
  // checks.
  c_.roundComponentTableSelector = true;
  checkInput(c_);
  EXPECT_EQ(checksOf("411").size(), 4u) << "the library rounds 1.2 to 1";
}

// Three levels with two components each must give six checks of record 401; running the components
// again for earlier levels would give more.
TEST_F(InputCheck, ComponentsAreCheckedOncePerPressureLevel) {
  c_.streamCount = 1;
  levels_ = {3};
  c_.needPPP = true;
  for (const char* level : {"1", "2", "3"}) {
    controls_[std::string("301/2/0/") + level] = "2";  // given by components
    controls_[std::string("301/5/0/") + level] = "2";  // two of them
  }
  checkInput(c_);
  EXPECT_EQ(checksOf("401"),
            (std::vector<std::string>{"401.0 s0 c0 l1", "401.0 s0 c1 l1", "401.0 s0 c0 l2",
                                      "401.0 s0 c1 l2", "401.0 s0 c0 l3", "401.0 s0 c1 l3"}));
  EXPECT_EQ(checksOf("301.0"),
            (std::vector<std::string>{"301.0 s0 c0 l1", "301.0 s0 c0 l2", "301.0 s0 c0 l3"}));
  EXPECT_TRUE(checksOf("322").empty()) << "no mixture table for data by components";
  EXPECT_EQ(level_, 4);
}

// The first logged check makes the size equal to cancelAt_, so the next reply is Cancel. The busy
// pointer and the status text have to be put back on this early way out too.
TEST_F(InputCheck, ACancelEndsThePassAndTheStatusIsRestored) {
  testing::RecordingMainWindow main;
  // setMainForm hands back the former window, which is set again at the end because main dies with
  // the test.
  MainWindowServices* old = setMainForm(&main);
  c_.streamCount = 2;
  cancelAt_ = 1;  // the first check's box answered Cancel
  gbFatalErrorFound = true;
  bool busyDuring = false;
  c_.newItemCheck = [&](ItemDataType&, const std::string&, std::int16_t, std::int16_t) {
    calls_.push_back("check");
    busyDuring = platform::busyPointerShown();
    EXPECT_EQ(main.status, "Checking Input File");
  };
  EXPECT_TRUE(checkInput(c_)) << "the fatal-error flag as the caller left it";
  EXPECT_EQ(calls_.size(), 1u);
  EXPECT_TRUE(busyDuring);
  EXPECT_FALSE(platform::busyPointerShown());
  EXPECT_EQ(main.status, "File ready for editing");
  setMainForm(old);
}

TEST_F(InputCheck, TheProgramsPassOverItsDataSet) {
  testing::RecordingMainWindow main;
  MainWindowServices* old = setMainForm(&main);
  testing::ScriptedPrompt prompt;  // the pass databank's values are all in range
  giStreamCount = 1;
  gbFatalErrorFound = false;
  EXPECT_EQ(CheckInputFile(), 0);
  EXPECT_EQ(giDataUnitSet, 1) << "the last stream's process units: BRITISH holds a capital S";
  EXPECT_EQ(main.status, "File ready for editing");
  setMainForm(old);
}

// The S is looked for first: BRITISH has both letters and gives 1, Brit has just the B and gives
// 2. Lower case counts for neither, which leaves si with 3.
TEST(UnitSetOfText, CapitalSThenB) {
  EXPECT_EQ(unitSetOfText("SI"), 1);
  EXPECT_EQ(unitSetOfText("BRITISH"), 1) << "a capital S anywhere";
  EXPECT_EQ(unitSetOfText("Brit"), 2);
  EXPECT_EQ(unitSetOfText("metric"), 3);
  EXPECT_EQ(unitSetOfText("si"), 3);
}

}  // namespace
}  // namespace keld::app

namespace keld::app {
namespace {

// The program's own databank has no geometry records 180 to 195: whatever the
// record-180 count, each geometry value that applies is checked once, with
// value set 0, in block order.
class ProgramsDatabankCheck : public testing::ProgramTest {};

TEST_F(ProgramsDatabankCheck, AGeometryBlockWithoutTheRecord180Group) {
  testing::TestFolder folder;
  gsProgramFolder = folder.path();
  std::filesystem::copy_file(KELD_PROGRAM_BANK, programDatabankPath());
  sb_LoadCompiledDatabank();
  giCalcMode = 1;
  giCalcModeMasks[0] = 1;
  std::vector<std::int16_t> block;
  for (std::int32_t p = 0; p <= fn_iGeomDataMax(); ++p)
    block.push_back(fn_objGeomData()->Item(0, static_cast<std::int16_t>(p))->iInpRecNum());
  std::vector<std::vector<std::int16_t>> checked;
  for (std::int16_t repeats : {0, 3}) {
    SCOPED_TRACE(repeats);
    InputCheckContext c = programInputCheckContext();
    c.record180Count = repeats;
    c.streamCount = 0;
    c.needPPP = false;
    std::vector<std::int16_t> geometry;
    c.newItemCheck = [&](ItemDataType& v, const std::string&, std::int16_t, std::int16_t set) {
      const std::int16_t r = v.iInpRecNum();
      if (r >= 100 && r < 200) geometry.push_back(r);
      EXPECT_FALSE(r >= 200 && r < 300) << "no streams, no process values";
      EXPECT_EQ(set, 0);
    };
    checkInput(c);
    EXPECT_GT(geometry.size(), 20u);
    // The search starts at the last match and does not step past it, so a record number that comes
    // twice in a row may match one entry twice. A record out of order sends next to the end, where
    // it stays, so one test after the loop is enough.
    auto next = block.begin();  // the checks follow the block's order
    for (std::int16_t r : geometry)
      next = std::find(next, block.end(), r);
    EXPECT_NE(next, block.end());
    checked.push_back(geometry);
  }
  EXPECT_EQ(checked[0], checked[1]);
}

// One case in the program's data set and in a library data set, both over
// the compiled KELD databanks: the two passes make the same calls, in the same
// order, apart from the library's rounding of record 401 item 5 (1.2 selects
// the component table in the library only).
TEST_F(ProgramsDatabankCheck, TheLibrarysPassMakesTheProgramsCalls) {
  testing::TestFolder folder;
  datamodel::DBDataSet programPPP;
  testing::loadProgramBanks(folder.path(), KELD_PROGRAM_BANK, KELD_PROGRAM_PPP, programPPP);
  // Hooks a table group of the program up to the bank just read and sizes its data: n blocks of
  // the group's items per stream, 10 for the mixture's levels and 20 for the components.
  auto tables = [](SpreadsheetGroup& g, auto records, auto items, auto enums, auto data, int n) {
    g.records = records, g.items = items, g.enums = enums, g.data = data;
    g.data->ReDimension(15, static_cast<std::int16_t>(n * items->Count()));
  };
  tables(gxtMixtureSprdSht, programPPP.gxtMixtureSprdShtRecords(),
         programPPP.gxtMixtureSprdShtItems(), programPPP.gxtMixtureSprdShtEnums(),
         programPPP.gfMixtureSprdShtData(), 10);
  tables(gxtCompSprdSht, programPPP.gxtCompSprdShtRecords(), programPPP.gxtCompSprdShtItems(),
         programPPP.gxtCompSprdShtEnums(), programPPP.gfCompSprdShtData(), 20);
  giCalcMode = 1, giCalcModeMasks[0] = 1;
  giStreamCount = 1, giPressureLevelCounts[0] = 2;

  datamodel::DBDataSet library;
  library.ProgramName("KELD");
  // Mode m gets bit m - 1, so mode 1 has mask 1, as giCalcModeMasks[0] above, and mode 8 has 128.
  for (std::int16_t m = 1; m <= 8; ++m)
    library.CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  library.CalculationMode(1);
  ASSERT_TRUE(library.sb_ReadCompiledDatabank(KELD_PROGRAM_BANK));
  library.NeedPPP(true);
  ASSERT_TRUE(library.sb_ReadPPPCompiledDataBank(KELD_PROGRAM_PPP));
  library.NumberOfStreams(1);
  library.NumberOfPressureLevels(0, 2);
  library.readerContext().iNumberOf180Records = 0;

  // Level 1 by two components, the first from its property tables (data
  // source entry 0, "1"), the second from entry 6, whose stored value both
  // banks are given as 1.2; level 2 with the mixture table (data source entry
  // 0). Enumerations are read back as the stored value of their entry.
  auto cells = [](datamodel::DBDataSet& bank, datamodel::DataTypes& stream,
                  datamodel::DataTypes& comp) {
    // A row holds the items of level 1, then those of level 2, and components follow each other
    // likewise. Item 2 of level 2 is therefore cell perLevel + 2.
    const std::int16_t perLevel = static_cast<std::int16_t>(bank.gxtPropertyItems()->Count());
    const std::int16_t perComponent = static_cast<std::int16_t>(bank.gxtCompItems()->Count());
    auto put = [](datamodel::DataTypes& t, long cell, std::int16_t n) {
      ItemDataType& v = *t.Item(0, static_cast<std::int16_t>(cell));
      v.iIntVal(n), v.sStrVal(datamodel::integerText(n));
    };
    put(stream, 2, 2), put(stream, 5, 2);
    put(stream, perLevel + 2, 1), put(stream, perLevel + 3, 0);
    put(comp, 5, 0), put(comp, perComponent + 5, 6);
    // iEnumIndex is the first row of the item's list in the common enumeration table, so entry 6
    // lies six rows on.
    const datamodel::ItemType& source = *bank.gxtCompItems()->Item(5);
    bank.gxtCompEnums()->Item(static_cast<std::int16_t>(source.iEnumIndex + 6))->sStoredVal = "1.2";
  };
  cells(programPPP, *gxtProperty.data, *gxtComp.data);
  cells(library, *library.gxtPropertyData(), *library.gxtCompData());

  // Takes the context by value and swaps just the two checks, so each side keeps its own data
  // access. The log is held by reference and has to outlive the pass.
  auto recording = [](InputCheckContext c, std::vector<std::string>& calls) {
    c.newItemCheck = [&calls](ItemDataType& v, const std::string& label, std::int16_t,
                              std::int16_t set) {
      calls.push_back(datamodel::trimBlanks(label) + " " + std::to_string(v.iInpRecNum()) +
                      " set " + std::to_string(set));
    };
    c.itemCheck = [&calls](ItemDataType&, const datamodel::RecordType& record,
                           datamodel::EnumTypes&, datamodel::ItemTypes&, std::int16_t offset,
                           std::int16_t stream, std::int16_t component, std::int16_t level) {
      calls.push_back(std::to_string(record.iRecNum) + "." + std::to_string(offset) + " s" +
                      std::to_string(stream) + " c" + std::to_string(component) + " l" +
                      std::to_string(level));
    };
    return c;
  };
  testing::RecordingMainWindow main;
  MainWindowServices* old = setMainForm(&main);
  std::vector<std::string> program, inLibrary;
  checkInput(recording(programInputCheckContext(), program));
  checkInput(recording(datamodel::libraryInputCheckContext(library), inLibrary));
  setMainForm(old);

  std::vector<std::string> tableRecords;
  // The full stop ends the number, so the prefix cannot match a longer record number.
  for (std::int16_t r = 0; r < gxtCompSprdSht.records->Count(); ++r)
    tableRecords.push_back(std::to_string(gxtCompSprdSht.records->Item(r)->iRecNum) + ".");
  // The blanks around c1 keep c10 to c19 out.
  auto secondComponentsTable = [&](const std::string& call) {
    return call.find(" c1 ") != std::string::npos &&
           std::any_of(tableRecords.begin(), tableRecords.end(),
                       [&](const std::string& r) { return call.rfind(r, 0) == 0; });
  };
  auto firstComponentsTable = [&](const std::string& call) {
    return call.rfind(tableRecords.at(0), 0) == 0 && call.find(" c0 l1") != std::string::npos;
  };
  // Shows that the program reaches the table at all; otherwise the zero for the second component
  // would prove nothing.
  EXPECT_GT(std::count_if(program.begin(), program.end(), firstComponentsTable), 0)
      << "the table of a component whose data source is 1";
  EXPECT_EQ(std::count_if(program.begin(), program.end(), secondComponentsTable), 0);
  EXPECT_GT(std::count_if(inLibrary.begin(), inLibrary.end(), secondComponentsTable), 0);
  // The rounding difference is taken out once it has been counted, and what is left must be equal
  // in content and order.
  inLibrary.erase(std::remove_if(inLibrary.begin(), inLibrary.end(), secondComponentsTable),
                  inLibrary.end());
  EXPECT_GT(program.size(), 100u);
  EXPECT_EQ(inLibrary, program);
  EXPECT_NE(std::find(program.begin(), program.end(),
                      std::to_string(gxtMixtureSprdSht.records->Item(0)->iRecNum) + ".0 s0 c0 l2"),
            program.end())
      << "the mixture table of level 2";
}

}  // namespace
}  // namespace keld::app
