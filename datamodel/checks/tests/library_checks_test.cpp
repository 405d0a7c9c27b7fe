// The library's item check of old-style values and its check pass, on a data
// set of the compiled KELD databanks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datamodel/checks/library_checks.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/tests/reader_fixture.h"
#include "platform/tests/test_folder.h"

namespace keld::datamodel {
namespace {

using testing::keldDataSet;
using Boxes = testing::RecordBoxes;

// A data set of the compiled KELD databanks with the library's own routines
// behind its seams.
class KeldDataSetTest : public ::testing::Test {
 protected:
  // The seams are shared by all data sets, so they are reset before the test as well as after it;
  // a replacement left by another test would otherwise answer here.
  void SetUp() override {
    resetReaderWriterSeams();
    ds_ = keldDataSet();
  }
  void TearDown() override { resetReaderWriterSeams(); }
  std::unique_ptr<DBDataSet> ds_;
};

// Stores one value as the user's input, with its real, integer and text parts given separately, so
// a test can set just the part that the check will read back.
void put(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step,
         float real, std::int16_t n, const std::string& text) {
  ItemDataType v;
  v.fFloatVal(real), v.iIntVal(n), v.sStrVal(text);
  std::int16_t type = 0;
  ds.sb_PutInputValue(r, i, index, step, v, type, idsUser, false, false, false);
}

// A value of KELD's X side is checked in the X side's unit set against the
// X side's limits, as the engine checks it: the inlet pressure 204.3 may
// reach 500 bar on the tube side but 100 bar on the X side, and the X side's
// records from 250 on, held at the tube side's value set, are in the X
// side's units.
TEST_F(KeldDataSetTest, AnXSideValueHasTheXSidesUnitsAndLimits) {
  // One value of the process block with the unit set of the X side (1 SI, 2 British). The result
  // and the box are separate expectations, because a value beyond the expected range only shows a
  // box and still returns 0.
  struct Case {
    const char* why;
    std::int16_t record, item, set, xSideUnits;
    float value;
    std::int16_t result;
    const char* box;  // a part of the one box shown, "" for none
  };
  // The British rows prove the conversion: 1000 psi is about 69 bar and stays under the expected
  // 80, while 5 in is 127 mm and passes the 20 mm limit. The same 5 in millimetres gives no box.
  const Case cases[] = {
      {"200 bar on the tube side: beyond the expected range only", 204, 3, 0, 1, 200, 0,
       "Permitted range: \t0 and 500"},
      {"200 bar on the X side: beyond its permitted 100 bar", 204, 3, 1, 1, 200, 1,
       "Input Value 200 out of Permitted range.\r\n\r\nPermitted range: \t0 and 100\r\n"},
      {"90 bar on the X side: permitted, beyond the expected 80", 204, 3, 1, 1, 90, 0,
       "Expected range: \t0 and 80\r\nPermitted range: \t0 and 100"},
      {"1000 psi on a British X side, 69 bar", 204, 3, 1, 2, 1000, 0, ""},
      {"1000 bar on the SI tube side beside a British X side", 204, 3, 0, 2, 1000, 1,
       "Permitted range: \t0 and 500"},
      {"5 in of fouling on a British X side, beyond 20 mm", 253, 1, 0, 2, 5, 1,
       "Input Value 5 out of Permitted range."},
      {"5 mm of fouling on an SI X side", 253, 1, 0, 1, 5, 0, ""},
  };
  ds_->NumberOfStreams(2);
  NewItemTypes& items = *ds_->gxtItems();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    // The tube side is SI in every case. Both unit sets are written again for each row, since the
    // rows share one data set.
    ds_->UnitsCurrentBlocks(0, 2, 1);
    ds_->UnitsCurrentBlocks(1, 2, k.xSideUnits);
    std::int16_t index = 0;
    // The check takes a position in the definition table, not a record and item number, so the
    // position is searched for first.
    while (index < items.Count() && !items.Item(index)->RecordIs(k.record, k.item))
      ++index;
    ASSERT_LT(index, items.Count());
    ItemDataType v;
    v.fFloatVal(k.value), v.sStrVal(generalText(k.value));
    // Declared before the check so that it catches the box, and anew for each case so that the
    // count covers that case alone.
    Boxes boxes;
    EXPECT_EQ(ds_->NewItemErrorCheck(v, "Process", *ds_->gxtEnums(), items, index, k.set, 0),
              k.result);
    if (*k.box == '\0') {
      EXPECT_TRUE(boxes.boxes.empty()) << boxes.all();
    } else {
      ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.all();
      EXPECT_NE(boxes.boxes[0].text.find(k.box), std::string::npos) << boxes.all();
    }
  }
}

// Runs the old-style check on single values in SI units, against a small stream databank written
// to a temporary folder.
class LibraryItemCheck : public KeldDataSetTest {
 protected:
  void SetUp() override {
    KeldDataSetTest::SetUp();
    ds_->readerContext().giUnits = 1;
    // The check only ever sets this flag, so it has to start false for a test to see that a real
    // was reset.
    ds_->CreateExecutionFile = false;
    ds_->sUDBName = (std::filesystem::path(folder_.path()) / "streams.udb").string();
    // Two streams, each opened by a 301 line with its code: 003 is entry 0 and 007 is entry 1. The
    // 302 line between them must not count as an entry.
    std::ofstream(ds_->sUDBName) << "301  003 Oil\r\n 302 data\r\n301  007 Gas\r\n";
  }
  void TearDown() override {
    ds_->readerContext().giUnits = 1;
    KeldDataSetTest::TearDown();
  }
  // Checks position p of the stream record (or of the first component table
  // record of `table`) for stream 0 at level 1.
  ItemDataType check(std::int16_t p, float real, const std::string& text, std::int16_t n = 0,
                     std::int16_t table = 0) {
    ItemDataType v;
    v.fFloatVal(real), v.iIntVal(n), v.sStrVal(text);
    RecordTypes& records = table ? *ds_->gxtCompSprdShtRecords() : *ds_->gxtPropertyRecords();
    std::int16_t r = 0;
    // With table 0 the condition fails at once and r stays 0, the stream record; otherwise r stops
    // at the first record with that number.
    while (table && records.Item(r)->iRecNum != table)
      ++r;
    ItemTypes& items = table ? *ds_->gxtCompSprdShtItems() : *ds_->gxtPropertyItems();
    EnumTypes& enums = table ? *ds_->gxtCompSprdShtEnums() : *ds_->gxtPropertyEnums();
    // The result is 0 even after a repair, so the tests judge by the value returned from here.
    EXPECT_EQ(ds_->ItemErrorCheck(v, *records.Item(r), enums, items, p, 0, 0, 1), 0);
    return v;
  }
  platform::test::TestFolder folder_;
};

// Offsets within the stream record as the item check takes them. kSource also serves as the item
// number when the tests store a value with put.
constexpr std::int16_t kSource = 3, kUserCode = 4, kComponents = 5, kPhase = 6, kVle = 7,
                       kMixing = 8, kLowerTemperature = 10, kPressureDependence = 13,
                       kOutputToDatabank = 19;
const std::string kHead = "Stream Data / ";

// One row per row of the check's decision table, with the exact box.
TEST_F(LibraryItemCheck, TheDecisionTable) {
  // One input with all that may change. The n given is often different from nAfter on purpose, to
  // show that the check wrote the integer. A leading blank in textAfter is significant, and table
  // 0 means the stream record.
  struct Row {
    std::int16_t position;
    float real;
    const char* text;
    std::int16_t n;
    const char* box;  // "" for none
    const char* textAfter;
    std::int16_t nAfter;
    bool marked;  // CreateExecutionFile
    const char* why;
    std::int16_t table = 0;
  };
  const std::string expected = kHead + "Lower Temperature Limit\r\nInput value 800 out of Expected "
                                       "range.\r\n Must be between -272.15 and 1726.85";
  const std::string blank = kHead + "Lower Temperature Limit\r\nInput Value 2000 out of Permitted "
                                    "range.\r\n Must be between -272.15 and 1726.85\r\nInput "
                                    "value set to blank.";
  const std::string density = "Liquid Density / Liquid Density1\r\nInput Value 20000 out of "
                              "Permitted range.\r\n Must be between 10 and 10000\r\nInput value "
                              "set to 0.";
  const std::string vleExpected = kHead + "VLE Method\r\nInput value 20 out of Expected range.\r\n"
                                          " Must be between 0 and 32";
  const std::string vleReset = kHead + "VLE Method\r\nInput value 40 out of Permitted range.\r\n "
                                       "Must be between 0 and 32\r\nInput value set to 0.";
  const std::string components = kHead + "Number of Components\r\nInput value 21 out of "
                                         "Permitted range.\r\n Must be between 0 and 20\r\n"
                                         "Input value set to 0.";
  const std::string yesNo = kHead + "Output to User Databank\r\nInput value of 2 must be 1 for "
                                    "yes or 2 for no.\r\nInput value set to the default of 0.";
  // The limits lie a little outside the whole codes, so 2 is inside -0.1 to 2.1 and 3 is not.
  const std::string dependence = kHead + "Pressure Dependence\r\nInput value 3 out of Permitted "
                                         "range.\r\n Must be between -0.1 and 2.1\r\nInput value "
                                         "set to 0.";
  const std::string illegal = kHead + "Phase\r\nInput value of 7 is illegal.\r\nInput value set "
                                      "to the default of 2 selecting Two-phase";
  // Neighbouring rows differ in one respect to pin down a boundary: 20 and 21 components, or 800
  // and 2000 degrees. For kSource the integer becomes the position of the entry whose stored text
  // matches, so "3.0" gives 1 while "3" gives 3. For kPhase ".5" the integer starts at 9, so the 0
  // afterwards comes from the check.
  const Row rows[] = {
      {kLowerTemperature, 1e30f, "800", 0, "", "800", 0, false, "the unset marker"},
      {kLowerTemperature, 800, " * ", 0, "", " *", 0, false, "no value given"},
      {kLowerTemperature, 20, "20", 0, "", "20", 0, false, "a real inside both ranges"},
      {kLowerTemperature, 800, "800", 0, expected.c_str(), "800", 0, false,
       "inside the permitted range only: the permitted limits"},
      {kLowerTemperature, 2000, "2000", 0, blank.c_str(), "", 0, true, "a default of Blank"},
      {0, 20000, "20000", 0, density.c_str(), "0", 0, true, "another default, converted", 412},
      {kVle, 0, "20", 20, vleExpected.c_str(), "20", 20, false, "an integer outside expected"},
      {kVle, 0, "40", 40, vleReset.c_str(), " 0", 0, false, "an integer outside permitted"},
      {kComponents, 0, "20", 20, "", "20", 20, false, "an integer on its upper limit"},
      {kComponents, 0, "21", 21, components.c_str(), " 0", 0, false, "one above it"},
      {kOutputToDatabank, 0, "x", 1, "", "x", 1, false, "yes"},
      {kOutputToDatabank, 0, "x", 0, "", "x", 0, false, "no"},
      {kOutputToDatabank, 0, "x", 2, yesNo.c_str(), "x", 1, false, "2 read from a deck"},
      {kPressureDependence, 0, "2", 2, "", "2", 2, false, "the engine's code 2, used"},
      {kPressureDependence, 0, "3", 3, dependence.c_str(), " 0", 0, false,
       "beyond the engine's: not set, which the engine decides"},
      {kPhase, 0, "2.0", 0, "", "2", 2, false, "a stored value"},
      {kMixing, 0, "3", 0, "", "3", 3, false, "a number in the expected range"},
      {kPhase, 0, "7", 0, illegal.c_str(), "2", 2, false, "otherwise the default entry"},
      {kPhase, 0, ".5", 9, "", ".5", 0, false, "no entry, but a number in the expected range"},
      {kSource, 0, ".5", 0, "", "3", 3, false, "nothing before the point: the default, silently"},
      {kSource, 0, "3.0", 0, "", "3.0", 1, false, "the entry that stores 3.0"},
      {kSource, 0, "3", 0, "", "3", 3, false, "the entry that stores 3"},
  };
  // Without this the yes/no and enumeration rows would pass untested, as the end of the test
  // shows.
  ds_->ReadQRI = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Cleared for each row, or the flag from a reset real would still be set in the rows after it.
    ds_->CreateExecutionFile = false;
    Boxes boxes;
    ItemDataType v = check(row.position, row.real, row.text, row.n, row.table);
    // An assertion rather than an expectation, because the lines below index the first box.
    ASSERT_EQ(boxes.boxes.size(), *row.box ? 1u : 0u);
    if (*row.box) {
      EXPECT_EQ(boxes.boxes[0].text, row.box);
      EXPECT_EQ(boxes.boxes[0].title, "Warning");
    }
    EXPECT_EQ(trimBlanks(v.sStrVal()), trimBlanks(row.textAfter));
    // The trimmed comparison above hides the blank in front of a reset integer, so it is tested
    // here by itself. The row with " * " comes this way too, its own text starting with a blank.
    if (row.textAfter[0] == ' ') {
      EXPECT_EQ(v.sStrVal()[0], ' ') << "the integer's leading blank";
    }
    EXPECT_EQ(v.iIntVal(), row.nAfter);
    EXPECT_EQ(ds_->CreateExecutionFile, row.marked);
    // Holds for rows without a box as well, since the check stores 1 as it starts.
    EXPECT_EQ(ds_->LastMessageAnswer(), 1);
  }
  // The values that were repaired above, 2 for yes/no and an illegal phase 7, now keep their
  // integers and show no box.
  ds_->ReadQRI = false;
  Boxes none;
  EXPECT_EQ(check(kOutputToDatabank, 0, "x", 2).iIntVal(), 2) << "not while no deck is read";
  EXPECT_EQ(check(kPhase, 0, "7", 5).iIntVal(), 5);
  EXPECT_TRUE(none.boxes.empty());
}

