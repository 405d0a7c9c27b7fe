#pragma once
// A read-only grid of text cells over QTableWidget, without fixed rows or
// columns: its row and column counts, column widths and row heights in
// twips, column alignment, the current cell (Row, Col) and its Text, a
// rectangular block selection (SelStartRow .. SelEndRow, SelStartCol ..
// SelEndCol) and the block's text (Clip: cells separated by TAB, rows by
// CR). Making a cell current ends the selection: the block becomes that
// cell. The grid draws thin grey lines and no selection highlight; the user
// can neither edit nor select.

#include <QTableWidget>
#include <string>

#include "app/controls/control_base.h"

namespace keld::app::controls {

inline constexpr int grdAlignLeft = 0;
inline constexpr int grdAlignRight = 1;
inline constexpr int grdAlignCenter = 2;

class Grid : public Control<QTableWidget> {
  Q_OBJECT
 public:
  explicit Grid(QWidget* parent = nullptr);

  int Rows() const { return rowCount(); }
  void Rows(int count);
  int Cols() const { return columnCount(); }
  void Cols(int count);
  // Twips; std::out_of_range for a column or row outside the grid.
  int ColWidth(int col) const;
  void ColWidth(int col, int twips);
  // The width in twips the column's widest text needs in the grid's font,
  // with the cell's margins.
  int TextWidth(int col) const;
  int RowHeight(int row) const;
  void RowHeight(int row, int twips);
  int ColAlignment(int col) const;
  void ColAlignment(int col, int alignment);

  // The current cell; setting either makes the block that one cell.
  int Row() const { return row_; }
  void Row(int row);
  int Col() const { return col_; }
  void Col(int col);
  // The current cell's text.
  std::string Text() const;
  void Text(const std::string& text);
  // The text of any cell (no current cell moved).
  std::string TextAt(int row, int col) const;

  int SelStartRow() const { return selStartRow_; }
  void SelStartRow(int row);
  int SelEndRow() const { return selEndRow_; }
  void SelEndRow(int row);
  int SelStartCol() const { return selStartCol_; }
  void SelStartCol(int col);
  int SelEndCol() const { return selEndCol_; }
  void SelEndCol(int col);
  // The block's text: the cells of each row by TAB, the rows by CR.
  std::string Clip() const;

 private:
  void checkRow(int row) const;
  void checkCol(int col) const;
  QTableWidgetItem& cellItem(int row, int col);
  int row_ = 0, col_ = 0;
  int selStartRow_ = 0, selEndRow_ = 0, selStartCol_ = 0, selEndCol_ = 0;
};

}  // namespace keld::app::controls
