#pragma once
// The spreadsheet grid adapter over QTableWidget, with the members under the
// names the program's forms call.
//
// Cells are numbered from 1 (rows 1 to MaxRows, columns 1 to MaxCols); row 0
// and column 0 are the grid's own column and row headings (shown while
// DisplayColHeaders and DisplayRowHeaders are on). The current cell (Col,
// Row) is the one the cell properties address; Col or Row -1 addresses every
// column or row, and in block mode (BlockMode on) the cell properties address
// the block from (Col, Row) to (Col2, Row2). The active cell (ActiveCol,
// ActiveRow) is the one with the cursor; it moves by the keys, the mouse,
// Enter (by EditEnterAction) and SetActiveCell, and each move is announced
// first by LeaveCell, whose Cancel keeps the active cell where it is.
//
// The settings of the program's standard grid set-up and their effects:
//   TabStop            the grid takes the focus by the Tab key
//   AllowDragDrop      drag and drop of cells
//   LockBackColor      background of locked cells
//   CursorType, CursorStyle  the pointer shown (CursorStyle sets the shape of
//                      the pointer kind that CursorType names)
//   EditEnterAction    where Enter moves the active cell (2: down)
//   EditModeReplace    typing into a cell replaces its text
//   SelectBlockOptions which blocks the mouse and keys may select (15: all)
//   ProcessTab         Tab moves between cells
// Sizes: ColWidth in the grid's character units (the width of "0" in the
// grid's font, plus the cell margins) and RowHeight in points, or both in
// twips when UnitType is 2; read back exactly as set.

#include <QColor>
#include <QTableWidget>
#include <map>
#include <string>
#include <vector>

#include "app/controls/keys.h"

class QTableView;

namespace keld::app::controls {

// Cell types.
inline constexpr int CellTypeEdit = 1;
inline constexpr int CellTypeFloat = 2;
inline constexpr int CellTypeInteger = 3;
inline constexpr int CellTypeStaticText = 5;
inline constexpr int CellTypeComboBox = 8;
inline constexpr int CellTypeCheckBox = 10;
// Horizontal alignment of a cell's text.
inline constexpr int TypeHAlignLeft = 0;
inline constexpr int TypeHAlignRight = 1;
inline constexpr int TypeHAlignCenter = 2;
// Actions.
inline constexpr int ActionActiveCell = 0;   // the current cell becomes the active one
inline constexpr int ActionSelectBlock = 2;  // selects the block (Col, Row) to (Col2, Row2)
inline constexpr int ActionClear = 3;        // clears the addressed cells' texts
inline constexpr int ActionDeselectBlock = 14;  // releases the selected block
inline constexpr int ActionSetBorder = 16;   // draws the border settings on the addressed cells
inline constexpr int ActionClipboardCopy = 22;  // copies the selected block's texts
// Border sides (CellBorderType bits) and styles (CellBorderStyle).
inline constexpr int BorderLeft = 1, BorderRight = 2, BorderTop = 4, BorderBottom = 8,
                     BorderOutline = 16;
inline constexpr int BorderStyleNone = 0, BorderStyleSolid = 1, BorderStyleDash = 2,
                     BorderStyleDot = 3;
// Where Enter moves the active cell.
inline constexpr int EnterActionNone = 0, EnterActionUp = 1, EnterActionDown = 2,
                     EnterActionLeft = 3, EnterActionRight = 4, EnterActionNext = 5,
                     EnterActionPrevious = 6, EnterActionSame = 7, EnterActionNextRow = 8;
// Pointer kinds (CursorType) and shapes (CursorStyle).
inline constexpr int CursorTypeDefault = 0, CursorTypeLockedCell = 5;
inline constexpr int CursorStyleDefault = 1, CursorStyleArrow = 2;
// Selection blocks allowed (SelectBlockOptions bits).
inline constexpr int SelBlockColumns = 1, SelBlockRows = 2, SelBlockBlocks = 4, SelBlockAll = 8;

class Spreadsheet : public QTableWidget {
  Q_OBJECT
 public:
  explicit Spreadsheet(QWidget* parent = nullptr);
  ~Spreadsheet() override;