// The meaning of a user code depends on the source stored in the same record, which the check
// reads back from the data set. The same item is therefore checked under two sources.
TEST_F(LibraryItemCheck, UserDatabankCodesBySource) {
  ds_->ReadQRI = true;
  put(*ds_, 301, kSource, 0, 1, 0, 0, "1");  // entry 0: direct input
  {
    Boxes none;
    EXPECT_EQ(check(kUserCode, 0, "7.6").iIntVal(), 8) << "taken as its number";
    EXPECT_TRUE(none.boxes.empty());
  }
  // Replaces the source stored above. From here the code is looked up in streams.udb, so the text
  // "7" finds 007 and the integer becomes its position 1, not 7.
  put(*ds_, 301, kSource, 0, 1, 0, 2, "2");  // entry 2: the stream user databank
  {
    Boxes none;
    ItemDataType v = check(kUserCode, 0, "7");
    EXPECT_EQ(v.iIntVal(), 1) << "the databank's second entry";
    EXPECT_EQ(trimBlanks(v.sStrVal()), "7");
    EXPECT_TRUE(none.boxes.empty());
  }
  Boxes boxes;
  // No stream has the code 9, so the integer is 0 and the text is emptied.
  ItemDataType v = check(kUserCode, 0, "9");
  EXPECT_EQ(v.iIntVal(), 0);
  EXPECT_EQ(trimBlanks(v.sStrVal()), "");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The title shows that this box comes from the numbered message catalogue and not from the
  // check's own "Warning" box; its lines are also parted by \r alone.
  EXPECT_EQ(boxes.boxes[0].title, " Warning Message  29");
  EXPECT_EQ(boxes.boxes[0].text,
            "User databank code number incorrect or\rdatabank file does not exist.\rSet to first "
            "enumeration value.\rCheck your input data.");
}

