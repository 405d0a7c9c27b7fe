// The grid tabs' rules without a window: column counts, headings and widths,
// the locks of form 4 and of records 210 and 211, captions, the text of a
// real, the key filter of a cell and the "Units" row.
#include "app/inputforms/grid_logic.h"

#include <gtest/gtest.h>

#include "app/util/program_state.h"

namespace keld::app::tabforms {
namespace {

// A positive first argument is the number of value columns, 0 takes the number of streams, and -1
// leaves the choice to the record number. The full count adds three columns to the value columns.
TEST(GridGeometry, ValueColumnsAndColumnCounts) {
  struct Case {
    std::int16_t numOfColumns, streams, record, values;
  };
  // With three streams, a first argument of 0 gives 3 and one of 4 gives 4. With -1, record 701
  // gives 20 and record 700 gives 2, whatever the streams.
  const Case cases[] = {{0, 3, 201, 3}, {-1, 3, 701, 20}, {-1, 3, 700, 2}, {4, 3, 201, 4}, {0, 0, 201, 0}};
  for (const Case& c : cases) {
    const std::int16_t n = gridValueColumns(c.numOfColumns, c.streams, c.record);
    EXPECT_EQ(n, c.values) << c.numOfColumns << " " << c.record;
    EXPECT_EQ(gridColumnCount(n), c.values + 3);
  }
  // Zero streams do not empty record 701: 20 value columns and 3 more make 23.
  EXPECT_EQ(gridColumnCount(gridValueColumns(-1, 0, 701)), 23);
}

// Value columns start at column 3, so column 6 is headed with 6 - 2 = 4. Form 4 ignores the label
// passed in: columns 3 and 4 have fixed headings and column 5 has none.
TEST(GridGeometry, HeadingsWidthsAndTheLocksOfFormFour) {
  EXPECT_EQ(gridColumnHeading(2, 3, "Stream"), "Stream 1");
  EXPECT_EQ(gridColumnHeading(2, 6, "Stream"), "Stream 4");
  EXPECT_EQ(gridColumnHeading(4, 3, "Stream"), "Tubeside Stream");
  EXPECT_EQ(gridColumnHeading(4, 4, "anything"), "X-side Stream");
  EXPECT_EQ(gridColumnHeading(4, 5, "Stream"), "");
  EXPECT_EQ(gridColumnWidth(6, 2), 10);
  EXPECT_EQ(gridColumnWidth(5, 2), 15);
  EXPECT_EQ(gridColumnWidth(5, 5), 10);
  struct Case {
    std::int16_t tab, mode;
    bool choiceG;
    int rows, first, last;
  };
  // Rows are inclusive and 0, -1 stands for no locked row. Of 8 rows, tab 1 in mode 2 locks 2 to 7
  // and leaves the last one open.
  const Case cases[] = {
      {0, 2, false, 8, 3, 8}, {0, 1, false, 8, 2, 8}, {0, 2, true, 8, 0, -1},
      {0, 1, true, 8, 2, 2},  {1, 2, false, 8, 2, 7}, {1, 1, false, 8, 2, 8},
      {2, 2, false, 8, 0, -1},
  };
  for (const Case& c : cases) {
    const RowRange r = form4LockedRows(c.tab, c.mode, c.choiceG, c.rows);
    // An empty range may come back as any pair with first above last, so all of them are turned
    // into 0, -1 before comparing.
    EXPECT_EQ(r.first <= r.last ? std::make_pair(r.first, r.last) : std::make_pair(0, -1),
              std::make_pair(c.first, c.last))
        << "tab " << c.tab << " mode " << c.mode << " G " << c.choiceG;
  }
}

TEST(GridCells, LocksOfRecords210And211) {
  struct Case {
    std::int16_t record, item;
    int col;
    bool locked;
  };
  // The lock depends on record, item and column together: item 5 of record 210 is locked in column
  // 3, item 1 in column 4, and item 3 in neither.
  const Case cases[] = {{210, 5, 3, true},  {210, 5, 4, false}, {210, 3, 3, false}, {210, 3, 4, false},
                        {210, 1, 3, false}, {210, 1, 4, true},  {211, 2, 3, true},  {211, 2, 4, false},
                        {210, 1, 5, false}, {211, 1, 6, false}, {201, 1, 3, false}};
  for (const Case& c : cases)
    EXPECT_EQ(gridCellLocked(c.record, c.item, c.col), c.locked)
        << c.record << "." << c.item << " column " << c.col;
}

// The label is trimmed first. The star and the two blanks are equally wide, so required and
// optional captions line up.
TEST(GridCells, CaptionsOfRequiredItemsAndSets) {
  datamodel::NewItemType item;
  item.sLabel = " Pressure ";
  item.iReqStatus = 1;
  EXPECT_EQ(gridRowCaption(item, 2, 0), "* Pressure");
  item.iReqStatus = 0;
  EXPECT_EQ(gridRowCaption(item, 2, 0), "  Pressure");
  item.iItemSpecialEdit = kSetsSpecialEdit;
  EXPECT_EQ(gridRowCaption(item, 2, 3), "Set  3  Pressure");
}

TEST(GridCells, TheTextOfARealsCell) {
  resetProgramState();
  struct Case {
    const char* stored;
    float value;
    const char* shown;
  };
  // The stored text, not just the value, decides the form: the same value gives 1.2346E+05 from a
  // capital E and 123456.78 from a small one. A minus sign costs one mantissa digit, which keeps
  // the text at ten characters.
  const Case cases[] = {
      {"", 0, ""},
      {"123.4567", 123.4567f, "123.4567"},
      {"1.2345678E+05", 1.2345678E+05f, "1.2346E+05"},
      {"-1.2345678E+05", -1.2345678E+05f, "-1.235E+05"},
      {"0.0001234567", 0.0001234567f, "1.23457E-4"},  // fitted in 10 columns
      {"0.00000000000", 0, "0"},
      {"1.2345678e+05", 1.2345678E+05f, "123456.78"},  // a small e: fitted too
  };
  for (const Case& c : cases) {
    const std::string shown = gridRealText(c.stored, c.value);
    EXPECT_EQ(shown, c.shown) << c.stored;
    EXPECT_LE(shown.size(), 10u) << c.stored;
  }
}

TEST(GridCells, TheKeyFilterAndTheUnitsRow) {
  for (int key : {int{'0'}, int{'9'}, int{'-'}, int{'e'}, int{'E'}, int{'.'}, int{'*'}, int{' '}, 8})
    EXPECT_TRUE(gridKeyAccepted(key, false, ".")) << static_cast<char>(key);
  for (int key : {'+', 'a', 'x', ','}) EXPECT_FALSE(gridKeyAccepted(key, false, ".")) << static_cast<char>(key);
  // A comma passes here just because it is the decimal separator handed in; with a point it was
  // refused above.
  EXPECT_TRUE(gridKeyAccepted(',', false, ","));
  EXPECT_TRUE(gridKeyAccepted('+', true, ".")) << "a text row takes any key";
  // The row index is not simply raised by one: 0 gives 1 and 2 gives 3, but 4 gives 6. An index
  // outside the list gives no set.
  EXPECT_EQ(unitsRowSet(0), 1);
  EXPECT_EQ(unitsRowSet(2), 3);
  EXPECT_EQ(unitsRowSet(4), 6);
  EXPECT_EQ(unitsRowSet(9), std::nullopt);
  EXPECT_EQ(unitsRowSet(-1), std::nullopt);
}

}  // namespace
}  // namespace keld::app::tabforms
