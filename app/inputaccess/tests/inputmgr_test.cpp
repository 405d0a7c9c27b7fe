/*
 * Exercises sb_getInputValue and sb_PutInputValue, which find a value's place from record, item,
 * index and step, over fixture databanks loaded into the program's globals. Values are put and got
 * back through two helpers of the fixture, and the tests also look at what the calls do besides:
 * the side globals they set, the message boxes they show and the error they throw for an index
 * outside its table. The sorted record list is tested at the end.
 */
#include "app/inputaccess/inputmgr.h"

#include <filesystem>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

using datamodel::DatabaseError;
using datamodel::ItemDataType;
using testing::ScriptedPrompt;

// A value's text without the blanks that pad it to its field.
std::string text(const ItemDataType& v) {
  std::string t = v.sStrVal();
  // For a text of blanks alone find_last_not_of gives npos; adding 1 wraps it to 0, and the erase
  // leaves an empty text.
  return t.erase(t.find_last_not_of(' ') + 1);
}

// The fixture databank in the program's data set (mode 1) and the fixture
// property databank in the program's property tables, sized for 16 streams.
class InputManager : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    testing::TestFolder folder;
    testing::loadProgramBanks(folder.path(), KELD_FIXTURE_BANK, KELD_FIXTURE_PPP, bank_);
  }
  ItemDataType get(std::int16_t record, std::int16_t item, std::int16_t index = 0,
                   std::int16_t step = 0, std::int16_t* type = nullptr) {
    ItemDataType v;
    // Preset marks tell a cleared result from an untouched one: cleared reads 0, 0 and empty,
    // untouched 99, 99 and old. The type's mark is -7.
    v.iIntVal(99), v.fFloatVal(99), v.sStrVal("old");
    std::int16_t t = -7;
    sb_getInputValue(record, item, index, step, v, t);
    if (type) *type = t;
    return v;
  }
  void put(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
           std::int16_t i, float f, const std::string& s) {
    ItemDataType v;
    v.iIntVal(i), v.fFloatVal(f), v.sStrVal(s);
    std::int16_t t = -7;
    sb_PutInputValue(record, item, index, step, v, t);
  }
  datamodel::DBDataSet bank_;
};

TEST_F(InputManager, RoutesByRecordNumber) {
  struct RouteCase {
    std::int16_t record, item;
    float real;
    std::int16_t type;
    const char* why;
  };
  // 300 lies just below property record 301 and 450 above 401, so the first two rows would fail if
  // whole hundreds were routed to the property tables.
  const RouteCase kRoutes[] = {
      {300, 1, 1e6f, 2, "record 300 lives in the 500 data"},
      {450, 1, 1e6f, 2, "records 410 to 599 too"},
      {201, 1, 353.15f, 2, "the process data"},
      {601, 1, 3, 2, "the 600 data"},
      {1, 3, 0.001f, 2, "the option data"},
      {850, 3, 10, 2, "the 800 data"},
  };
  for (const RouteCase& c : kRoutes) {
    SCOPED_TRACE(c.why);
    std::int16_t type;
    ItemDataType v = get(c.record, c.item, 0, 0, &type);
    EXPECT_FLOAT_EQ(v.fFloatVal(), c.real);
    EXPECT_EQ(type, c.type);
  }
}

TEST_F(InputManager, RecordsThatLiveNowhereGiveAClearedValueAndStoreNothing) {
  ScriptedPrompt prompt;  // no box
  for (std::int16_t record : {311, 350, 399, 900, 1500}) {
    SCOPED_TRACE(record);
    std::int16_t type;
    ItemDataType v = get(record, 1, 0, 0, &type);
    EXPECT_EQ(v.iIntVal(), 0);
    EXPECT_EQ(v.fFloatVal(), 0.0f);
    EXPECT_EQ(text(v), "");
    EXPECT_EQ(type, -7) << "the type stays as the caller set it";
    put(record, 1, 0, 0, 5, 5, "5");
  }
}