// Record 322 (a stream's specific enthalpy) takes the heat-load quantity when
// the stream gives a flowrate for its heat-load data (record 301 item 15),
// the latent-heat quantity otherwise. In British units 1E5 lies beyond the
// expected 8598 Btu/lb but inside the expected 6.8E7 Btu/h.
TEST_F(LibraryItemCheck, Record322TakesItsQuantityFromItem15OfRecord301) {
  ds_->readerContext().giUnits = 2;
  RecordTypes& records = *ds_->gxtMixtureSprdShtRecords();
  std::int16_t r = 0;
  while (records.Item(r)->iRecNum != 322)
    ++r;
  // Checks the same 1E5 each time, so a different outcome can come only from what the data set
  // holds. A value beyond the expected range alone is reported but not reset, hence the unchanged
  // real.
  auto check322 = [&] {
    ItemDataType v;
    v.fFloatVal(1e5f), v.sStrVal("100000");
    ds_->ItemErrorCheck(v, *records.Item(r), *ds_->gxtMixtureSprdShtEnums(),
                        *ds_->gxtMixtureSprdShtItems(), 0, 0, 0, 1);
    EXPECT_EQ(v.fFloatVal(), 1e5f) << "the value itself is left as it was";
  };
  {
    Boxes boxes;
    check322();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("out of Expected range"), std::string::npos);
  }
  // A flowrate of 2.5 in item 15 is the only change between the two checks. The block above has
  // ended the first recorder, so the next one counts from nothing.
  put(*ds_, 301, 15, 0, 1, 2.5f, 0, "2.5");
  Boxes none;
  check322();
  EXPECT_TRUE(none.boxes.empty());
}

