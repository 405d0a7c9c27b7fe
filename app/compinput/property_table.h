#pragma once
// The component property table (fPropComp) without its window: the rows a
// phase shows, their units labels, the cell texts from the value table, the
// check of a cell left, the plot button's state and the store of the table
// and the molecular weight.

#include <cstdint>
#include <string>
#include <vector>

namespace keld::app {

struct PropertyRow {
  std::string label;
  std::int16_t record = 0;  // the property-table record of the row
  std::int16_t entry = -1;  // its entry among the databank's records, -1 none
};

// The rows of phase-list position p (0 liquid, 1 vapour, 2 both); none for
// another position.
std::vector<PropertyRow> propertyRows(int phase);
// The units label of a row's record for units-list position u.
std::string propertyUnitsLabel(std::int16_t record, int unitsPosition);

inline constexpr std::int32_t kPropertyTableHelp = 122;
inline constexpr int kCellTextLimit = 10;  // the width of a deck field

class PropertyTable {
 public:
  // Form_Load for the component giCurrentComponent, with the phase and
  // units positions the component list shows.
  void Form_Load(int phase, int unitsPosition);
  // Fills the cells of grid row `row` from entry `entry`.
  void sb_PutSpreadSheetCell(std::int16_t entry, int row);
  void sb_StoreSpreadSheetCell(std::int16_t entry, int row);
  void sb_StoreTheCompSSValues();

  // The cell a user typed into (column, row from 1).
  void cellChange(int column, int row, const std::string& text);
  // The check of the cell left; may show boxes and change the cell.
  void leaveCell(int column, int row);
  void cellClick(int column, int row);
  void molWeightChange(const std::string& text);
  void bOK_Click();
  void bCancel_Click();
  void Form_Unload();

  std::string cell(int column, int row) const;
  void cell(int column, int row, const std::string& text);
  int rowCount() const { return static_cast<int>(rows.size()); }
  int columnCount() const { return columns; }
  // The cell's text limit: 10 within the entry's points, else none (0).
  int cellLimit(int column, int row) const;
  std::string header(int column) const;
  // The row a plot of row r takes its temperatures from.
  int temperatureRow(int row) const { return phase_ == 2 && row >= 11 ? 10 : 1; }

  std::vector<PropertyRow> rows;
  std::vector<std::string> unitsLabels;  // per row
  std::vector<std::vector<std::string>> cells;  // [row - 1][column - 1]
  std::vector<std::vector<std::string>> loaded;  // the texts the load showed
  int columns = 0;
  bool lineUnderRow9 = false;
  std::string Txt_MolWeight;
  std::string loadedMolWeight;
  std::int32_t molWeightTag = 0;
  bool Com_PropertyGraph = false;
  bool m_bLoading = false;
  bool m_bCancelled = false;
  int m_lSelectedRow = 0;
  std::int32_t m_lHelpContext = kPropertyTableHelp;
  int currentRow = 1;

 private:
  int phase_ = 0;
  int units_ = 0;
};

}  // namespace keld::app