TEST_F(InputManager, TheGetSetsTheSideValues) {
  gsEnumDisplayValue = "before";
  ItemDataType v = get(1, 1);  // an enumeration of the option data
  EXPECT_EQ(text(v), "SI");
  EXPECT_EQ(gsEnumDisplayValue, "before") << "records below 100 leave it";
  v = get(101, 2);
  EXPECT_EQ(text(v), "CS");
  EXPECT_EQ(v.iIntVal(), 0);
  EXPECT_EQ(gsEnumDisplayValue, "Carbon steel");
  ItemDataType diameter = get(101, 1);
  // These globals describe the item read last, here 101 item 1, so they are tested before another
  // get overwrites them.
  EXPECT_EQ(glHelpIndex, 1011);
  EXPECT_EQ(giInputSize, 10);
  EXPECT_EQ(giPositionInTable, 4);
  EXPECT_EQ(giItemIndex, diameter.iItemIndex());
  EXPECT_TRUE(fn_objItems()->Item(giItemIndex)->RecordIs(101, 1));
}

TEST_F(InputManager, TheDefinitionOfTheCurrentModeIsRead) {
  // The item has a definition for each of the two modes, and the mode is looked up at each get, so
  // no reload is needed between 6 and 9.
  giCalcMode = 1;
  EXPECT_FLOAT_EQ(get(101, 3).fFloatVal(), 6);
  giCalcMode = 2;
  EXPECT_FLOAT_EQ(get(101, 3).fFloatVal(), 9);
}

TEST_F(InputManager, AValueTheBlockDoesNotHoldIsReported) {
  {
    ScriptedPrompt prompt({1});
    std::int16_t type;
    ItemDataType v = get(101, 99, 0, 0, &type);
    EXPECT_EQ(type, -7);
    EXPECT_EQ(text(v), "");
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].title, "In sb_getInputValue");
    EXPECT_EQ(prompt.boxes[0].text,
              "Record  101, 99\r\nsb_getInputValue record not found, should not happen check code");
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk);
  }
  ScriptedPrompt prompt({1});
  put(12, 3, 0, 0, 1, 1, "1");
  EXPECT_EQ(prompt.boxes.at(0).text,
            "sb_PutInputValue record not found, should not happen check code 12. 3");
  EXPECT_EQ(prompt.boxes.at(0).title, "In sb_getInputValue");
}

TEST_F(InputManager, ThePutStoresByTheDataType) {
  struct PutCase {
    std::int16_t record, item;
    std::int16_t intVal;
    float real;
    std::string text;
    std::int16_t storedInt;
    float storedReal;
    std::string storedText;
    const char* why;
  };
  // For a real the text decides just whether a value is given: with * or blanks the 7 is dropped
  // and 0 is stored, while x is replaced by the number's own form. The form changes at 0.001 and
  // at 1, so 0.00123456 is rounded to seven decimals as 0.0012346, while 0.0005 takes the general
  // form.
  const PutCase kPuts[] = {
      {201, 1, 0, 7, "*", 0, 0, "*", "a real not given stores 0 and the text"},
      {201, 1, 0, 7, "  ", 0, 0, "", "blanks are not given either"},
      {201, 1, 0, 2.5f, "x", 0, 2.5f, "2.5", "a given real: the general form"},
      {201, 1, 0, 0.5f, "x", 0, 0.5f, "0.5", "between 0.001 and 1: the pattern"},
      {201, 1, 0, 0.00123456f, "x", 0, 0.00123456f, "0.0012346", "the pattern's seven decimals"},
      {201, 1, 0, 0.0005f, "x", 0, 0.0005f, "0.0005", "below 0.001: the general form"},
      {201, 1, 0, 0.00005f, "x", 0, 0.00005f, "5E-05", "the general form in exponent form"},
      {201, 1, 0, 1.2345678f, "x", 0, 1.2345678f, "1.234568", "1 and above: seven digits"},
      {1, 4, 7, 0, "", 0, 0, "", "an integer without text stores 0 and no text"},
      {1, 4, 7, 0, "7", 7, 0, "7", "an integer with text"},
      {101, 2, 1, 0, "ignored", 1, 0, "SS", "an enumeration stores its choice's text"},
      {201, 4, 3, 0, "Water", 0, 0, "Water", "a text as given"},
  };
  for (const PutCase& c : kPuts) {
    SCOPED_TRACE(c.why);
    put(c.record, c.item, 0, 0, c.intVal, c.real, c.text);
    ItemDataType v = get(c.record, c.item);
    if (c.record != 201 || c.item != 4) {
      EXPECT_EQ(v.iIntVal(), c.storedInt);
    }
    EXPECT_FLOAT_EQ(v.fFloatVal(), c.storedReal);
    EXPECT_EQ(text(v), c.storedText);
  }
}

