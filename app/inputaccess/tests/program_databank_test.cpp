// Value get and put over the program's own databanks: KELDDB.DAT in the data
// set and PPPDB.DAT in the property tables, as the program runs them.
#include <filesystem>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace program_databank_test {

using datamodel::ItemDataType;
using testing::ScriptedPrompt;

// Only trailing blanks go; for an all-blank text npos + 1 wraps to 0 and nothing is left.
std::string text(const ItemDataType& v) {
  std::string t = v.sStrVal();
  return t.erase(t.find_last_not_of(' ') + 1);
}

class ProgramDatabank : public testing::ProgramTest {
 protected:
  // The calculation mode is set before the banks are loaded. The folder is a local, so its path is
  // of use only during the load and no test may count on it afterwards.
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(KELD_PROGRAM_BANK)) << KELD_PROGRAM_BANK;
    testing::TestFolder folder;
    giCalcMode = 1;
    testing::loadProgramBanks(folder.path(), KELD_PROGRAM_BANK, KELD_PROGRAM_PPP, bank_);
  }
  // Fills the value with 99 and "old" and the type with -7 beforehand. A get that clears its
  // output can thus be told from one that leaves it untouched, and a type still at -7 means that
  // the get did not set it.
  ItemDataType get(std::int16_t record, std::int16_t item, std::int16_t index = 0,
                   std::int16_t step = 0, std::int16_t* type = nullptr) {
    ItemDataType v;
    v.iIntVal(99), v.fFloatVal(99), v.sStrVal("old");
    std::int16_t t = -7;
    sb_getInputValue(record, item, index, step, v, t);
    if (type) *type = t;
    return v;
  }
  // Passes integer, float and text separately, so a test can make them disagree and see which one
  // the put stores.
  void put(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
           std::int16_t i, float f, const std::string& s) {
    ItemDataType v;
    v.iIntVal(i), v.fFloatVal(f), v.sStrVal(s);
    std::int16_t t = -7;
    sb_PutInputValue(record, item, index, step, v, t);
  }
  datamodel::DBDataSet bank_;
};

// Where a record number leads: the 500 block (which this databank leaves
// empty, so the block read reports the pair), or nowhere at all (no box).
TEST_F(ProgramDatabank, RecordsRouteToTheirBlocksOrNowhere) {
  // The routing below depends on this: with the 500 block empty, a record led there can only be
  // reported as not found, which is what makes the route visible.
  ASSERT_EQ(fn_i500DataMax(), -1) << "the databank defines no record of the 500 block";
  struct RouteCase {
    std::int16_t record;
    bool inThe500Block;
  };
  const RouteCase kRoutes[] = {{300, true},  {410, true},  {450, true},  {499, true},
                               {311, false}, {350, false}, {399, false}, {900, false},
                               {1200, false}};
  for (const RouteCase& c : kRoutes) {
    SCOPED_TRACE(c.record);
    // Two answers for a record of the 500 block, one for the box of the get and one for that of
    // the put; none for a record that leads nowhere.
    ScriptedPrompt prompt(std::vector<int>(c.inThe500Block ? 2 : 0, 1));
    std::int16_t type;
    ItemDataType v = get(c.record, 1, 0, 0, &type);
    // The 99s and the old text are cleared on both routes, while the type keeps its -7.
    EXPECT_EQ(v.iIntVal(), 0);
    EXPECT_EQ(v.fFloatVal(), 0.0f);
    EXPECT_EQ(text(v), "");
    EXPECT_EQ(type, -7);
    put(c.record, 1, 0, 0, 5, 5, "5");
    ASSERT_EQ(prompt.boxes.size(), c.inThe500Block ? 2u : 0u);
    if (c.inThe500Block) {
      EXPECT_EQ(prompt.boxes[0].text, "Record  " + std::to_string(c.record) +
                                          ", 1\r\nsb_getInputValue record not found, should "
                                          "not happen check code");
    }
    EXPECT_EQ(fn_i500DataMax(), -1) << "nothing stored";
  }
}

