/*
 * Tests the sheet's interactive side without a window: a pointer position is turned into a row and
 * a field, keys move between fields or fill an editor, and the finished text goes to a store. A
 * RecordingStore keeps what would have been written to the case, and FakeSheetInput supplies the
 * units the conversion needs. The last tests compute result values and unit labels; these read
 * program globals, so their fixture resets them around each test.
 */
#include "app/datasheets/sheet_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/datasheets/tests/fake_sheet_input.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"

namespace keld::app {
namespace sheet_model_test {

using sheettest::FakeSheetInput;

// Record 0 makes a free-text cell, so its item and type are forced to 0 and 4 whatever type was
// asked for.
SheetLayoutRecord field(std::int16_t record, std::int16_t row, float x, float right,
                        std::int16_t type = 2, std::int16_t width = 10) {
  SheetLayoutRecord f;
  f.iRecord = record;
  f.iItem = record == 0 ? 0 : 3;
  f.iRow = row;
  f.sngX = x;
  f.sngRight = right;
  f.iDataType = record == 0 ? 4 : type;
  f.iWidth = width;
  f.iQuantity = 10;
  return f;
}

// Fields 0 to 3 take part; 4 is the closing entry.
SheetLayout smallSheet() {
  SheetLayout sheet;
  // The fields are in row order, with two on row 5, so that a search for the first and one for the
  // last field of a row give different answers.
  sheet.gtSheetFields = {field(109, 2, 20, 40), field(0, 5, 100, 130), field(204, 5, 140, 160),
                         field(110, 12, 30, 50), field(0, 57, 1, 2)};
  sheet.giSheetFieldMax = 4;
  return sheet;
}

TEST(SheetModel, PointerHitTests) {
  SheetPointer pointer;
  std::int16_t row = 0, entry = 0;
  // Rows are 277/60 high and start at 10, so 4.5 heights down is the middle of row 5, counting
  // from 1.
  sb_LocateSheetEntry(115, 10 + 277.0f / 60 * 4.5f, row, entry, pointer);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(entry, 2);
  sb_LocateSheetEntry(60, 10 + 277.0f / 60 * 4.5f, row, entry, pointer);
  EXPECT_EQ(entry, 0);
  sb_LocateSheetEntry(150, sheetRowTop(2) + 1, row, entry, pointer);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(entry, 0) << "a bound belongs to no cell";
  sb_LocateSheetEntry(30, sheetRowTop(40) + 1, row, entry, pointer);
  EXPECT_EQ(entry, 1);
  EXPECT_FLOAT_EQ(pointer.sngMouseX, 30);

  SheetLayout sheet = smallSheet();
  pointer.iMouseRow = 2;
  pointer.sngMouseX = 40;
  EXPECT_EQ(sheetClickedField(sheet, pointer), 0) << "a click on sngRight opens the field";
  pointer.sngMouseX = 19.5f;
  EXPECT_EQ(sheetClickedField(sheet, pointer), std::nullopt);
  bool over = false;
  // The field starts at 20. 19.5 + 1 has the integer part 20, so the pointer counts as over the
  // field here, although a click at the same x opened nothing above.
  EXPECT_EQ(sheetStatusLine(sheet, 19.5f, sheetRowTop(2) + 1, over), " Line= 2  Record  109  Item 3 ");
  EXPECT_TRUE(over) << "the status line tests the integer part of x + 1";
  EXPECT_EQ(sheetStatusLine(sheet, 110, sheetRowTop(5) + 1, over), " Line= 5 ");
  EXPECT_TRUE(over) << "a free-text cell names its line only";
  EXPECT_EQ(sheetStatusLine(sheet, 70, sheetRowTop(5) + 1, over), " Line= 5 ");
  EXPECT_FALSE(over);
}

TEST(SheetModel, ArrowKeys) {
  struct Case {
    const char* why;
    SheetKey key;
    std::int16_t row, cur;
    bool acts;
    std::int16_t rowAfter, curAfter;
  };
  // Left and Right go by index and the row follows the field. Down and Up go by row: both searches
  // end on row 5, but Down takes its first field 1 and Up its last field 2. The closing entry on
  // row 57 is no target for Down.
  const Case kCases[] = {
      {"Right on the last field wraps to 0", SheetKey::Right, 12, 3, true, 2, 0},
      {"Left on 0 wraps to the last", SheetKey::Left, 2, 0, true, 12, 3},
      {"Down finds the next row's first field", SheetKey::Down, 2, 0, true, 5, 1},
      {"Down with nothing below: the row moves, the field stays", SheetKey::Down, 12, 3, true, 13, 3},
      {"Down at row 50 does nothing", SheetKey::Down, 50, 3, false, 50, 3},
      {"Up finds the last field at or above", SheetKey::Up, 12, 3, true, 5, 2},
  };
  const SheetLayout sheet = smallSheet();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SheetPointer pointer;
    pointer.iMouseRow = c.row;
    pointer.iCurField = c.cur;
    EXPECT_EQ(sheetArrowKeyActs(c.key, pointer), c.acts);
    if (c.acts) sheetMoveByKey(c.key, sheet, pointer);
    EXPECT_EQ(pointer.iMouseRow, c.rowAfter);
    EXPECT_EQ(pointer.iCurField, c.curAfter);
  }
}

class RecordingStore : public SheetInputStore {
 public:
  struct Put {
    int record, item, index, row;
    std::string text;
    int intValue;
    float floatValue;
  };
  std::vector<Put> puts;
  int changed = 0;
  void put(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t row,
           const std::string& text, std::int16_t intValue, float floatValue) override {
    puts.push_back({record, item, index, row, text, intValue, floatValue});
  }
  std::optional<std::int16_t> enumPosition(std::int16_t, std::int16_t, const std::string& text) override {
    if (text == "Forced draught") return 0;
    if (text == "Induced draught") return 1;
    return std::nullopt;
  }
  void setInputChanged() override { ++changed; }
};

// Types the keys into a fresh editor over the field's text; returns the keys refused.
std::string type(const SheetLayoutRecord& f, SheetEditor& editor, const std::string& keys) {
  std::string refused;
  for (char k : keys) {
    if (!sheetKeyAccepted(f, k, editor)) refused += k;
  }
  return refused;
}

TEST(SheetModel, EditingAndStoring) {
  struct Case {
    const char* why;
    SheetLayoutRecord f;
    std::int16_t sheetUnits, geometry;
    std::string keys;
    std::string refused;
    SheetStoreResult result;
    int intValue;
    float floatValue;
  };
  // The fake's factor is 10, so 100 on the British sheet is 10 in SI. The "." is dropped while
  // typing, which turns 12.6 into 126, but 99999 passes the key filter and is refused on storing,
  // since the value has 16 bits.
  const Case kCases[] = {
      {"a British sheet over an SI geometry block stores the SI value", field(109, 30, 150, 170), 2, 1,
       "100", "", SheetStoreResult::Stored, 0, 10.0f},
      {"a record-301 field is stored unconverted", field(301, 30, 150, 170), 2, 1, "100", "",
       SheetStoreResult::Stored, 0, 100.0f},
      {"\"*\" stores the item as not given", field(109, 30, 150, 170), 1, 1, "*", "",
       SheetStoreResult::Stored, 0, 0.0f},
      {"\".\" is refused in an integer field", field(105, 28, 52, 70, 1), 1, 1, "12.6", ".",
       SheetStoreResult::Stored, 126, 0.0f},
      {"an integer beyond 16 bits is refused", field(105, 28, 52, 70, 1), 1, 1, "99999", "",
       SheetStoreResult::Refused, 0, 0.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeSheetInput input;
    input.geometry = c.geometry;
    RecordingStore store;
    SheetLayoutRecord f = c.f;
    f.sText = "old";
    SheetEditor editor{"old", true, false};
    EXPECT_EQ(type(f, editor, c.keys), c.refused);
    EXPECT_EQ(sb_StoreEditedValue(f, editor, c.sheetUnits, input, store), c.result);
    if (c.result == SheetStoreResult::Stored) {
      ASSERT_EQ(store.puts.size(), 1u);
      // The text goes to the store as typed, in sheet units, while the float is in the units of
      // the field's block.
      EXPECT_EQ(store.puts[0].text, editor.sText);
      EXPECT_EQ(store.puts[0].intValue, c.intValue);
      EXPECT_FLOAT_EQ(store.puts[0].floatValue, c.floatValue);
      EXPECT_EQ(f.sText, editor.sText) << "the typed text is shown until the next paint";
      EXPECT_EQ(store.changed, 1);
    } else {
      EXPECT_TRUE(store.puts.empty());
      EXPECT_EQ(f.sText, "old") << "the input keeps its value";
      EXPECT_EQ(editor.sText, c.keys) << "the text stays in the editor";
    }
  }
}

TEST(SheetModel, TheKeyFilterAndTheWidth) {
  SheetLayoutRecord f = field(0, 40, 44, 100, 4, 5);
  SheetEditor editor{"shown", true, false};
  EXPECT_FALSE(sheetKeyAccepted(field(105, 28, 52, 70, 1), 'x', editor));
  EXPECT_EQ(editor.sText, "") << "the first key empties the editor even when refused";
  editor.sText = "12345";
  // The length is tested before the key is added, so a width of 5 lets 6 characters in, and from
  // then on even backspace is refused.
  EXPECT_TRUE(sheetKeyAccepted(f, 'a', editor)) << "a text of the width takes one more key";
  EXPECT_EQ(editor.sText, "12345a");
  EXPECT_FALSE(sheetKeyAccepted(f, 'b', editor));
  EXPECT_FALSE(sheetKeyAccepted(f, 8, editor)) << "backspace too";
  EXPECT_EQ(editor.sText, "12345a");

  FakeSheetInput input;
  RecordingStore store;
  // A free text stays in the sheet and does not reach the store. Storing also ends the edit, so
  // the second call finds nothing to do.
  EXPECT_EQ(sb_StoreEditedValue(f, editor, 1, input, store), SheetStoreResult::FreeText);
  EXPECT_EQ(f.sText, "12345a");
  EXPECT_TRUE(store.puts.empty());
  EXPECT_EQ(sb_StoreEditedValue(f, editor, 1, input, store), SheetStoreResult::Nothing)
      << "nothing is stored twice";
}

TEST(SheetModel, EnumerationChoices) {
  RecordingStore store;
  SheetLayoutRecord f = field(250, 35, 40, 60, 3, 5);
  f.iShowEnumText = 1;
  f.sText = "Forced draught";
  EXPECT_FALSE(sheetStoreEnumChoice(f, "Forced draught", false, store)) << "the same choice";
  EXPECT_TRUE(store.puts.empty());
  // The width grows to the 14 characters of the text even though the choice was the same and
  // nothing was put.
  EXPECT_EQ(f.iWidth, 14);
  EXPECT_TRUE(sheetStoreEnumChoice(f, "Induced draught", true, store));
  ASSERT_EQ(store.puts.size(), 1u);
  EXPECT_EQ(store.puts[0].intValue, 1) << "a record of 250 stores the chosen position";
  EXPECT_EQ(f.iWidth, 15);
}

class ResultValues : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    clearResultsStore();
    sb_InitUnitTables();
  }
  void TearDown() override { clearResultsStore(); }
};

