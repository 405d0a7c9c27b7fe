/*
 * Drives the property table without a window: a form is loaded for a phase and a unit choice, its
 * cells are changed, left and clicked, and the stored component data is compared afterwards.
 * Form_Load copies the records into cell texts, and edits stay in those texts until bOK_Click
 * stores them. Columns and rows of cells count from 1, while stored points and the rows and
 * unitsLabels lists count from 0. The tests also use program-wide state such as the decimal
 * separator and the changed mark, so the order of steps matters in places.
 */
#include "app/compinput/property_table.h"

#include <gtest/gtest.h>

#include "app/compinput/component_bank.h"
#include "app/streaminput/typed_number.h"
#include "app/compinput/tests/comp_fixture.h"
#include "app/inputaccess/dataset/unit_tables.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

class PropertyTableTest : public testing::ComponentTest {
 protected:
  // The example must be read before the component is chosen; the tests then read and write
  // component 1.
  void SetUp() override {
    ComponentTest::SetUp();
    readExample("LPG");
    giCurrentComponent = 1;
  }
  static std::int16_t entry(std::int16_t record) { return compTableEntry(record); }
};

TEST_F(PropertyTableTest, EachPhaseShowsItsRowsWithTheirRecordsAndUnits) {
  struct Case {
    int phase;
    std::vector<std::int16_t> records;
  };
  // Phase 2 shows the rows of phases 0 and 1 together with four more, 13 in all; phase 3 shows
  // none.
  for (const Case& c : {Case{0, {411, 412, 413, 414, 415}}, Case{1, {431, 433, 434, 435}},
                        Case{2, {411, 412, 413, 414, 415, 416, 421, 422, 423, 431, 433, 434, 435}},
                        Case{3, {}}}) {
    SCOPED_TRACE(c.phase);
    PropertyTable t;
    t.Form_Load(c.phase, 0);
    ASSERT_EQ(t.rowCount(), static_cast<int>(c.records.size()));
    for (std::size_t r = 0; r < c.records.size(); ++r) {
      EXPECT_EQ(t.rows[r].record, c.records[r]);
      EXPECT_EQ(t.rows[r].entry, entry(c.records[r]));
      // The comparison above would also pass if both lookups gave the same negative index.
      EXPECT_GE(t.rows[r].entry, 0);
    }
    // In phase 2 rows 1 to 9 hold records 411 to 423, and the line parts them from row 10, which
    // starts with 431.
    EXPECT_EQ(t.lineUnderRow9, c.phase == 2);
    EXPECT_FALSE(t.Com_PropertyGraph);
  }
  PropertyTable british;
  british.Form_Load(2, 1);
  EXPECT_EQ(british.unitsLabels[0], gsDegreeSign + "F");
  // Index 9 is row 10, the second temperature row.
  EXPECT_EQ(british.unitsLabels[9], gsDegreeSign + "F");
  EXPECT_EQ(british.unitsLabels[6], "psia");
  EXPECT_EQ(british.unitsLabels[1], "lb/ft" + gsCubeSign);
  PropertyTable kelvin;
  kelvin.Form_Load(2, 4);
  EXPECT_EQ(kelvin.unitsLabels[0], "K");
  EXPECT_EQ(kelvin.unitsLabels[6], "bar (abs)");
  EXPECT_EQ(kelvin.unitsLabels[2], "kJ/kg K");
  EXPECT_EQ(kelvin.header(1), "Point  1");
  EXPECT_EQ(kelvin.columnCount(), 12);
}

TEST_F(PropertyTableTest, CellsAndTheMolecularWeightShowWhatIsGiven) {
  // Point 0 of record 412 shows in column 1 of row 2, point 1 in column 2.
  compTableValue(entry(412), 0, 1, 1234.5F);
  compTableValue(entry(412), 1, 1, kNotGiven);
  struct Case {
    const char* stored;
    float value;
    const char* shown;
  };
  // A weight stored as "*", "0" or empty text shows as an empty field.
  for (const Case c : {Case{"*", 0, ""}, Case{"0", 0, ""}, Case{"", 0, ""},
                       Case{"18.015", 18.015F, "18.015"}}) {
    putValue(403, compItems().molWeight, 0, 1, 0, c.value, c.stored);
    PropertyTable t;
    t.Form_Load(0, 0);
    EXPECT_EQ(t.Txt_MolWeight, c.shown) << c.stored;
    EXPECT_EQ(t.cell(1, 2), "1234.5");
    EXPECT_EQ(t.cell(2, 2), "");
    EXPECT_EQ(t.cellLimit(12, 2), kCellTextLimit);
  }
}

TEST_F(PropertyTableTest, AShortRecordLeavesTheEndOfItsRowEmpty) {
  const std::int16_t e = entry(412);
  for (std::int16_t k = 0; k < 12; ++k) compTableValue(e, k, 1, 100.0F + k);
  auto record = gxtCompSprdSht.records->Item(e);
  const std::int16_t points = record->iItemCount;
  // The values 100 to 111 stay stored while the count says 3, so column 3 shows 102 and column 4
  // is empty although 103 is there.
  record->iItemCount = 3;
  PropertyTable t;
  t.Form_Load(0, 0);
  // The cells were filled by the load, so the count can be put back before they are checked.
  record->iItemCount = points;
  EXPECT_EQ(t.cell(3, 2), "102");
  EXPECT_EQ(t.cell(4, 2), "");
  EXPECT_EQ(t.cell(12, 2), "");
}