// Writes each value and reads it back through the same record and item. Several cases use the same
// item in turn, so each put also has to replace all that the case before it left.
TEST_F(ProgramDatabank, GetAndPutOfTheDataSetBlocks) {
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
  // The texts "x" and "ignored" show that reals and enumerations get their stored text from the
  // number, not from the caller. The star is the exception: it is kept and the real beside it, 7,
  // is stored as 0. For an integer the text decides whether it was given, so 7 without text
  // becomes 0.
  const PutCase kPuts[] = {
      {103, 2, 0, 7, "*", 0, 0, "*", "a real not given: 0 and the text"},
      {103, 2, 0, 2.5f, "x", 0, 2.5f, "2.5", "a given real in the general form"},
      {103, 2, 0, 0.5f, "x", 0, 0.5f, "0.5", "between 0.001 and 1 the pattern"},
      {103, 2, 0, 0.0005f, "x", 0, 0.0005f, "0.0005", "below 0.001 the general form"},
      {103, 2, 0, 0.001f, "x", 0, 0.001f, "0.001", "0.001 itself the general form"},
      {10, 4, 7, 0, "", 0, 0, "", "an integer without text: 0 and no text"},
      {10, 4, 7, 0, "7", 7, 0, "7", "an integer with its text"},
      {160, 1, 2, 0, "ignored", 2, 0, "2", "an enumeration stores its choice's text"},
      {0, 4, 0, 0, "RUN1", 0, 0, "RUN1", "a text of the start data"},
  };
  for (const PutCase& c : kPuts) {
    SCOPED_TRACE(c.why);
    put(c.record, c.item, 0, 0, c.intVal, c.real, c.text);
    ItemDataType v = get(c.record, c.item);
    EXPECT_EQ(v.iIntVal(), c.storedInt);
    EXPECT_FLOAT_EQ(v.fFloatVal(), c.storedReal);
    EXPECT_EQ(text(v), c.storedText);
  }
}

// The choice is an index and the text is what that entry stores, so the two may differ: choice 2
// of record 250 reads back as "4".
TEST_F(ProgramDatabank, TheEnumerationTextIsKeptForTheGeometryBlockOnly) {
  put(160, 1, 0, 0, 1, 0, "");
  put(250, 1, 0, 0, 2, 0, "");
  // A marker that no get would produce. Record 250 is read first, because the get of record 160
  // overwrites it.
  gsEnumDisplayValue = "before";
  EXPECT_EQ(text(get(250, 1)), "4");
  EXPECT_EQ(gsEnumDisplayValue, "before") << "record 250 leaves it";
  EXPECT_EQ(text(get(160, 1)), "1");
  EXPECT_EQ(gsEnumDisplayValue, "Louvre type A (by angle)");
  // 16001 is 160 * 100 + 1, in line with the record and item of the last get.
  EXPECT_EQ(glHelpIndex, 16001);
}

// The start data: items 1, 2, 3, 4, 5, 8, 6, 7, 9 in block order, so step 1
// of item 1 reads item 6, while a put of record 0 ignores the step.
TEST_F(ProgramDatabank, StepsOfTheStartData) {
  // Item 6 stands six places after item 1 in the block order, which is where step 1 of item 1
  // lands. It gets its own value first, so the stepped read has something distinct to return.
  put(0, 6, 0, 0, 3, 0, "3");
  put(0, 1, 0, 0, 0, 0, "KELD6");
  EXPECT_EQ(text(get(0, 1, 0, 1)), "3");
  // Despite its step of 1 this put replaces item 1 itself; item 6 still holds 3 afterwards.
  put(0, 1, 0, 1, 0, 0, "KELDX");
  EXPECT_EQ(text(get(0, 1)), "KELDX");
  EXPECT_EQ(text(get(0, 6)), "3");
  EXPECT_EQ(get(0, 6).iIntVal(), 3);
}

// Storing a curve value in record 710 raises the fin's line count from -1 to 1, but leaves a count
// of 2 as it is. Records 702 and 705 do not touch the count.
TEST_F(ProgramDatabank, FinsKeepTheirCurveCounts) {
  // The one answer is for the put of record 705, the only call in this test that raises a box.
  ScriptedPrompt prompt({1});
  giFin710Lines[3] = -1;
  put(710, 1, 3, 0, 0, 500, "500");
  EXPECT_EQ(giFin710Lines[3], 1);
  EXPECT_FLOAT_EQ(get(710, 1, 3).fFloatVal(), 500);
  EXPECT_FLOAT_EQ(get(710, 1, 2).fFloatVal(), 0) << "another fin";
  giFin710Lines[4] = 2;
  put(710, 1, 4, 0, 0, 600, "600");
  EXPECT_EQ(giFin710Lines[4], 2);
  giFin710Lines[5] = -1;
  put(702, 1, 5, 0, 2, 0, "2");
  put(705, 1, 5, 0, 2, 0, "2");  // not in this databank: reported, nothing stored
  EXPECT_EQ(giFin710Lines[5], -1);
  EXPECT_EQ(prompt.boxes.size(), 1u);
  // A fin index of 21 fails and touches nothing.
  const std::int32_t count = fn_obj700Data()->Count();
  // Copies the whole array, so the comparison at the end covers all fins and not just the one
  // addressed.
  const auto marks = giFin710Lines;
  ItemDataType v;
  std::int16_t t = 0;
  std::int16_t record = 710, item = 1, fin = 21, step = 0;
  // The index is refused by an exception instead of a box, in the put and in the get alike. The
  // count and the marks are compared after both, to show that nothing was added before the
  // failure.
  EXPECT_THROW(sb_PutInputValue(record, item, fin, step, v, t), datamodel::DatabaseError);
  EXPECT_THROW(sb_getInputValue(record, item, fin, step, v, t), datamodel::DatabaseError);
  EXPECT_EQ(fn_obj700Data()->Count(), count);
  EXPECT_EQ(giFin710Lines, marks);
}