// The pass through the data set's seams: which values reach which check.
class LibraryPass : public KeldDataSetTest {
 protected:
  void SetUp() override {
    // The base SetUp must come first: it resets the seams and would wipe out the recorders
    // installed below.
    KeldDataSetTest::SetUp();
    ds_->readerContext().iNumberOf180Records = 0;
    calls().clear();
    readerWriterSeams().fn_iNewItemRangeCheck =
        [](ItemDataType& v, const std::string&, NewEnumTypes&, NewItemTypes&, std::int16_t,
           std::int16_t set, std::int16_t, DBDataSet& ds) -> std::int16_t {
      calls().push_back(std::to_string(v.iInpRecNum()) + " set " + std::to_string(set));
      // The call is recorded before the comparison, so cancelAt 1 answers the first call with 2, a
      // cancel. With cancelAt 0 no call matches, as the list then holds at least one entry.
      ds.readerContext().iLastMessageAnswer = cancelAt() == calls().size() ? 2 : 1;
      return 0;
    };
    readerWriterSeams().fn_iItemRangeCheck = [](ItemDataType&, RecordType& record, EnumTypes&,
                                                ItemTypes&, std::int16_t offset,
                                                std::int16_t stream, std::int16_t component,
                                                std::int16_t level, DBDataSet&) -> std::int16_t {
      // Written as record.offset, stream, component and level; the first value of record 301 for
      // stream 0 at level 1 reads "301.0 s0 c0 l1".
      calls().push_back(std::to_string(record.iRecNum) + "." + std::to_string(offset) + " s" +
                        std::to_string(stream) + " c" + std::to_string(component) + " l" +
                        std::to_string(level));
      return 0;
    };
  }
  // Static, because the recording lambdas capture nothing. It outlives each test, so SetUp clears
  // it.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
  }
  static std::size_t& cancelAt() {
    static std::size_t n = 0;
    return n;
  }
  // The calls of records from `lo` to `hi`.
  std::size_t count(double lo, double hi) const {
    // Each recorded call begins with its record number, which places it in the range; both bounds
    // are included.
    std::size_t n = 0;
    for (const std::string& c : calls())
      if (readLeadingNumber(c) >= lo && readLeadingNumber(c) <= hi) ++n;
    return n;
  }
  // Counts exact matches of the whole text, so a call for another stream or level is not counted.
  std::size_t count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls().begin(), calls().end(), call));
  }
};