TEST(PropertyKeys, NumberFieldsTakeDigitsSignsExponentsAndTheLocalSeparator) {
  gsDecimalSep = ".";
  for (const char* key : {"0", "9", "-", "E", "e", ".", "*", " ", "\b"}) {
    EXPECT_TRUE(numberKeyAllowed(key)) << key;
  }
  for (const char* key : {"+", ",", "a", "D", "x", ""}) {
    EXPECT_FALSE(numberKeyAllowed(key)) << key;
  }
  // With a comma as separator the point is refused, so the two are not interchangeable.
  gsDecimalSep = ",";
  EXPECT_TRUE(numberKeyAllowed(","));
  EXPECT_FALSE(numberKeyAllowed("."));
  // The separator is shared by the whole program and is put back for later tests.
  gsDecimalSep = ".";
}

TEST_F(PropertyTableTest, LeavingACellChecksItsValue) {
  PropertyTable t;
  t.Form_Load(2, 0);
  {
    ScriptedPrompt invalid({platform::kIdOk});
    // 1E40 is beyond the largest float, about 3.4E38, so leaving the cell shows a box and empties
    // it.
    t.cellChange(1, 2, "1E40");
    t.leaveCell(1, 2);
    ASSERT_EQ(invalid.boxes.size(), 1u);
    EXPECT_EQ(invalid.boxes[0].text, "Invalid Input");
    EXPECT_EQ(t.cell(1, 2), "");
  }
  {
    // 1E30 does fit a float; the cell is emptied as well, but without a box.
    ScriptedPrompt none;
    t.cellChange(2, 2, "1E30");
    t.leaveCell(2, 2);
    EXPECT_EQ(t.cell(2, 2), "");
    t.leaveCell(3, 2);  // an empty cell: nothing happens
    t.cellChange(4, 2, "800");
    t.leaveCell(4, 2);
    EXPECT_EQ(t.cell(4, 2), "800");
  }
  {
    // A liquid density of 5 kg/m3 is below the permitted 10: the check
    // tells the user, in point 12 too (the check reads the point's own
    // definition).
    ScriptedPrompt range({platform::kIdOk});
    t.cellChange(12, 2, "5");
    t.leaveCell(12, 2);
    ASSERT_EQ(range.boxes.size(), 1u);
    EXPECT_NE(range.boxes[0].text.find("out of Permitted range."), std::string::npos)
        << range.boxes[0].text;
  }
}

TEST_F(PropertyTableTest, ThePlotNeedsTwoPointsOfTheRowAndItsTemperatures) {
  PropertyTable t;
  t.Form_Load(2, 0);
  auto fill = [&](int row) {
    t.cell(1, row, "20");
    t.cell(2, row, "40");
  };
  fill(12);
  // The click works out anew whether the row can be plotted; row 12 takes its temperatures from
  // row 10.
  t.cellClick(1, 12);
  EXPECT_FALSE(t.Com_PropertyGraph) << "no temperatures in row 10";
  fill(10);
  t.cellClick(1, 12);
  EXPECT_TRUE(t.Com_PropertyGraph);
  EXPECT_EQ(t.currentRow, 12);
  // One point is left in the row, too few for a curve.
  t.cell(2, 12, "");
  t.cellClick(1, 12);
  EXPECT_FALSE(t.Com_PropertyGraph);
  for (int row : {1, 7, 10}) {
    // The temperatures are filled in as well, so that a refusal comes from the row itself and not
    // from a lack of them.
    fill(1);
    fill(row);
    t.cellClick(1, row);
    EXPECT_FALSE(t.Com_PropertyGraph) << row;
  }
  fill(2);
  t.cellClick(1, 2);
  EXPECT_TRUE(t.Com_PropertyGraph);
  EXPECT_EQ(t.temperatureRow(2), 1);
  EXPECT_EQ(t.temperatureRow(11), 10);
}

TEST_F(PropertyTableTest, StoringWritesTheEditedCellsOnly) {
  const auto before = testing::caseSnapshot();
  // The pass without an edit must come first: the edit in the second pass leaves the changed mark
  // set, and OK would then no longer run with the flag clear.
  for (const bool cancel : {false, true}) {
    PropertyTable t;
    t.Form_Load(2, 0);
    if (cancel) {
      t.cellChange(1, 1, "50");
      t.bCancel_Click();
    } else {
      t.bOK_Click();  // nothing edited, the flag clear
    }
  }
  EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");
  EXPECT_TRUE(gbPropertyDataChanged) << "the edit's mark stays after Cancel";

  // Values are put in place beforehand, so that clearing them can be seen.
  putValue(403, compItems().molWeight, 0, 1, 0, 44.1F, "44.1");
  compTableValue(entry(411), 2, 1, 77.0F);
  PropertyTable t;
  t.Form_Load(2, 0);
  t.cellChange(1, 1, "20");
  // A "*" and an empty text are both stored as not given.
  t.cellChange(2, 1, "*");
  t.cellChange(3, 1, "");
  t.molWeightChange("");
  t.bOK_Click();
  EXPECT_FLOAT_EQ(compTableValue(entry(411), 0, 1), 20);
  EXPECT_TRUE(notGivenCell(compTableValue(entry(411), 1, 1)));
  EXPECT_TRUE(notGivenCell(compTableValue(entry(411), 2, 1)));
  EXPECT_EQ(compText(403, compItems().molWeight, 0, 1), "");
}

}  // namespace
}  // namespace keld::app