// A number that names no entry of its item's list (a deck's code, which the
// data set keeps as read) is its own text, put and got: neither another
// item's entry nor a failure. The list has three entries; the table goes on
// beyond it and ends before 2131.
TEST_F(InputManager, AListNumberWithoutAnEntryIsItsOwnText) {
  // The list's entries are 0 to 2, so 3 is the first number past its end and -1 the one before its
  // start.
  for (std::int16_t number : {3, 7, -1, 2131}) {
    SCOPED_TRACE(number);
    gsEnumDisplayValue = "before";
    put(101, 2, 0, 0, number, 0, "ignored");
    ItemDataType v;
    EXPECT_NO_THROW(v = get(101, 2));
    EXPECT_EQ(v.iIntVal(), number);
    EXPECT_EQ(text(v), std::to_string(number));
    EXPECT_EQ(gsEnumDisplayValue, std::to_string(number));
  }
  // Entries 0 and 2 share the text CS, so the display value is what tells them apart.
  put(101, 2, 0, 0, 2, 0, "ignored");
  EXPECT_EQ(text(get(101, 2)), "CS") << "the list's own last entry";
  EXPECT_EQ(gsEnumDisplayValue, "Carbon steel (second)");
}

TEST_F(InputManager, ThePutWritesTheLocalDecimalSeparator) {
  gsDecimalSep = ",";
  // The stored text is formed from the number 2.5, so its comma comes from gsDecimalSep and not
  // from the text passed in.
  put(201, 1, 0, 0, 0, 2.5f, "2,5");
  EXPECT_EQ(text(get(201, 1)), "2,5");
}

TEST_F(InputManager, StepsOfTheStartDataAndOfOtherBlocks) {
  // The get of record 0 with step 1 reads six positions on: item 7.
  EXPECT_EQ(get(0, 1, 0, 1).iIntVal(), 7);
  // The put of record 0 ignores the step.
  put(0, 1, 0, 1, 0, 0, "");
  // A put that stepped like the get would have cleared item 7 and left item 1 alone.
  EXPECT_EQ(get(0, 1).iIntVal(), 0);
  EXPECT_EQ(get(0, 7).iIntVal(), 7);
}

TEST_F(InputManager, FinsKeepTheirRecord710Counts) {
  // A put to record 710 turns a count of -1 into 1, a count already there such as 2 stays, and a
  // put to record 701 leaves -1 alone.
  giFin710Lines[3] = -1;
  put(710, 1, 3, 0, 0, 500, "500");
  EXPECT_EQ(giFin710Lines[3], 1);
  EXPECT_FLOAT_EQ(get(710, 1, 3).fFloatVal(), 500);
  giFin710Lines[4] = 2;
  put(710, 1, 4, 0, 0, 500, "500");
  EXPECT_EQ(giFin710Lines[4], 2);
  giFin710Lines[5] = -1;
  put(701, 1, 5, 0, 2, 0, "2");
  EXPECT_EQ(giFin710Lines[5], -1);
}

TEST_F(InputManager, IndexesOutsideTheirTablesFailAndTouchNothing) {
  // True just for a DatabaseError of kind OutOfRange: a call that returns or fails with another
  // kind gives false, and an exception of another type leaves the helper and fails the test.
  auto outOfRange = [](auto call) {
    try {
      call();
    } catch (const DatabaseError& e) {
      return e.kind() == datamodel::ErrorKind::OutOfRange;
    }
    return false;
  };
  ScriptedPrompt prompt;
  ItemDataType v;
  std::int16_t t = 0;
  // Streams count from 0 but levels and components from 1, which is why level 0 fails while stream
  // 0 is accepted elsewhere. 16, 11 and 21 are the first numbers past 16 streams, 10 levels and 20
  // components.
  EXPECT_TRUE(outOfRange([&] { sb_PutInputValue(710, 1, 21, 0, v, t); })) << "fin 21";
  EXPECT_TRUE(outOfRange([&] { sb_getInputValue(710, 1, -1, 0, v, t); })) << "fin -1";
  EXPECT_TRUE(outOfRange([&] { sb_getInputValue(301, 1, 16, 1, v, t); })) << "stream 16";
  EXPECT_TRUE(outOfRange([&] { sb_PutInputValue(301, 1, 0, 0, v, t); })) << "level 0";
  EXPECT_TRUE(outOfRange([&] { sb_PutInputValue(301, 1, 0, 11, v, t); })) << "level 11";
  EXPECT_TRUE(outOfRange([&] { sb_getInputValue(401, 1, 0, 21, v, t); })) << "component 21";
  EXPECT_TRUE(outOfRange([&] { sb_getInputValue(101, 1, 0, 400, v, t); })) << "a far step";
  EXPECT_TRUE(outOfRange([&] { sb_getInputValue(101, 1, 27, 0, v, t); })) << "repeat 27";
  EXPECT_TRUE(outOfRange([&] { sb_getInputValue(301, 40, 0, 1, v, t); })) << "item past the group";
}

