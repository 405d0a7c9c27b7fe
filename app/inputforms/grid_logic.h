#pragma once
// What a grid tab computes and decides, without a window: its geometry (a
// heading row, the caption and units columns, one value column per stream or
// value index, the hidden item-index column), the walk of its items into rows
// that the build, the store and the cell events share (the slot rule of the
// sets of code 710 and the card rule of records whose items run 1 to 6 and
// start again), the captions and headings, the cells the program keeps
// locked, the text a real shows, the key filter of a cell and the reading of
// a "Units" row.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/inputforms/tab_logic.h"

namespace keld::app::tabforms {

inline constexpr std::int16_t kGridHeadRows = 1, kGridLeadCols = 2;
// The special-edit code of a tab whose first three items repeat in sets.
inline constexpr std::int16_t kSetsSpecialEdit = 710;

// The value columns of a grid tab: iNumofColumns 0 the case's streams, a
// negative one the count of sb_SpecialTabSize for the record of the tab's
// first item (20 above record 700, else 2), a positive one itself.
std::int16_t gridValueColumns(std::int16_t numOfColumns, std::int16_t streamCount,
                              std::int16_t firstItemRecord);
// Every column: the two leading columns, the values and the hidden last one.
inline std::int16_t gridColumnCount(std::int16_t valueColumns) {
  return static_cast<std::int16_t>(valueColumns + kGridLeadCols + 1);
}

// One shown item of a grid tab.
struct GridRow {
  std::int16_t item = 0;        // index in the item table
  std::int16_t slot = 0;        // p: the place in the tab's item range, hidden items counted
  std::int16_t card = 0;        // the card its values are read from and stored to
  std::int16_t itemNumber = 0;  // the item number its values are read from and stored to
  int row = 0;                  // its grid row
  int setNumber = 0;            // for an item of code 710: the set its caption names, else 0
};

struct GridWalk {
  std::string error;  // a range outside a table: no rows
  std::int16_t tabType = 0;
  std::int16_t recordNumber = 0;
  std::vector<GridRow> rows;
};

// The shown items of a grid tab in item-range order. The slot rule: from slot
// 3 on a tab whose first item has code 710 the rows take the first three
// items in turn, every sixth slot starting the next card; an item of code 710
// in the second set of a card reads three item numbers further on. The card
// rule, for the other items: an item numbered 1 after an item numbered 6 of
// the same record starts the next card, an item of another record card 0
// (the first entry of the item table counts as another record's). The card
// rule only applies where the grid has value columns.
GridWalk walkGridTab(std::int16_t form, std::int16_t tab, std::int16_t calcMode,
                     std::int16_t basicInput, std::int16_t valueColumns);

// The row of a grid that the hidden item-index column names, from its text;
// nothing for a text without a number or one naming no row of the walk.
std::optional<std::int16_t> itemIndexOfCell(const std::string& hiddenText);

// The headings of the value columns: form 4 names its first two "Tubeside
// Stream" and "X-side Stream" and no others; any other form the record's
// heading and the value column's number ("Stream 1").
std::string gridColumnHeading(std::int16_t form, int col, const std::string& columnHeading);
// The width of a value column in characters: 15 for five columns or fewer
// unless the tab is of type 5, else 10.
double gridColumnWidth(std::int16_t columnCount, std::int16_t tabType);
// The cells of column 4 that form 4 locks on tab 0 and 1 (first and last
// row, nothing when none).
struct RowRange {
  int first = 0, last = -1;
  bool contains(int row) const { return row >= first && row <= last; }
};
RowRange form4LockedRows(std::int16_t tab, std::int16_t calcMode, bool rec250ChoiceG,
                         int rowCount);
// The caption of an item's row: "* " and the label for a required item;
// "Set  n  " and the label for an item of code 710; else two blanks and
// the label.
std::string gridRowCaption(const datamodel::NewItemType& item, std::int16_t calcMode,
                           int setNumber);
// The value cells records 210 and 211 lock: column 3 of item 5 of record 210
// and of every item of record 211, column 4 of the items of record 210 other
// than 3 and 5.
bool gridCellLocked(std::int16_t record, std::int16_t itemNumber, int col);
// The text a real's cell shows: empty for an unset value, a text of up to 10
// characters as it is, a longer one with "E" by "0.000E+00" when negative and
// "0.0000E+00" otherwise, any other longer one fitted in 10 columns (a zero
// as "0").
std::string gridRealText(const std::string& valueText, float value);

// The key filter of a cell: backspace passes; in a row that is not a text
// item only digits, "-", "e" and "E", the decimal separator's first
// character, "*" and blanks.
bool gridKeyAccepted(int keyAscii, bool textRow, const std::string& decimalSep);
// The unit set a "Units" row's cell chooses: the cell's value (a drop-down
// cell's selected position, an edit cell's leading number) plus 1, with 6 for
// 5; nothing for a value outside 0 to 4.
std::optional<std::int16_t> unitsRowSet(double cellValue);

}  // namespace keld::app::tabforms