TEST_F(ResultValues, ZerosAndConditions) {
  SheetValueTexts t;
  // Marks for entries that are filled on a condition: when it fails they keep their old text, so a
  // caller must not take them for new values.
  t[4] = "kept4";
  t[7] = "kept7";
  t[8] = "kept8";
  t[41] = "kept41";
  sb_ComputeResultValues(1, t);
  EXPECT_EQ(t[0], " ");
  EXPECT_EQ(t[42], "0");
  EXPECT_EQ(t[19], "-273.") << "0 K is a temperature like any other";
  EXPECT_EQ(t[4], "kept4");
  EXPECT_EQ(t[7], "kept7");
  EXPECT_EQ(t[8], "kept8");
  EXPECT_EQ(t[41], "kept41");
}

TEST_F(ResultValues, ConversionsOfTheSheet) {
  gfUnitWidth = 3.1524f;
  giBundleCount = 1;
  giBayCount = 1;
  gfMeanTempDiff[1] = 20.0f;
  gfInletTemp[1] = 373.15f;
  SheetValueTexts t;
  sb_ComputeResultValues(2, t);
  // With one bundle and one bay the width shown is 0.1524 m less than gfUnitWidth: 3 m, or 9.843
  // ft. 373.15 K is 100 degrees Celsius or 212 Fahrenheit, and the difference of 20 K becomes 20 *
  // 1.8 = 36.
  EXPECT_EQ(t[41], "9.843");
  EXPECT_EQ(t[6], "36.") << "a temperature difference takes no offset";
  EXPECT_EQ(t[19], "212.");
  sb_ComputeResultValues(1, t);
  EXPECT_EQ(t[41], "3.");
  EXPECT_EQ(t[6], "20.");
  EXPECT_EQ(t[19], "100.");
}

TEST_F(ResultValues, UnitLabelsFollowTheUnitSet) {
  SheetUnitTexts si, british;
  sb_ComputeUnitLabels(1, si);
  sb_ComputeUnitLabels(2, british);
  // A quantity drawn on the sheet needs a label, and it must match the unit tables, which SetUp
  // initialises for that reason.
  for (const SheetLabelPlace& place : kSheetLabelPlaces) {
    EXPECT_FALSE(si[static_cast<std::size_t>(place.iQuantity)].empty()) << place.iQuantity;
    EXPECT_EQ(si[static_cast<std::size_t>(place.iQuantity)], GetUnitsText(1, place.iQuantity));
  }
  EXPECT_NE(si[10], british[10]);
  int twice = 0;
  for (const SheetValuePlace& place : kSheetValuePlaces) twice += place.iEntry == 46;
  EXPECT_EQ(twice, 2) << "entry 46 is drawn twice";
}

}  // namespace sheet_model_test
}  // namespace keld::app