  // Size of the sheet.
  int MaxRows() const { return rowCount(); }
  void MaxRows(int rows);
  int MaxCols() const { return columnCount(); }
  void MaxCols(int cols);

  // The current cell and the block.
  int Col = 1, Row = 1, Col2 = 1, Row2 = 1;
  bool BlockMode = false;

  // Text of the current cell (of every addressed cell when set); row 0 or
  // column 0 addresses a heading. A check-box cell's text is "1" checked, "0"
  // unchecked or "2" grey, a drop-down cell's the chosen entry; a cell with
  // an open editor reads as the editor's text, and a text written into it
  // goes into the editor as well.
  std::string Text() const;
  void Text(const std::string& text);
  // The value: a check box's 1 or 0, a number cell's number, else the text.
  std::string Value() const { return Text(); }
  void Value(const std::string& value) { Text(value); }
  std::string GetText(int col, int row) const;
  void SetText(int col, int row, const std::string& text);

  // Cell settings of the addressed cells; reading gives the current cell's.
  int CellType() const;
  void CellType(int type);
  int TypeHAlign() const;
  void TypeHAlign(int align);
  int TypeMaxEditLen() const;
  void TypeMaxEditLen(int length);
  // 0 lower case, 1 as typed, 2 upper case.
  int TypeEditCharCase() const;
  void TypeEditCharCase(int option);
  bool TypeEditMultiLine() const;
  void TypeEditMultiLine(bool value);
  // A long text breaks into lines within its cell instead of being cut.
  bool TypeTextWordWrap() const;
  void TypeTextWordWrap(bool value);
  // Decimals a number cell (CellType 2) shows: a number written into it is
  // shown rounded to them; -1 shows the number as written.
  int TypeFloatDecimalPlaces() const;
  void TypeFloatDecimalPlaces(int places);
  // The entries of a drop-down cell: TypeComboBoxIndex addresses an entry
  // (-1 appends), TypeComboBoxString writes it; TypeComboBoxCurSel chooses.
  int TypeComboBoxIndex = -1;
  std::string TypeComboBoxString() const;
  void TypeComboBoxString(const std::string& entry);
  void TypeComboBoxClear();
  int TypeComboBoxCount() const;
  int TypeComboBoxCurSel() const;
  void TypeComboBoxCurSel(int index);
  bool Lock() const;
  void Lock(bool locked);
  QColor BackColor() const;
  void BackColor(const QColor& colour);
  QColor ForeColor() const;
  void ForeColor(const QColor& colour);
  // Locked cells refuse editing while Protect is on (the default).
  bool Protect() const { return protect_; }
  void Protect(bool value);
  // The cell (1-based) is locked; it takes no edit while Protect is on and is
  // drawn in LockBackColor.
  void Lock(int col, int row, bool locked);
  bool Lock(int col, int row) const;
  // The border the border action draws: the sides (BorderLeft .. BorderBottom
  // of every addressed cell, BorderOutline around the addressed block), the
  // line style (BorderStyleNone removes the sides) and the colour.
  int CellBorderType = 0;
  int CellBorderStyle = BorderStyleSolid;
  QColor CellBorderColor = QColor(0, 0, 0);
  // Sides of a cell with a border drawn (BorderLeft .. BorderBottom bits).
  int CellBorder(int col, int row) const;
  // Text of a cell flows over its empty right-hand neighbours.
  bool AllowCellOverflow() const { return allowCellOverflow_; }
  void AllowCellOverflow(bool value);
  // Runs an action: ActionActiveCell, ActionClear and ActionSetBorder on the
  // addressed cells, ActionSelectBlock on the block (Col, Row) to (Col2, Row2)
  // whatever BlockMode says (row 0 and column 0, the headings, may be part of
  // it; -1 runs to the last row or column), ActionClipboardCopy puts the
  // selected block's texts on the clipboard (cells separated by tabs, each row
  // ended by a line break), ActionDeselectBlock releases the block.
  void Action(int action);
  // The selected block as the texts ActionClipboardCopy copies; empty while
  // no block is selected.
  std::string SelectedBlockText() const;