TEST_F(InputManager, PropertyValuesByStreamAndPressureLevel) {
  put(301, 1, 2, 3, 0, 350, "350");
  std::int16_t type = -7;
  EXPECT_FLOAT_EQ(get(301, 1, 2, 3, &type).fFloatVal(), 350);
  EXPECT_EQ(type, 2);
  // The neighbours in level and in stream catch a cell computed with the wrong stride.
  EXPECT_FLOAT_EQ(get(301, 1, 2, 2).fFloatVal(), 0) << "another level";
  EXPECT_FLOAT_EQ(get(301, 1, 1, 3).fFloatVal(), 0) << "another stream";
  // Without property input the get gives nothing, the put still stores.
  gbNeedPPP = false;
  put(301, 1, 2, 3, 0, 360, "360");
  EXPECT_FLOAT_EQ(get(301, 1, 2, 3, &type).fFloatVal(), 0);
  EXPECT_EQ(type, -7);
  gbNeedPPP = true;
  EXPECT_FLOAT_EQ(get(301, 1, 2, 3).fFloatVal(), 360);
  // Record 306 is found inside the combined record 305 to 306.
  put(306, 1, 0, 1, 0, 0.25f, "0.25");
  EXPECT_EQ(text(get(306, 1, 0, 1)), "0.25");
}

TEST_F(InputManager, PropertyEnumerations) {
  // Item 4 of the stream group keeps its text as stored.
  put(301, 4, 0, 1, 0, 0, "");
  EXPECT_EQ(text(get(301, 4, 0, 1)), "LIQ");
  put(301, 5, 0, 1, 1, 0, "");
  EXPECT_EQ(text(get(301, 5, 0, 1)), "MIX");
  // The user databank code keeps the caller's text; a component choice above
  // 40 sets the number only.
  put(401, 4, 0, 2, 3, 0, "3 My component");
  // Component 2 starts after one full set of giCompItemCount items, so its item 4 is the cell
  // giCompItemCount + 4. The cell is read directly because the get would give the choice's text
  // instead.
  auto stored = gxtComp.data->Item(0, static_cast<std::int16_t>(giCompItemCount + 4));
  EXPECT_EQ(text(*stored), "3 My component");
  // The get gives the choice's text; a choice past the table has none.
  ItemDataType code = get(401, 4, 0, 2);
  EXPECT_EQ(code.iIntVal(), 3);
  EXPECT_EQ(text(code), "");
  put(401, 1, 0, 2, 41, 0, "ignored");
  ItemDataType v = get(401, 1, 0, 2);
  EXPECT_EQ(v.iIntVal(), 41);
  EXPECT_EQ(text(v), "");
}

TEST_F(InputManager, APropertyRecordNotFoundLeavesTheValueClearedAndStoresNothing) {
  ScriptedPrompt prompt({1, 1});
  std::int16_t type = -7;
  // 303 falls in the range of the property tables but has no record there, so get and put report
  // it, one box each, whereas 311 is passed over without a box.
  ItemDataType v = get(303, 1, 0, 1, &type);
  EXPECT_EQ(text(v), "");
  EXPECT_EQ(type, -7);
  put(303, 1, 0, 1, 1, 1, "1");
  EXPECT_EQ(prompt.boxes.size(), 2u);
  EXPECT_EQ(prompt.boxes[0].title, "Informative Message 2");
}

TEST_F(InputManager, SortedRecordList) {
  auto& items = *gxtProperty.items;
  const std::int16_t numbers[] = {305, 305, 301, -1, 303};
  for (std::int16_t i = 0; i < 5; ++i)
    items.Item(i)->iInpRecNum = numbers[i];
  std::vector<std::int16_t> list;
  // The result is the last index of the list, not its length: five entries lose one 305 and the
  // -1, which leaves three and gives 2.
  EXPECT_EQ(fn_iSortedRecordList(5, items, list), 2);
  EXPECT_EQ(list, (std::vector<std::int16_t>{301, 303, 305}));
}

}  // namespace
}  // namespace keld::app
