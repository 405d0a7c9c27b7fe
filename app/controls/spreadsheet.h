#pragma once
// The spreadsheet grid adapter over QTableWidget: the settings the program's
// standard grid set-up gives, the active cell (the one with the focus) and
// the current cell (the one the program's property access addresses), edit
// mode, and key events with the Visual Basic key code and shift state.
//
// The outside grid component addressed these settings by dispatch
// identifier; the names here and their identifiers:
//   TabStop            0x8001000E  the grid takes the focus by the Tab key
//   AllowDragDrop      5           drag and drop
//   LockBackColor      65          background of locked cells
//   CursorStyle        29          the cell cursor's style
//   CursorType         28          the cell cursor's type
//   EditEnterAction    46          what Enter does while editing (2: next row)
//   EditModeReplace    49          typing replaces the cell's text
//   SelectBlockOptions 116         which blocks may be selected (15: all)
//   ProcessTab         96          Tab moves between cells
//   ActiveCol, ActiveRow  3, 2     the active cell
//   Col, Row              102, 22  the current cell
//   EditMode           47          the current cell is being edited
//   EditModePermanent  48          edit mode stays on when the cell changes
// The tabbed-forms grids add cell types, colours and Row/Col = -1.

#include <QColor>
#include <QTableWidget>

namespace keld::app::controls {

// Shift-state bits of key events.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// The Visual Basic key code of a Qt key (0 for a key without one).
int vbKeyCode(int qtKey);
// The shift-state bits of Qt's modifiers.
int vbShiftState(Qt::KeyboardModifiers modifiers);

class Spreadsheet : public QTableWidget {
  Q_OBJECT
 public:
  explicit Spreadsheet(QWidget* parent = nullptr);

  bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
  void TabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }
  bool AllowDragDrop() const { return dragDropMode() != QAbstractItemView::NoDragDrop; }
  void AllowDragDrop(bool value);
  QColor LockBackColor() const { return lockBackColor_; }
  void LockBackColor(const QColor& color) { lockBackColor_ = color; }
  int CursorStyle() const { return cursorStyle_; }
  void CursorStyle(int value) { cursorStyle_ = value; }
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

  // Cells are 1-based, as the grid counts them.
  int ActiveCol() const { return currentColumn() + 1; }
  int ActiveRow() const { return currentRow() + 1; }
  void SetActiveCell(int col, int row) { setCurrentCell(row - 1, col - 1); }
  int Col = 1, Row = 1;
  bool EditMode() const { return editMode_; }
  void EditMode(bool value);
  bool EditModePermanent = false;
  // An editor is open in a cell.
  bool editing() const { return state() == QAbstractItemView::EditingState; }
  // A locked cell (1-based) takes no edit and is drawn in LockBackColor.
  void Lock(int col, int row, bool locked);
  bool Lock(int col, int row) const;

 signals:
  // Before the grid handles a key: the handler may set KeyCode to 0 to
  // swallow it.
  void KeyDown(int& KeyCode, int& Shift);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QColor lockBackColor_;
  int cursorStyle_ = 1, cursorType_ = 0, editEnterAction_ = 0, selectBlockOptions_ = 0;
  bool editModeReplace_ = false, editMode_ = false;
};

// The program's standard grid settings.
void SetupSpreadsheet(Spreadsheet& grid);
// F2 (key code 113) makes the active cell the current one and edits it, and
// keeps editing; with Ctrl both edit settings go off. Other keys do nothing.
void SpreadsheetF2Key(Spreadsheet& grid, int KeyCode, int Shift);

}  // namespace keld::app::controls