  // Columns and rows.
  double ColWidth(int col) const;
  void ColWidth(int col, double width);
  // Widens the column (never narrows it) to its widest cell text, in whole
  // characters of its unit.
  void FitColWidth(int col);
  double RowHeight(int row) const;
  void RowHeight(int row, double height);
  // 0: ColWidth in characters, RowHeight in points; 2: both in twips.
  int UnitType = 0;
  bool ColHidden() const;
  void ColHidden(bool hidden);
  bool RowHidden() const;
  void RowHidden(bool hidden);
  // Leading rows and columns that stay in view when the grid scrolls.
  int RowsFrozen() const { return rowsFrozen_; }
  void RowsFrozen(int rows);
  int ColsFrozen() const { return colsFrozen_; }
  void ColsFrozen(int cols);
  // The first scrolling row and column in view.
  int TopRow() const;
  void TopRow(int row);
  int LeftCol() const;
  void LeftCol(int col);
  bool DisplayColHeaders() const;
  void DisplayColHeaders(bool value);
  bool DisplayRowHeaders() const;
  void DisplayRowHeaders(bool value);
  // 0: the user cannot resize columns or rows; 1 columns, 2 rows, 3 both.
  int UserResize() const { return userResize_; }
  void UserResize(int value);
  bool ReDraw() const { return updatesEnabled(); }
  void ReDraw(bool value) { setUpdatesEnabled(value); }
  // 0 none, 1 horizontal, 2 vertical, 3 both.
  int ScrollBars() const;
  void ScrollBars(int value);
  // While AutoSize is on the grid takes the size of the columns and rows it
  // shows: column 0 when DisplayRowHeaders is on, then the first VisibleCols
  // shown columns from column 1; row 0 when DisplayColHeaders is on, then the
  // first VisibleRows shown rows. Its width is 15 twips plus, for each such
  // column, its width and 15 twips for the grid line (likewise the height),
  // plus a scroll bar where one is shown.
  bool AutoSize() const { return autoSize_; }
  void AutoSize(bool value);
  // Columns and rows AutoSize fits in, counted from column and row 1 over the
  // shown ones; each is the whole sheet until set.
  int VisibleCols() const;
  void VisibleCols(int cols);
  int VisibleRows() const;
  void VisibleRows(int rows);
  // On (as a new grid starts): a scroll bar that ScrollBars allows shows only
  // while the cells need it; off: it always shows.
  bool ScrollBarExtMode() const { return scrollBarExtMode_; }
  void ScrollBarExtMode(bool value);
  // The cell under a point of the grid (pixels of the widget); false when
  // the point is over no cell.
  bool GetCellFromScreenCoord(int& col, int& row, int x, int y) const;

  // The standard set-up's settings.
  bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
  void TabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }
  bool AllowDragDrop() const { return dragDropMode() != QAbstractItemView::NoDragDrop; }
  void AllowDragDrop(bool value);
  QColor LockBackColor() const { return lockBackColor_; }
  void LockBackColor(const QColor& color);
  int CursorStyle() const;
  void CursorStyle(int value);
  int CursorType() const { return cursorType_; }
  void CursorType(int value) { cursorType_ = value; }
  int EditEnterAction() const { return editEnterAction_; }
  void EditEnterAction(int value) { editEnterAction_ = value; }
  bool EditModeReplace() const { return editModeReplace_; }
  void EditModeReplace(bool value) { editModeReplace_ = value; }
  int SelectBlockOptions() const { return selectBlockOptions_; }
  void SelectBlockOptions(int value);
  bool ProcessTab() const { return tabKeyNavigation(); }
  void ProcessTab(bool value) { setTabKeyNavigation(value); }

  // The active cell. SetActiveCell announces the move by LeaveCell.
  int ActiveCol() const { return currentColumn() + 1; }
  int ActiveRow() const { return currentRow() + 1; }
  void SetActiveCell(int col, int row);
  // Edit mode of the current cell: on opens its editor (a locked cell takes
  // none), off puts the editor's text into the cell and closes it.
  bool EditMode() const { return editing(); }
  void EditMode(bool value);
  // Edit mode stays on when Enter moves the active cell.
  bool EditModePermanent = false;
  // An editor is open in a cell.
  bool editing() const { return state() == QAbstractItemView::EditingState; }
  // The grid's own view of the frozen rows (null while none are frozen), for
  // the tests' look at what stays in place.
  const QTableView* frozenRowsView() const { return frozenRows_; }