TEST_F(LibraryPass, StreamsLevelsAndTheFatalErrorFlag) {
  // Set explicitly because the static would keep a value from an earlier test.
  cancelAt() = 0;
  ds_->NumberOfStreams(0);
  EXPECT_EQ(fn_iCheckInputData(*ds_), 0);
  EXPECT_GT(count(100, 199), 10u) << "the geometry block";
  EXPECT_EQ(count(200, 299), 0u) << "no streams: no process value";
  EXPECT_EQ(count(300, 499), 0u) << "and no property table";

  calls().clear();
  ds_->NumberOfStreams(1);
  ds_->NumberOfPressureLevels(0, 1);
  // Set by hand, since the recorders never touch it: the pass only reports the flag as it finds
  // it.
  ds_->FatalErrorFound = true;
  EXPECT_EQ(fn_iCheckInputData(*ds_), -1);
  EXPECT_TRUE(ds_->CheckInputFile());
  EXPECT_TRUE(ds_->FatalErrorFound) << "the pass never changes the flag";
  EXPECT_GT(count(200, 299), 10u);
  // The pass has run twice since the list was cleared, once directly and once through
  // CheckInputFile, so one call a pass makes 2.
  EXPECT_EQ(count("301.0 s0 c0 l1"), 2u) << "the stream's values at its level, once a pass";
  ds_->FatalErrorFound = false;
  EXPECT_FALSE(ds_->CheckInputFile());

  calls().clear();
  // The stream and its level remain, so the missing property calls are due to this setting alone.
  ds_->NeedPPP(false);
  ds_->CheckInputFile();
  EXPECT_EQ(count(300, 499), 0u) << "no property data needed";
}