TEST_F(ProgramDatabank, TheNotFoundBoxes) {
  struct BoxCase {
    std::int16_t record, item;
    const char* getText;
    const char* putText;
  };
  // Numbers are printed with a place for the sign, a blank or a minus: hence two blanks in "Record
  // 101" but one in "Record -5", and "code 101" beside "code-5". The first case has a known record
  // with an unknown item.
  const BoxCase kBoxes[] = {
      {101, 99, "Record  101, 99\r\nsb_getInputValue record not found, should not happen check code",
       "sb_PutInputValue record not found, should not happen check code 101. 99"},
      {-5, 3, "Record -5, 3\r\nsb_getInputValue record not found, should not happen check code",
       "sb_PutInputValue record not found, should not happen check code-5. 3"},
      {12, 9, "Record  12, 9\r\nsb_getInputValue record not found, should not happen check code",
       "sb_PutInputValue record not found, should not happen check code 12. 9"},
  };
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.getText);
    ScriptedPrompt prompt({1, 1});
    get(c.record, c.item);
    put(c.record, c.item, 0, 0, 1, 1, "1");
    ASSERT_EQ(prompt.boxes.size(), 2u);
    // The box of the put carries the same title as that of the get; only the text tells them
    // apart.
    EXPECT_EQ(prompt.boxes[0].title, "In sb_getInputValue");
    EXPECT_EQ(prompt.boxes[0].text, c.getText);
    EXPECT_EQ(prompt.boxes[1].title, "In sb_getInputValue");
    EXPECT_EQ(prompt.boxes[1].text, c.putText);
    EXPECT_EQ(prompt.boxes[1].flags, platform::kMbOk);
  }
}

// The flag gbNeedPPP governs reading only. While it is off, a get of a stream property returns a
// cleared value and sets no type, yet a put still reaches the tables.
TEST_F(ProgramDatabank, StreamPropertiesWithoutPropertyInput) {
  // Item 1 of the stream group is its second definition, the stream number.
  put(301, 1, 2, 1, 4, 0, "4");
  std::int16_t type = -7;
  EXPECT_EQ(get(301, 1, 2, 1, &type).iIntVal(), 4);
  EXPECT_EQ(type, 1);
  gbNeedPPP = false;
  put(301, 1, 2, 1, 5, 0, "5");
  // Set back to -7 because the first get left 1 here, which would hide whether the second one
  // wrote the type.
  type = -7;
  ItemDataType v = get(301, 1, 2, 1, &type);
  EXPECT_EQ(v.iIntVal(), 0);
  EXPECT_EQ(v.fFloatVal(), 0.0f);
  EXPECT_EQ(text(v), "");
  EXPECT_EQ(type, -7) << "the type stays as the caller set it";
  gbNeedPPP = true;
  EXPECT_EQ(text(get(301, 1, 2, 1)), "5") << "the put stored it all the same";
}

// Gathers the record numbers of the first five items in rising order, once each. From 305, 305,
// 301, -1, 303 the duplicate and the -1 drop out.
TEST_F(ProgramDatabank, SortedRecordListOfThePropertyItems) {
  auto& items = *gxtProperty.items;
  const std::int16_t numbers[] = {305, 305, 301, -1, 303};
  // Overwrites the numbers of all the items that the call looks at, so the result does not depend
  // on the databank's content.
  for (std::int16_t i = 0; i < 5; ++i) items.Item(i)->iInpRecNum = numbers[i];
  std::vector<std::int16_t> list(8, 0);
  // The result is the last index used, not the number of records: 2 stands for the three entries 0
  // to 2. The list is given room beforehand and cut to that length before the comparison.
  EXPECT_EQ(fn_iSortedRecordList(5, items, list), 2);
  list.resize(3);
  EXPECT_EQ(list, (std::vector<std::int16_t>{301, 303, 305}));
}

}  // namespace program_databank_test
}  // namespace keld::app