 signals:
  // A cell's text was changed by the user (after the edit ends).
  void Change(int Col, int Row);
  void Click(int Col, int Row);
  void DblClick(int Col, int Row);
  // The active cell is about to move from (Col, Row) to (NewCol, NewRow);
  // setting Cancel keeps it.
  void LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
  // Before the grid handles a key: KeyCode set to 0 swallows it.
  void KeyDown(int& KeyCode, int& Shift);
  // A typed character: KeyAscii set to 0 swallows it, another value types
  // that character instead.
  void KeyPress(int& KeyAscii);
  // Edit mode of a cell went on (Mode 1) or off (Mode 0); ChangeMade tells
  // whether the text changed.
  void EditModeChanged(int Col, int Row, int Mode, bool ChangeMade);
  void GotFocus();
  // A mouse button went down over the grid: button 1 left, 2 right, 4
  // middle; X and Y in twips within the grid.
  void MouseDown(int& Button, int& Shift, float& X, float& Y);
  // A mouse button went up over the grid, as MouseDown.
  void MouseUp(int& Button, int& Shift, float& X, float& Y);
  // The first scrolling row or column in view changed.
  void TopLeftChange(int OldLeft, int OldTop, int NewLeft, int NewTop);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  QModelIndex indexAt(const QPoint& point) const override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void updateGeometries() override;

 private:
  friend class SpreadsheetDelegate;
  struct Cell {
    int col, row;
  };
  // The cells the properties address: the current cell, a whole row or
  // column for -1, or the block.
  std::vector<Cell> addressed() const;
  QTableWidgetItem* cell(int col, int row);
  const QTableWidgetItem* cell(int col, int row) const;
  void applyFlags(QTableWidgetItem* item) const;
  bool editable(int col, int row) const;
  // Announces a move of the active cell; false when LeaveCell cancelled it.
  bool leaveCell(int newCol, int newRow);
  bool moveActive(int newCol, int newRow);
  void enterMoves();
  void layoutFrozen();
  QTableView* makeFrozenView();
  int colPixels(double width) const;
  int rowPixels(double height) const;
  void updatePointer(const QPoint& viewportPoint);
  void emitTopLeft();
  void applyScrollBars();
  // The size AutoSize gives the grid, taken at once.
  void fitSize();
  // The text of an open editor of the cell, when one is open there.
  bool editorText(int col, int row, std::string& text) const;
  std::string floatText(const QTableWidgetItem* item, const std::string& text) const;

  QColor lockBackColor_;
  std::map<int, int> cursorStyles_;
  int cursorType_ = CursorTypeDefault, editEnterAction_ = EnterActionNone,
      selectBlockOptions_ = 0, userResize_ = 3;
  bool editModeReplace_ = false, protect_ = true, autoSize_ = false;
  bool allowCellOverflow_ = false, scrollBarExtMode_ = true;
  int scrollBars_ = 3, visibleCols_ = -1, visibleRows_ = -1;
  // The selected block (first and last column and row), while one is.
  bool blockSelected_ = false;
  int selC1_ = 0, selR1_ = 0, selC2_ = 0, selR2_ = 0;
  int rowsFrozen_ = 0, colsFrozen_ = 0;
  std::map<int, double> colWidths_, rowHeights_;
  QTableView* frozenRows_ = nullptr;
  QTableView* frozenCols_ = nullptr;
  QTableView* frozenCorner_ = nullptr;
  int lastLeft_ = 1, lastTop_ = 1;
  bool allowMove_ = false, forwarding_ = false;
  std::string textBeforeEdit_;
  int pressedCol_ = 0, pressedRow_ = 0;
};

// The program's standard grid settings.
void SetupSpreadsheet(Spreadsheet& grid);
// F2 (key code 113) makes the active cell the current one and edits it, and
// keeps editing; with Ctrl both edit settings go off. Other keys do nothing.
void SpreadsheetF2Key(Spreadsheet& grid, int KeyCode, int Shift);

}  // namespace keld::app::controls