TEST_F(LibraryPass, ACancelEndsThePass) {
  cancelAt() = 1;
  ds_->CheckInputFile();
  EXPECT_EQ(calls().size(), 1u);
  // Put back because the static is shared with the other tests of this class.
  cancelAt() = 0;
}

// The deck writer clears the fatal-error flag and runs the pass with the
// file-save context before it writes; a value the pass resets is saved
// reset, and the pass's result does not stop the save.
TEST(LibraryPassOnSave, TheDeckWriterRunsThePass) {
  // There is no fixture here, so the test resets the seams itself at the start and at the end.
  resetReaderWriterSeams();
  auto ds = keldDataSet();
  static std::int16_t context;
  static bool fatal;
  // Starting values that the assertions would reject: if the writer never called the pass, context
  // would stay -1 and fatal true.
  context = -1, fatal = true;
  // Notes the state in which the writer calls the pass, then runs the library's own pass so that
  // the value is really checked and reset.
  readerWriterSeams().fn_iCheckInputData = [](DBDataSet& d) -> std::int16_t {
    context = d.SuppressWarningsCurrent;
    fatal = d.FatalErrorFound;
    return fn_iCheckInputData(d);
  };
  ds->FatalErrorFound = true;
  ds->NumberOfStreams(1);
  ds->NeedPPP(false);  // a case without property data: one box, from the geometry value
  ItemStdDataTypes& geometry = *ds->gxtGeomData();
  NewItemTypes& items = *ds->gxtItems();
  std::int16_t p = 0;
  // Looks for an integer whose permitted maximum is below 30000, so that 32000 is surely too large
  // and yet fits in 16 bits. Its default must be Blank, as the test expects an empty text after
  // the reset.
  for (; p < geometry.Count(); ++p) {
    const NewItemType& d = *items.Item(geometry.Item(0, p)->iItemIndex());
    if (d.iDataType == 1 && d.iErrorCode != 0 && d.iMode != 0 && d.iCalculationMode == 0 &&
        trimBlanks(d.sStrDef) == "Blank" && d.fMaxPerVal < 30000)
      break;
  }
  ASSERT_LT(p, geometry.Count()) << "an integer geometry item with a range and no default";
  ItemDataType& value = *geometry.Item(0, p);
  value.iIntVal(32000), value.sStrVal("32000");
  platform::test::TestFolder folder;
  const std::string file = folder.path() + "/case.KDI";
  Boxes boxes;
  // Success although the pass reset a value and showed a box on the way.
  EXPECT_EQ(ds->sb_WriteInputData(file), 0);
  EXPECT_EQ(context, 4);
  EXPECT_FALSE(fatal);
  EXPECT_EQ(trimBlanks(value.sStrVal()), "")
      << "reset by the pass before the deck was written: unset, as its Blank default says";
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("Input value 32000 out of Permitted range.\r\n\r\n"
                                     "Permitted range: \t"),
            std::string::npos);
  // For a Blank default this box does not announce a new value, unlike the old-style check's
  // "Input value set to blank."
  EXPECT_EQ(boxes.boxes[0].text.find("set to"), std::string::npos) << boxes.boxes[0].text;
  resetReaderWriterSeams();
}

}  // namespace
}  // namespace keld::datamodel
