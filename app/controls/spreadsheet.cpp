#include "app/controls/spreadsheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QStyledItemDelegate>

namespace keld::app::controls {

int vbKeyCode(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F16) return 112 + (key - Qt::Key_F1);
  switch (key) {
  case Qt::Key_Backspace: return 8;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: return 9;
  case Qt::Key_Return:
  case Qt::Key_Enter: return 13;
  case Qt::Key_Shift: return 16;
  case Qt::Key_Control: return 17;
  case Qt::Key_Alt: return 18;
  case Qt::Key_Escape: return 27;
  case Qt::Key_Space: return 32;
  case Qt::Key_PageUp: return 33;
  case Qt::Key_PageDown: return 34;
  case Qt::Key_End: return 35;
  case Qt::Key_Home: return 36;
  case Qt::Key_Left: return 37;
  case Qt::Key_Up: return 38;
  case Qt::Key_Right: return 39;
  case Qt::Key_Down: return 40;
  case Qt::Key_Insert: return 45;
  case Qt::Key_Delete: return 46;
  default: return 0;
  }
}

int vbShiftState(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
         (m & Qt::AltModifier ? vbAltMask : 0);
}

namespace {

// Draws a locked cell on the grid's lock colour.
class LockedCellDelegate : public QStyledItemDelegate {
 public:
  explicit LockedCellDelegate(Spreadsheet* grid) : QStyledItemDelegate(grid), grid_(grid) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (grid_->Lock(index.column() + 1, index.row() + 1) && grid_->LockBackColor().isValid())
      option->backgroundBrush = grid_->LockBackColor();
  }

 private:
  Spreadsheet* grid_;
};

}  // namespace

Spreadsheet::Spreadsheet(QWidget* parent) : QTableWidget(parent) {
  setItemDelegate(new LockedCellDelegate(this));
}

void Spreadsheet::Lock(int col, int row, bool locked) {
  QTableWidgetItem* cell = item(row - 1, col - 1);
  if (!cell) {
    cell = new QTableWidgetItem;
    setItem(row - 1, col - 1, cell);
  }
  cell->setFlags(locked ? cell->flags() & ~Qt::ItemIsEditable : cell->flags() | Qt::ItemIsEditable);
}

bool Spreadsheet::Lock(int col, int row) const {
  const QTableWidgetItem* cell = item(row - 1, col - 1);
  return cell && !(cell->flags() & Qt::ItemIsEditable);
}

void Spreadsheet::AllowDragDrop(bool value) {
  setDragEnabled(value);
  setDragDropMode(value ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

void Spreadsheet::SelectBlockOptions(int value) {
  selectBlockOptions_ = value;
  setSelectionMode(value == 0 ? QAbstractItemView::SingleSelection
                              : QAbstractItemView::ExtendedSelection);
}

void Spreadsheet::EditMode(bool value) {
  editMode_ = value;
  QTableWidgetItem* cell = item(Row - 1, Col - 1);
  if (!cell) {
    cell = new QTableWidgetItem;
    setItem(Row - 1, Col - 1, cell);
  }
  if (value) {
    setCurrentCell(Row - 1, Col - 1);
    if (cell->flags() & Qt::ItemIsEditable) editItem(cell);
  } else if (state() == QAbstractItemView::EditingState) {
    // The open editor has the focus; its text goes into the cell.
    QWidget* editor = QApplication::focusWidget();
    if (editor && editor != this) {
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
}

void Spreadsheet::keyPressEvent(QKeyEvent* event) {
  int code = vbKeyCode(event->key());
  int shift = vbShiftState(event->modifiers());
  emit KeyDown(code, shift);
  if (code == 0 && vbKeyCode(event->key()) != 0) return;
  QTableWidget::keyPressEvent(event);
}

void SetupSpreadsheet(Spreadsheet& grid) {
  grid.TabStop(true);
  grid.AllowDragDrop(false);
  grid.LockBackColor(grid.palette().color(QPalette::Button));
  grid.CursorStyle(0);
  grid.CursorType(2);
  grid.EditEnterAction(2);
  grid.EditModeReplace(true);
  grid.SelectBlockOptions(15);
  grid.ProcessTab(true);
}

void SpreadsheetF2Key(Spreadsheet& grid, int KeyCode, int Shift) {
  if (KeyCode != 113) return;
  grid.Col = grid.ActiveCol();
  grid.Row = grid.ActiveRow();
  grid.EditMode(true);
  grid.EditModePermanent = true;
  if (Shift & vbCtrlMask) {
    grid.EditMode(false);
    grid.EditModePermanent = false;
  }
}

}  // namespace keld::app::controls
