/*
 * Builds a spreadsheet control on QTableWidget, with cells counted from 1 and the headings at row
 * 0 and column 0. Cell settings go to the cells that Col, Row, Col2, Row2 and BlockMode address at
 * the time of the call, and are kept as item data that the delegate reads when it paints or opens
 * an editor. Keys pass through KeyDown and KeyPress, whose handlers can change or swallow them,
 * and moves of the active cell ask LeaveCell first. Frozen rows and columns are further views of
 * the same model, laid over the grid by layoutFrozen.
 */
#include "app/controls/spreadsheet.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/controls/screen.h"

namespace keld::app::controls {

namespace {

// The roles start above Qt::UserRole to stay clear of Qt's own. A role that was never set reads as
// an invalid QVariant, which the readers turn into a default of their own.
enum Role {
  kTypeRole = Qt::UserRole + 1,
  kLockRole,
  kListRole,
  kCurSelRole,
  kMaxLenRole,
  kCaseRole,
  kMultiLineRole,
  kAlignRole,
  kWrapRole,
  kDecimalsRole,
  kBorderRole,       // sides with a border (BorderLeft .. BorderBottom bits)
  kBorderColorRole,
  kBorderStyleRole,
};

// A cell without an item, or with no type set, counts as an edit cell, so an untouched cell takes
// typing.
int typeOf(const QTableWidgetItem* item) {
  if (!item) return CellTypeEdit;
  const QVariant v = item->data(kTypeRole);
  return v.isValid() ? v.toInt() : CellTypeEdit;
}

}  // namespace

// Draws the cells as their settings say and gives each cell type its editor;
// while an editor is open, its keys reach the grid's KeyDown and KeyPress
// first, and Enter ends the edit and moves the active cell as the grid's
// EditEnterAction says.
class SpreadsheetDelegate : public QStyledItemDelegate {
 public:
  explicit SpreadsheetDelegate(Spreadsheet* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // A rectangle equal to the cell's own means that nothing runs over, and the base class draws
    // the cell.
    const QRect wide = overflowRect(option, index);
    if (wide != option.rect) {
      // The text runs on over the empty cells to the right.
      QStyleOptionViewItem opt = option;
      initStyleOption(&opt, index);
      QStyle* style = opt.widget ? opt.widget->style() : grid_->style();
      // The panel is drawn without its text first, so that background and selection keep to the
      // cell itself; the text then follows, clipped to the wider rectangle.
      QStyleOptionViewItem panel = opt;
      panel.text.clear();
      style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, opt.widget);
      painter->save();
      painter->setClipRect(wide);
      painter->setPen(opt.palette.color(QPalette::Text));
      if (opt.backgroundBrush.style() == Qt::NoBrush && index.data(Qt::ForegroundRole).isValid())
        painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
      painter->drawText(wide.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, opt.text);
      painter->restore();
    } else {
      QStyledItemDelegate::paint(painter, option, index);
    }
    // The border is drawn last, over the background, and round the cell's own rectangle even when
    // its text runs on to the right.
    drawBorder(painter, option.rect, index);
    if (index.data(kTypeRole).toInt() != CellTypeComboBox) return;
    // A drop-down cell shows its arrow at the right.
    QStyleOption arrow;
    // In a cell 100 pixels wide and 20 high that starts at 0, right() is 99, so the arrow covers
    // 87 to 95 across and 7 to 13 down.
    arrow.rect = QRect(option.rect.right() - 12, option.rect.top() + option.rect.height() / 2 - 3,
                       9, 7);
    arrow.palette = option.palette;
    arrow.state = QStyle::State_Enabled;
    grid_->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, grid_);
  }

  // The cell's type picks the editor: a combo box, a plain text editor for an edit cell with the
  // multi-line setting, and a line edit for the rest. Length limit, validators and letter case
  // apply to the line edit alone.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    const int type = index.data(kTypeRole).isValid() ? index.data(kTypeRole).toInt() : CellTypeEdit;
    QWidget* editor = nullptr;
    if (type == CellTypeComboBox) {
      auto* combo = new QComboBox(parent);
      combo->addItems(index.data(kListRole).toStringList());
      editor = combo;
    } else if (type == CellTypeEdit && index.data(kMultiLineRole).toBool()) {
      editor = new QPlainTextEdit(parent);
    } else {
      auto* line = new QLineEdit(parent);
      line->setFrame(false);
      if (type == CellTypeInteger) line->setValidator(new QIntValidator(line));
      if (type == CellTypeFloat) {
        auto* v = new QDoubleValidator(line);
        // The C locale takes a point as the decimal sign whatever the system's language, which is
        // also how floatText reads the number.
        v->setLocale(QLocale::c());
        line->setValidator(v);
      }
      const int maxLength = index.data(kMaxLenRole).toInt();
      // With 0 or no setting the line edit keeps its own limit.
      if (maxLength > 0) line->setMaxLength(maxLength);
      const QVariant charCase = index.data(kCaseRole);
      // 1 leaves the letters as typed, 2 makes them capitals, and another value makes them small.
      if (charCase.isValid() && charCase.toInt() != 1) {
        const bool upper = charCase.toInt() == 2;
        QObject::connect(line, &QLineEdit::textEdited, line, [line, upper](const QString& text) {
          // setText puts the caret at the end, so its place is taken before and given back after;
          // otherwise typing in the middle of a word would jump. setText does not raise
          // textEdited, so this handler does not call itself.
          const int at = line->cursorPosition();
          line->setText(upper ? text.toUpper() : text.toLower());
          line->setCursorPosition(at);
        });
      }
      editor = line;
    }
    // The filter lets eventFilter see the editor's keys before the editor does. The cast is needed
    // because createEditor is const and a filter is passed as a non-const object.
    editor->installEventFilter(const_cast<SpreadsheetDelegate*>(this));
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // The entry is chosen by its stored index, not by the cell's text; without an index no entry
      // is selected.
      const QVariant sel = index.data(kCurSelRole);
      combo->setCurrentIndex(sel.isValid() ? sel.toInt() : -1);
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // Index and text are stored together, so that TypeComboBoxCurSel and GetText agree after the
      // edit.
      model->setData(index, combo->currentIndex(), kCurSelRole);
      model->setData(index, combo->currentText(), Qt::EditRole);
      return;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
      model->setData(index, text->toPlainText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

  // A check box toggled by the mouse is the user's change.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    // The state is compared before and after, because a handled event need not have changed the
    // box.
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    if (handled && before.isValid() && index.data(Qt::CheckStateRole) != before)
      emit grid_->Change(index.column() + 1, index.row() + 1);
    return handled;
  }

 protected:
  // The order counts: KeyDown comes first, then Enter is dealt with, then KeyPress, and what is
  // left goes to the base class. Returning true keeps the key from the editor.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    // Enter and Escape in an open cell are the cell's (they store or drop
    // the typed text), not the shortcuts of the window's default and cancel
    // buttons, which would close the window before the cell is stored.
    if (editor && event->type() == QEvent::ShortcutOverride) {
      auto* key = static_cast<QKeyEvent*>(event);
      // With Shift held in a multi-line editor the key is not claimed here; the key press further
      // down then lets Shift+Enter through as a new line.
      const bool newLine = qobject_cast<QPlainTextEdit*>(editor) &&
                           (key->modifiers() & Qt::ShiftModifier);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
          key->key() == Qt::Key_Escape) {
        if (!newLine) event->accept();
        return !newLine;
      }
    }
    if (!editor || event->type() != QEvent::KeyPress)
      return QStyledItemDelegate::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    int code = vbKeyCode(key->key());
    int shift = vbShiftState(key->modifiers());
    emit grid_->KeyDown(code, shift);
    // A handler swallows the key by setting code to 0. The second test tells that from a key that
    // has no code to begin with, which must go on.
    if (code == 0 && vbKeyCode(key->key()) != 0) return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (qobject_cast<QPlainTextEdit*>(editor) && (key->modifiers() & Qt::ShiftModifier))
        return false;
      // The text is stored before the editor closes, because Spreadsheet::closeEditor compares the
      // stored text with the one from before the edit. The move comes last, when the cell is
      // finished.
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      grid_->enterMoves();
      return true;
    }
    int ascii = vbKeyAscii(*key);
    // Enter (13), Escape (27) and Tab (9) raise no KeyPress; Enter has been dealt with above, and
    // the others go to the base class.
    if (ascii != 0 && ascii != 13 && ascii != 27 && ascii != 9) {
      const int typed = ascii;
      emit grid_->KeyPress(ascii);
      if (ascii == 0) return true;
      // A changed character is sent to the editor as a new key press in place of the old one. It
      // passes through this filter as well, so a handler has to leave a character it has already
      // replaced as it is.
      if (ascii != typed) {
        QKeyEvent replaced(QEvent::KeyPress, 0, key->modifiers(), QString(QChar(ascii)));
        QApplication::sendEvent(editor, &replaced);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

  // Both ways of painting a cell pass through here, so alignment, lock colour and wrapping hold
  // for text that runs over as well as for text that does not.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const int align = index.data(kAlignRole).isValid() ? index.data(kAlignRole).toInt() : -1;
    if (align == TypeHAlignRight)
      option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    else if (align == TypeHAlignCenter)
      option->displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    else
      option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The lock colour covers the cell's own background, but only while the grid is protected; a
    // locked cell in an unprotected grid looks like the others.
    if (index.data(kLockRole).toBool() && grid_->Protect() && grid_->LockBackColor().isValid())
      option->backgroundBrush = grid_->LockBackColor();
    // The constructor turns wrapping off for the whole grid, so the flag is set or cleared here
    // for each cell by its own setting.
    if (index.data(kWrapRole).toBool())
      option->features |= QStyleOptionViewItem::WrapText;
    else
      option->features &= ~QStyleOptionViewItem::WrapText;
  }

 private:
  // The cell's rectangle, widened over the empty cells to its right when
  // cell overflow is on and its left-aligned text does not fit.
  QRect overflowRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!grid_->AllowCellOverflow() || index.data(kWrapRole).toBool()) return option.rect;
    const int type = index.data(kTypeRole).isValid() ? index.data(kTypeRole).toInt() : CellTypeEdit;
    if (type == CellTypeCheckBox || type == CellTypeComboBox) return option.rect;
    const int align = index.data(kAlignRole).isValid() ? index.data(kAlignRole).toInt() : 0;
    if (align != TypeHAlignLeft) return option.rect;
    const QString text = index.data(Qt::DisplayRole).toString();
    // The 6 pixels are the margins of 3 on each side that paint leaves when it draws the text.
    const int needed = option.fontMetrics.horizontalAdvance(text) + 6;
    QRect rect = option.rect;
    // Example: a cell 80 wide whose text needs 200, with empty neighbours of 70 each, grows to 150
    // and then to 220. A neighbour with text ends the growth, and a hidden column is passed over.
    for (int c = index.column() + 1; rect.width() < needed && c < grid_->columnCount(); ++c) {
      if (grid_->isColumnHidden(c)) continue;
      const QTableWidgetItem* next = grid_->item(index.row(), c);
      if (next && !next->text().isEmpty()) break;
      rect.setRight(rect.right() + grid_->columnWidth(c));
    }
    return rect;
  }

  void drawBorder(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    // A cell that was never given a border reads 0 here and is left alone.
    const int sides = index.data(kBorderRole).toInt();
    if (sides == 0) return;
    const int style = index.data(kBorderStyleRole).toInt();
    // A pen of width 0 is cosmetic: it draws one pixel wide whatever the painter's scale.
    QPen pen(index.data(kBorderColorRole).value<QColor>(), 0,
             style == BorderStyleDash  ? Qt::DashLine
             : style == BorderStyleDot ? Qt::DotLine
                                       : Qt::SolidLine);
    painter->save();
    painter->setPen(pen);
    // The grid line to the right and below lies outside the cell's rectangle:
    // a right or bottom border is drawn on it.
    const QRect r = rect.adjusted(0, 0, grid_->showGrid() ? 1 : 0, grid_->showGrid() ? 1 : 0);
    if (sides & BorderLeft) painter->drawLine(r.topLeft(), r.bottomLeft());
    if (sides & BorderRight) painter->drawLine(r.topRight(), r.bottomRight());
    if (sides & BorderTop) painter->drawLine(r.topLeft(), r.topRight());
    if (sides & BorderBottom) painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
  }

  Spreadsheet* grid_;
};

namespace {

// The column headings, wrapped at blanks within their column as the grid's
// headings are when the heading row is higher than one line.
class WrappingHeader : public QHeaderView {
 public:
  explicit WrappingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setProperty("keldWrapsHeadings", true);
    // As the table's own heading is.
    setSectionsClickable(true);
    setHighlightSections(true);
  }

 protected:
  // The style draws the section and the text is drawn here, because word wrap has to be asked for
  // in drawText. Font, colour and alignment come from the heading's item when it has them,
  // otherwise from the painter, the palette and the header.
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (!rect.isValid() || !model()) return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const QString text =
        model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant alignment =
        model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    // With its text cleared, the option makes the style draw the empty section; otherwise the
    // heading would appear twice.
    option.text.clear();
    painter->save();
    const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    QFont drawn = font.isValid() ? font.value<QFont>() : painter->font();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // The heading of a column with selected cells stands out, as the
    // style's own heading does.
    if (option.state & QStyle::State_On) drawn.setBold(true);
    painter->setFont(drawn);
    const QVariant fore = model()->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
    painter->setPen(fore.isValid() ? fore.value<QBrush>().color()
                                   : option.palette.color(QPalette::ButtonText));
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    painter->drawText(rect.adjusted(margin, 0, -margin, 0),
                      int(alignment.isValid() ? Qt::Alignment(alignment.toInt())
                                              : defaultAlignment()) |
                          Qt::TextWordWrap,
                      text);
    painter->restore();
  }
};

}  // namespace

Spreadsheet::Spreadsheet(QWidget* parent) : QTableWidget(parent) {
  // The header is replaced before the connections below are made, since setHorizontalHeader
  // deletes the old one and its connections would go with it.
  setHorizontalHeader(new WrappingHeader(this));
  setItemDelegate(new SpreadsheetDelegate(this));
  // The grid opens its editors itself: by typing, a double click, Enter
  // with EditModePermanent and EditMode.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // A text that does not fit is cut at the cell's edge, unless the cell wraps.
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  applyScrollBars();
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { layoutFrozen(); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { layoutFrozen(); });
  // The frozen rows follow the grid sideways and the frozen columns follow it up and down; in the
  // other direction each stays at its start.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (frozenRows_) frozenRows_->horizontalScrollBar()->setValue(v);
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (frozenCols_) frozenCols_->verticalScrollBar()->setValue(v);
  });
  // There are no cells yet, so no cell is found at this point and the default pointer is set.
  updatePointer(QPoint(-1, -1));
}

Spreadsheet::~Spreadsheet() = default;

// A negative count becomes 0. The number of frozen rows is not lowered here; layoutFrozen counts
// no further than the rows that exist.
void Spreadsheet::MaxRows(int rows) {
  setRowCount(std::max(0, rows));
  fitSize();
  layoutFrozen();
}

void Spreadsheet::MaxCols(int cols) {
  setColumnCount(std::max(0, cols));
  fitSize();
  layoutFrozen();
}

// Takes column before row, both from 1, while Qt takes row before column from 0: cell(3, 2) is
// item(1, 2). Row 0 and column 0 give the heading items. A missing item is created, so a caller
// gets null for the corner and for places outside the grid.
QTableWidgetItem* Spreadsheet::cell(int col, int row) {
  if (row < 0 || col < 0 || row > rowCount() || col > columnCount()) return nullptr;
  if (row == 0 && col == 0) return nullptr;
  if (row == 0) {
    if (!horizontalHeaderItem(col - 1)) setHorizontalHeaderItem(col - 1, new QTableWidgetItem);
    return horizontalHeaderItem(col - 1);
  }
  if (col == 0) {
    if (!verticalHeaderItem(row - 1)) setVerticalHeaderItem(row - 1, new QTableWidgetItem);
    return verticalHeaderItem(row - 1);
  }
  QTableWidgetItem* it = item(row - 1, col - 1);
  if (!it) {
    it = new QTableWidgetItem;
    // The item is placed before its flags are set, because applyFlags reads its row and column and
    // passes over an item whose row is negative.
    setItem(row - 1, col - 1, it);
    applyFlags(it);
  }
  return it;
}

// Unlike the other overload this one creates nothing: a cell or heading that was never touched
// gives null, and the callers have to expect that.
const QTableWidgetItem* Spreadsheet::cell(int col, int row) const {
  if (row < 0 || col < 0 || row > rowCount() || col > columnCount()) return nullptr;
  if (row == 0) return col == 0 ? nullptr : horizontalHeaderItem(col - 1);
  if (col == 0) return verticalHeaderItem(row - 1);
  return item(row - 1, col - 1);
}

// Static text never takes editing. A lock counts only while the grid is protected, and a cell
// without an item is open.
bool Spreadsheet::editable(int col, int row) const {
  const QTableWidgetItem* it = cell(col, row);
  if (typeOf(it) == CellTypeStaticText) return false;
  return !(it && it->data(kLockRole).toBool() && protect_);
}

void Spreadsheet::applyFlags(QTableWidgetItem* it) const {
  if (it->row() < 0) return;  // a heading
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  const int type = typeOf(it);
  const bool open = editable(it->column() + 1, it->row() + 1);
  // An open check box can be toggled but opens no editor, so it gets the checkable flag in place
  // of the editable one. When closed, a cell keeps just the flags for selecting.
  if (type == CellTypeCheckBox) {
    if (open) flags |= Qt::ItemIsUserCheckable;
  } else if (open) {
    flags |= Qt::ItemIsEditable;
  }
  it->setFlags(flags);
}

// Lists the cells that a setting applies to, row by row. In block mode the corners may be given in
// either order, and bounds outside the grid are cut to it. With BlockMode on, Col 2, Col2 4 and
// Row -1 in a grid of 10 rows, the result is columns 2 to 4 of rows 1 to 10, 30 cells.
std::vector<Spreadsheet::Cell> Spreadsheet::addressed() const {
  int c1 = Col, c2 = Col, r1 = Row, r2 = Row;
  if (BlockMode) {
    c1 = std::min(Col, Col2), c2 = std::max(Col, Col2);
    r1 = std::min(Row, Row2), r2 = std::max(Row, Row2);
  }
  // -1 stands for all columns, and in block mode one of the two being -1 is enough. The range
  // starts at 1, so the headings are not part of it; they are reached by naming 0.
  if (Col == -1 || (BlockMode && Col2 == -1)) c1 = 1, c2 = columnCount();
  if (Row == -1 || (BlockMode && Row2 == -1)) r1 = 1, r2 = rowCount();
  std::vector<Cell> cells;
  for (int r = std::max(0, r1); r <= std::min(r2, rowCount()); ++r)
    for (int c = std::max(0, c1); c <= std::min(c2, columnCount()); ++c)
      if (r != 0 || c != 0) cells.push_back({c, r});
  return cells;
}

// Reads what stands in the open editor before it is stored. It returns false, with text untouched,
// when the cell asked for is not the one being edited.
bool Spreadsheet::editorText(int col, int row, std::string& text) const {
  if (!editing() || col != ActiveCol() || row != ActiveRow()) return false;
  const QWidget* editor = indexWidget(currentIndex());
  if (const auto* line = qobject_cast<const QLineEdit*>(editor)) {
    text = line->text().toStdString();
    return true;
  }
  if (const auto* lines = qobject_cast<const QPlainTextEdit*>(editor)) {
    text = lines->toPlainText().toStdString();
    return true;
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(editor)) {
    text = combo->currentText().toStdString();
    return true;
  }
  return false;
}

// A check box cell answers with its state as "0", "1" or "2" for partly checked, not with a text.
// The cell being edited answers with what has been typed so far, and a cell without an item with
// an empty string.
std::string Spreadsheet::GetText(int col, int row) const {
  const QTableWidgetItem* it = cell(col, row);
  if (!it) return "";
  if (typeOf(it) == CellTypeCheckBox && it->row() >= 0) {
    const Qt::CheckState state = it->checkState();
    return state == Qt::Checked ? "1" : state == Qt::PartiallyChecked ? "2" : "0";
  }
  std::string text;
  if (it->row() >= 0 && editorText(col, row, text)) return text;
  return it->text().toStdString();
}

// Rounds a number to the decimal places of a float cell: with 2 places "3.14159" becomes "3.14".
// Text that is not a finite number comes back as it was, as does text for another cell type or
// without places set. More than 14 places count as 14.
std::string Spreadsheet::floatText(const QTableWidgetItem* it, const std::string& text) const {
  const QVariant places = it->data(kDecimalsRole);
  if (typeOf(it) != CellTypeFloat || !places.isValid() || places.toInt() < 0) return text;
  bool ok = false;
  const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return text;
  return QString::number(value, 'f', std::min(places.toInt(), 14)).toStdString();
}

void Spreadsheet::SetText(int col, int row, const std::string& text) {
  QTableWidgetItem* it = cell(col, row);
  if (!it) return;
  const QString value = QString::fromStdString(text);
  // The numbers are those GetText returns, so a state read from one box can be written to another;
  // a text other than "1" and "2" clears the box. A heading has a negative row and is treated as
  // text.
  if (typeOf(it) == CellTypeCheckBox && it->row() >= 0) {
    const QString flag = value.trimmed();
    it->setCheckState(flag == "1"   ? Qt::Checked
                      : flag == "2" ? Qt::PartiallyChecked
                                    : Qt::Unchecked);
    return;
  }
  if (typeOf(it) == CellTypeComboBox) {
    // A text that is not in the list gives index -1, no entry chosen, but is still shown in the
    // cell.
    const QStringList list = it->data(kListRole).toStringList();
    it->setData(kCurSelRole, static_cast<int>(list.indexOf(value)));
  }
  it->setText(it->row() >= 0 ? QString::fromStdString(floatText(it, text)) : value);
  // A cell being edited shows the new text in its editor too.
  if (it->row() >= 0 && editing() && col == ActiveCol() && row == ActiveRow())
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(currentIndex()))) line->setText(value);
}

// When Col or Row is -1 the reading methods answer for column or row 1, as a whole column or row
// has no single value. The writing methods go to all the addressed cells.
std::string Spreadsheet::Text() const { return GetText(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row); }

void Spreadsheet::Text(const std::string& text) {
  for (const Cell& c : addressed())
    SetText(c.col, c.row, text);
}

int Spreadsheet::CellType() const { return typeOf(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row)); }

void Spreadsheet::CellType(int type) {
  for (const Cell& c : addressed()) {
    QTableWidgetItem* it = cell(c.col, c.row);
    if (!it) continue;
    // The text is read before the type changes, because GetText answers by type. A cell that held
    // "1" or "2" thus becomes a checked or partly checked box, and other texts give a cleared one.
    const std::string text = GetText(c.col, c.row);
    it->setData(kTypeRole, type);
    if (type == CellTypeCheckBox && it->row() >= 0) {
      it->setText("");
      it->setCheckState(text == "1"   ? Qt::Checked
                        : text == "2" ? Qt::PartiallyChecked
                                      : Qt::Unchecked);
    } else {
      // Qt draws a box for a cell as soon as its check state holds a value, so the state is
      // emptied rather than set to unchecked.
      it->setData(Qt::CheckStateRole, QVariant());
    }
    // The flags depend on the type and have to be worked out again.
    applyFlags(it);
  }
}

namespace {
// Gives the fallback both for a missing item and for a setting that was never made, so the getters
// need no null test of their own.
template <class T> T readRole(const QTableWidgetItem* it, int role, T fallback) {
  if (!it) return fallback;
  const QVariant v = it->data(role);
  return v.isValid() ? v.value<T>() : fallback;
}
}  // namespace

int Spreadsheet::TypeHAlign() const {
  return readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kAlignRole, TypeHAlignLeft);
}
void Spreadsheet::TypeHAlign(int align) {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) {
      // The delegate aligns the cells from this role. The headings are drawn by the header, which
      // asks for Qt's own alignment, so they get that too.
      it->setData(kAlignRole, align);
      if (it->row() < 0)
        it->setTextAlignment(align == TypeHAlignCenter  ? Qt::AlignCenter
                             : align == TypeHAlignRight ? Qt::AlignRight | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
    }
}
int Spreadsheet::TypeMaxEditLen() const {
  return readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kMaxLenRole, 0);
}
void Spreadsheet::TypeMaxEditLen(int length) {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) it->setData(kMaxLenRole, length);
}
int Spreadsheet::TypeEditCharCase() const {
  return readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kCaseRole, 1);
}
void Spreadsheet::TypeEditCharCase(int option) {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) it->setData(kCaseRole, option);
}
bool Spreadsheet::TypeEditMultiLine() const {
  return readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kMultiLineRole, false);
}
void Spreadsheet::TypeEditMultiLine(bool value) {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) it->setData(kMultiLineRole, value);
}

bool Spreadsheet::TypeTextWordWrap() const {
  return readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kWrapRole, false);
}
void Spreadsheet::TypeTextWordWrap(bool value) {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) it->setData(kWrapRole, value);
  viewport()->update();
}
int Spreadsheet::TypeFloatDecimalPlaces() const {
  return readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kDecimalsRole, -1);
}
// Texts already in the cells are not rounded again; the places take effect at the next SetText. A
// negative number turns rounding off.
void Spreadsheet::TypeFloatDecimalPlaces(int places) {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) it->setData(kDecimalsRole, places);
}

std::string Spreadsheet::TypeComboBoxString() const {
  const QStringList list =
      readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kListRole, QStringList());
  // An index outside the list gives an empty string instead of reading past its end.
  if (TypeComboBoxIndex < 0 || TypeComboBoxIndex >= list.size()) return "";
  return list[TypeComboBoxIndex].toStdString();
}

void Spreadsheet::TypeComboBoxString(const std::string& entry) {
  for (const Cell& c : addressed()) {
    QTableWidgetItem* it = cell(c.col, c.row);
    if (!it) continue;
    QStringList list = readRole(it, kListRole, QStringList());
    const QString text = QString::fromStdString(entry);
    // TypeComboBoxIndex decides between replacing and adding. With the entries A and B, index 1
    // and the text C give A and C, while index -1 or 5 gives A, B and C. A list is therefore built
    // by leaving the index at -1 and setting one entry after another.
    if (TypeComboBoxIndex < 0 || TypeComboBoxIndex >= list.size())
      list.append(text);
    else
      list[TypeComboBoxIndex] = text;
    it->setData(kListRole, list);
  }
}

void Spreadsheet::TypeComboBoxClear() {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) {
      // Choice and text go with the list, as an index kept from the old entries would point into
      // the new ones.
      it->setData(kListRole, QStringList());
      it->setData(kCurSelRole, -1);
      it->setText("");
    }
}

int Spreadsheet::TypeComboBoxCount() const {
  return static_cast<int>(
      readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kListRole, QStringList()).size());
}

int Spreadsheet::TypeComboBoxCurSel() const {
  return readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kCurSelRole, -1);
}

void Spreadsheet::TypeComboBoxCurSel(int index) {
  for (const Cell& c : addressed()) {
    QTableWidgetItem* it = cell(c.col, c.row);
    if (!it) continue;
    const QStringList list = readRole(it, kListRole, QStringList());
    // An index outside the list clears both the choice and the text of the cell. Setting the
    // choice this way raises no Change.
    const bool inList = index >= 0 && index < list.size();
    it->setData(kCurSelRole, inList ? index : -1);
    it->setText(inList ? list[index] : QString());
  }
}

bool Spreadsheet::Lock() const {
  return readRole(cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row), kLockRole, false);
}

void Spreadsheet::Lock(bool locked) {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) {
      it->setData(kLockRole, locked);
      // editable depends on the lock, so the item's flags have to follow it at once.
      applyFlags(it);
    }
}

// Locks one cell by its place and leaves Col, Row and the block settings alone, so a caller need
// not save and restore them.
void Spreadsheet::Lock(int col, int row, bool locked) {
  if (QTableWidgetItem* it = cell(col, row)) {
    it->setData(kLockRole, locked);
    applyFlags(it);
  }
}

bool Spreadsheet::Lock(int col, int row) const { return readRole(cell(col, row), kLockRole, false); }

// Goes through item and not cell, so that cells never touched do not get an item just for this;
// they carry no lock that could close them. The repaint is needed because the lock colour shows
// only under protection.
void Spreadsheet::Protect(bool value) {
  protect_ = value;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) applyFlags(it);
  viewport()->update();
}

// A cell without a brush of its own answers with the palette's colour, the one it is seen in when
// nothing else is set.
QColor Spreadsheet::BackColor() const {
  const QTableWidgetItem* it = cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row);
  const QBrush brush = it ? it->background() : QBrush();
  return brush.style() == Qt::NoBrush ? palette().color(QPalette::Base) : brush.color();
}

void Spreadsheet::BackColor(const QColor& colour) {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) it->setBackground(colour);
}

QColor Spreadsheet::ForeColor() const {
  const QTableWidgetItem* it = cell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row);
  const QBrush brush = it ? it->foreground() : QBrush();
  return brush.style() == Qt::NoBrush ? palette().color(QPalette::Text) : brush.color();
}

void Spreadsheet::ForeColor(const QColor& colour) {
  for (const Cell& c : addressed())
    if (QTableWidgetItem* it = cell(c.col, c.row)) it->setForeground(colour);
}

int Spreadsheet::CellBorder(int col, int row) const {
  return readRole(cell(col, row), kBorderRole, 0);
}

void Spreadsheet::AllowCellOverflow(bool value) {
  allowCellOverflow_ = value;
  viewport()->update();
}

// Tabs part the columns and each row ends with a line feed, the last one too: a block of two by
// two gives "a\tb\nc\td\n". Row 0 and column 0 yield the headings, and the corner an empty text.
// The block is the one stored by ActionSelectBlock, whatever Col and Row say by now.
std::string Spreadsheet::SelectedBlockText() const {
  if (!blockSelected_) return "";
  std::string text;
  for (int r = selR1_; r <= selR2_; ++r) {
    for (int c = selC1_; c <= selC2_; ++c) {
      if (c > selC1_) text += '\t';
      text += GetText(c, r);
    }
    text += '\n';
  }
  return text;
}

void Spreadsheet::Action(int action) {
  if (action == ActionSelectBlock) {
    // Works out one side of the block. If either end is -1 the range runs to the last column or
    // row: 3 and -1 of 10 give 1 to 10, while 0 and -1 give 0 to 10, headings included. Otherwise
    // the ends are put in order and cut to the grid.
    auto span = [](int a, int b, int last, int& lo, int& hi) {
      if (a == -1 || b == -1) a = std::min(a == -1 ? 1 : a, b == -1 ? 1 : b), b = last;
      lo = std::clamp(std::min(a, b), 0, last);
      hi = std::clamp(std::max(a, b), 0, last);
    };
    span(Col, Col2, columnCount(), selC1_, selC2_);
    span(Row, Row2, rowCount(), selR1_, selR2_);
    blockSelected_ = columnCount() > 0 && rowCount() > 0;
    clearSelection();
    if (blockSelected_) {
      // Qt's selection knows no headings, so it starts at 1, while the stored block keeps its 0
      // and the headings are still copied with it. A block of headings alone selects nothing on
      // screen.
      const int c1 = std::max(1, selC1_), r1 = std::max(1, selR1_);
      if (c1 <= selC2_ && r1 <= selR2_)
        setRangeSelected(QTableWidgetSelectionRange(r1 - 1, c1 - 1, selR2_ - 1, selC2_ - 1), true);
    }
    return;
  }
  if (action == ActionDeselectBlock) {
    blockSelected_ = false;
    clearSelection();
    return;
  }
  if (action == ActionClipboardCopy) {
    // Without a selected block the clipboard keeps what it holds.
    if (blockSelected_)
      QApplication::clipboard()->setText(QString::fromStdString(SelectedBlockText()));
    return;
  }
  if (action == ActionSetBorder) {
    const std::vector<Cell> cells = addressed();
    // The outline needs the edges of the whole block, so they are found from the cells in a pass
    // of their own before a border is set.
    int c1 = INT_MAX, c2 = INT_MIN, r1 = INT_MAX, r2 = INT_MIN;
    for (const Cell& c : cells) {
      c1 = std::min(c1, c.col), c2 = std::max(c2, c.col);
      r1 = std::min(r1, c.row), r2 = std::max(r2, c.row);
    }
    for (const Cell& c : cells) {
      QTableWidgetItem* it = cell(c.col, c.row);
      if (!it || it->row() < 0) continue;  // headings keep the header's frame
      int sides = CellBorderType & (BorderLeft | BorderRight | BorderTop | BorderBottom);
      // The outline gives a cell only the sides on the block's edge: in a block of columns 2 to 4
      // and rows 1 to 3, cell (2, 1) gets left and top, and cell (3, 2) in the middle gets none.
      if (CellBorderType & BorderOutline) {
        if (c.col == c1) sides |= BorderLeft;
        if (c.col == c2) sides |= BorderRight;
        if (c.row == r1) sides |= BorderTop;
        if (c.row == r2) sides |= BorderBottom;
      }
      int now = readRole(it, kBorderRole, 0);
      // BorderStyleNone takes the named sides away; another style adds them to the sides the cell
      // already has.
      now = CellBorderStyle == BorderStyleNone ? now & ~sides : now | sides;
      it->setData(kBorderRole, now);
      // Colour and style are kept once for the cell, not for each side, so a new border also
      // recolours the sides set earlier. Taking sides away leaves both as they are.
      if (CellBorderStyle != BorderStyleNone) {
        it->setData(kBorderColorRole, CellBorderColor);
        it->setData(kBorderStyleRole, CellBorderStyle);
      }
    }
    viewport()->update();
    return;
  }
  // Empties the contents and leaves type, lock, colours and borders in place. The lock is not
  // asked, so the program can clear cells that the user cannot.
  if (action == ActionClear) {
    for (const Cell& c : addressed())
      if (QTableWidgetItem* it = cell(c.col, c.row)) {
        if (typeOf(it) == CellTypeCheckBox && it->row() >= 0)
          it->setCheckState(Qt::Unchecked);
        else
          it->setText("");
        if (typeOf(it) == CellTypeComboBox) it->setData(kCurSelRole, -1);
      }
  } else if (action == ActionActiveCell) {
    SetActiveCell(Col < 0 ? 1 : Col, Row < 0 ? 1 : Row);
  }
}

// With UnitType 2 the width is in twips, otherwise in characters the width of a 0, plus 8 pixels.
// With a 0 of 7 pixels, a width of 10 gives 78 pixels, and ColWidth turns 78 back into (78 - 8) /
// 7 = 10.
int Spreadsheet::colPixels(double width) const {
  if (UnitType == 2) return Screen::toPixelsX(static_cast<int>(std::lround(width)));
  return static_cast<int>(std::lround(width * QFontMetrics(font()).horizontalAdvance('0'))) + 8;
}

// With another UnitType the height is in points, 72 to the inch: 15 points at 96 dpi give 20
// pixels.
int Spreadsheet::rowPixels(double height) const {
  if (UnitType == 2) return Screen::toPixelsY(static_cast<int>(std::lround(height)));
  return static_cast<int>(std::lround(height * logicalDpiY() / 72.0));
}

// A width that was set comes back exactly as given; working it out from pixels would return a
// rounded one. The pixels are used only for a column that was never given a width.
double Spreadsheet::ColWidth(int col) const {
  auto it = colWidths_.find(col);
  if (it != colWidths_.end()) return it->second;
  const int pixels = col == 0 ? verticalHeader()->width() : columnWidth(col - 1);
  if (UnitType == 2) return Screen::toTwipsX(pixels);
  return (pixels - 8) / static_cast<double>(QFontMetrics(font()).horizontalAdvance('0'));
}

// Widens a column until its longest text fits, and never narrows it. Each text is measured in the
// cell's own font, with the style's margin on both sides. The headings are not measured.
void Spreadsheet::FitColWidth(int col) {
  if (col < 1 || col > columnCount()) return;
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  int widest = 0;
  for (int r = 0; r < rowCount(); ++r) {
    const QTableWidgetItem* cell = item(r, col - 1);
    if (!cell || cell->text().isEmpty()) continue;
    const QVariant f = cell->data(Qt::FontRole);
    widest = std::max(widest, QFontMetrics(f.isValid() ? f.value<QFont>() : font())
                                      .horizontalAdvance(cell->text()) + margins + 1);
  }
  double width = ColWidth(col);
  // The width grows by whole steps, one pixel's twips or one character. With a 0 of 7 pixels, a
  // width of 8.5 and a text needing 90 pixels, it goes to 9, 10, 11 and 12, where 12 * 7 + 8 = 92
  // is enough.
  const double step = UnitType == 2 ? Screen::TwipsPerPixelX() : 1.0;
  if (colPixels(width) >= widest) return;
  while (colPixels(width) < widest) width = std::floor(width / step) * step + step;
  ColWidth(col, width);
}

void Spreadsheet::ColWidth(int col, double width) {
  const int pixels = std::max(0, colPixels(width));
  // -1 sets each column from 1 on and leaves the heading column alone; that one is set with 0.
  if (col == -1) {
    for (int c = 1; c <= columnCount(); ++c)
      ColWidth(c, width);
    return;
  }
  // The width is remembered even for a column the grid does not have yet, and the entry for column
  // 0 is what fitSize reads.
  colWidths_[col] = width;
  if (col == 0)
    verticalHeader()->setFixedWidth(pixels);
  else if (col <= columnCount())
    setColumnWidth(col - 1, pixels);
  fitSize();
  layoutFrozen();
}

double Spreadsheet::RowHeight(int row) const {
  auto it = rowHeights_.find(row);
  if (it != rowHeights_.end()) return it->second;
  const int pixels = row == 0 ? horizontalHeader()->height() : rowHeight(row - 1);
  if (UnitType == 2) return Screen::toTwipsY(pixels);
  return pixels * 72.0 / logicalDpiY();
}

void Spreadsheet::RowHeight(int row, double height) {
  const int pixels = std::max(0, rowPixels(height));
  if (row == -1) {
    for (int r = 1; r <= rowCount(); ++r)
      RowHeight(r, height);
    return;
  }
  // Kept as given, for RowHeight to return unrounded; fitSize takes the height of the heading row
  // from entry 0.
  rowHeights_[row] = height;
  if (row == 0)
    horizontalHeader()->setFixedHeight(pixels);
  else if (row <= rowCount())
    setRowHeight(row - 1, pixels);
  fitSize();
  layoutFrozen();
}

// Reading looks at one column, so -1 and 0 answer false even when columns are hidden. Setting with
// -1 hides or shows them all.
bool Spreadsheet::ColHidden() const { return Col >= 1 && isColumnHidden(Col - 1); }
void Spreadsheet::ColHidden(bool hidden) {
  if (Col == -1)
    for (int c = 0; c < columnCount(); ++c)
      setColumnHidden(c, hidden);
  else if (Col >= 1)
    setColumnHidden(Col - 1, hidden);
  fitSize();
  layoutFrozen();
}
bool Spreadsheet::RowHidden() const { return Row >= 1 && isRowHidden(Row - 1); }
void Spreadsheet::RowHidden(bool hidden) {
  if (Row == -1)
    for (int r = 0; r < rowCount(); ++r)
      setRowHidden(r, hidden);
  else if (Row >= 1)
    setRowHidden(Row - 1, hidden);
  fitSize();
  layoutFrozen();
}

bool Spreadsheet::DisplayColHeaders() const { return !horizontalHeader()->isHidden(); }
void Spreadsheet::DisplayColHeaders(bool value) {
  horizontalHeader()->setVisible(value);
  fitSize();
  layoutFrozen();
}
bool Spreadsheet::DisplayRowHeaders() const { return !verticalHeader()->isHidden(); }
void Spreadsheet::DisplayRowHeaders(bool value) {
  verticalHeader()->setVisible(value);
  fitSize();
  layoutFrozen();
}

// Bit 1 lets the user drag the column widths and bit 2 the row heights, so 3 allows both and 0
// neither.
void Spreadsheet::UserResize(int value) {
  userResize_ = value;
  horizontalHeader()->setSectionResizeMode(value & 1 ? QHeaderView::Interactive
                                                     : QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(value & 2 ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int Spreadsheet::ScrollBars() const { return scrollBars_; }
void Spreadsheet::ScrollBars(int value) {
  // Bit 1 is the horizontal bar and bit 2 the vertical one; other bits are dropped.
  scrollBars_ = value & 3;
  applyScrollBars();
}

void Spreadsheet::ScrollBarExtMode(bool value) {
  scrollBarExtMode_ = value;
  applyScrollBars();
}

void Spreadsheet::applyScrollBars() {
  const Qt::ScrollBarPolicy shown =
      scrollBarExtMode_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
  setHorizontalScrollBarPolicy(scrollBars_ & 1 ? shown : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(scrollBars_ & 2 ? shown : Qt::ScrollBarAlwaysOff);
  // The bars take room from the cells, so the layout, the automatic size and the frozen views are
  // brought up to date at once.
  updateGeometries();
}

// A negative number means that none was set, and all columns count as visible.
int Spreadsheet::VisibleCols() const { return visibleCols_ < 0 ? columnCount() : visibleCols_; }
void Spreadsheet::VisibleCols(int cols) {
  visibleCols_ = std::max(0, cols);
  updateGeometries();
}
int Spreadsheet::VisibleRows() const { return visibleRows_ < 0 ? rowCount() : visibleRows_; }
void Spreadsheet::VisibleRows(int rows) {
  visibleRows_ = std::max(0, rows);
  updateGeometries();
}

void Spreadsheet::AutoSize(bool value) {
  autoSize_ = value;
  updateGeometries();
}

// Qt calls this when its own layout changes, and the setters above call it as well. The size comes
// before the frozen views, because these are placed inside the viewport that results from it.
void Spreadsheet::updateGeometries() {
  QTableWidget::updateGeometries();
  fitSize();
  layoutFrozen();
}

void Spreadsheet::fitSize() {
  if (autoSize_) {
    // 15 twips of outer edge, then each column shown with its grid line.
    const int line = std::max(1, Screen::toPixelsX(15)), lineY = std::max(1, Screen::toPixelsY(15));
    // Example: at 15 twips per pixel the line is 1 pixel, so three columns of 60 without a heading
    // column come to 1 + 3 * 61 = 184.
    int w = line, h = lineY;
    // The heading column and row by their set sizes: a hidden grid's headers
    // are not laid out yet.
    const auto headWidth = colWidths_.find(0);
    const auto headHeight = rowHeights_.find(0);
    if (!verticalHeader()->isHidden())
      w += (headWidth != colWidths_.end() ? colPixels(headWidth->second)
                                          : verticalHeader()->sizeHint().width()) +
           line;
    if (!horizontalHeader()->isHidden())
      h += (headHeight != rowHeights_.end() ? rowPixels(headHeight->second)
                                            : horizontalHeader()->sizeHint().height()) +
           lineY;
    // The shown counts take in each column or row that is not hidden, the fit counts just those
    // within VisibleCols and VisibleRows. With 5 columns and 2 visible they are 5 and 2, which
    // tells that a bar is needed.
    int shownCols = 0, shownRows = 0, fitCols = 0, fitRows = 0;
    for (int c = 0; c < columnCount(); ++c)
      if (!isColumnHidden(c) && shownCols++ < VisibleCols()) w += columnWidth(c) + line, ++fitCols;
    for (int r = 0; r < rowCount(); ++r)
      if (!isRowHidden(r) && shownRows++ < VisibleRows()) h += rowHeight(r) + lineY, ++fitRows;
    // A scroll bar takes room when it always shows, or when cells lie beyond
    // what the grid shows.
    if ((scrollBars_ & 1) && (!scrollBarExtMode_ || fitCols < shownCols))
      h += horizontalScrollBar()->sizeHint().height();
    if ((scrollBars_ & 2) && (!scrollBarExtMode_ || fitRows < shownRows))
      w += verticalScrollBar()->sizeHint().width();
    // Resizing the grid leads back into this method through the layout, and the comparison ends
    // that round once the size is right.
    if (size() != QSize(w, h)) resize(w, h);
  }
}

// x and y are twips from the grid's own corner, headings included, while indexAt counts from the
// viewport's corner, hence the mapping. When no cell lies there it returns false and leaves col
// and row as they were.
bool Spreadsheet::GetCellFromScreenCoord(int& col, int& row, int x, int y) const {
  const QPoint widgetPoint(Screen::toPixelsX(x), Screen::toPixelsY(y));
  const QPoint at = viewport()->mapFrom(this, widgetPoint);
  const QModelIndex index = indexAt(at);
  if (!index.isValid()) return false;
  col = index.column() + 1;
  row = index.row() + 1;
  return true;
}

void Spreadsheet::AllowDragDrop(bool value) {
  setDragEnabled(value);
  setDragDropMode(value ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

void Spreadsheet::LockBackColor(const QColor& color) {
  lockBackColor_ = color;
  viewport()->update();
}

int Spreadsheet::CursorStyle() const {
  auto it = cursorStyles_.find(cursorType_);
  return it == cursorStyles_.end() ? CursorStyleDefault : it->second;
}

void Spreadsheet::CursorStyle(int value) {
  // The style is filed under the current CursorType, so the type has to be set first. The pointer
  // is then worked out again for where the mouse is now.
  cursorStyles_[cursorType_] = value;
  updatePointer(viewport()->mapFromGlobal(QCursor::pos()));
}

void Spreadsheet::updatePointer(const QPoint& at) {
  auto shape = [this](int type) {
    auto it = cursorStyles_.find(type);
    const int style = it == cursorStyles_.end() ? CursorStyleDefault : it->second;
    switch (style) {
    case CursorStyleArrow: return Qt::ArrowCursor;
    case 3: return Qt::SplitHCursor;
    case 4: return Qt::SplitVCursor;
    default: return Qt::CrossCursor;  // the grid's own cell pointer
    }
  };
  Qt::CursorShape pointer = shape(CursorTypeDefault);
  const QModelIndex index = indexAt(at);
  // The locked cell's pointer is used only if one has been set; otherwise the default holds there
  // too. It goes by the lock alone and does not ask whether the grid is protected.
  if (index.isValid() && index.data(kLockRole).toBool() && cursorStyles_.count(CursorTypeLockedCell))
    pointer = shape(CursorTypeLockedCell);
  viewport()->setCursor(pointer);
}

void Spreadsheet::SelectBlockOptions(int value) {
  selectBlockOptions_ = value;
  // Which kinds of block are allowed makes no difference to Qt's selection mode: a value other
  // than 0 allows extended selection.
  setSelectionMode(value == 0 ? QAbstractItemView::SingleSelection
                              : QAbstractItemView::ExtendedSelection);
}

// Asks through LeaveCell whether the active cell may be left, and returns false when a handler
// sets cancel. With no active cell, or when the target is the same cell, there is nothing to ask
// and no signal is raised.
bool Spreadsheet::leaveCell(int newCol, int newRow) {
  if (!currentIndex().isValid()) return true;
  const int col = ActiveCol(), row = ActiveRow();
  if (col == newCol && row == newRow) return true;
  bool cancel = false;
  emit LeaveCell(col, row, newCol, newRow, cancel);
  return !cancel;
}

// The range is checked first, so that LeaveCell is not raised for a target that does not exist.
// False means that the active cell has not moved, be it out of range or refused.
bool Spreadsheet::moveActive(int newCol, int newRow) {
  if (newCol < 1 || newRow < 1 || newCol > columnCount() || newRow > rowCount()) return false;
  if (!leaveCell(newCol, newRow)) return false;
  // While this is set moveCursor does not ask again, so a move that was agreed to is not put to
  // LeaveCell a second time.
  allowMove_ = true;
  setCurrentCell(newRow - 1, newCol - 1);
  allowMove_ = false;
  return true;
}

void Spreadsheet::SetActiveCell(int col, int row) { moveActive(col, row); }

void Spreadsheet::EditMode(bool value) {
  if (value) {
    // Editing takes place in the active cell, so it is first moved to Col and Row. If the move is
    // refused no editor opens.
    if (ActiveCol() != Col || ActiveRow() != Row)
      if (!moveActive(Col, Row)) return;
    if (!editing() && editable(Col, Row) && CellType() != CellTypeCheckBox)
      edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
  } else if (editing()) {
    // The open editor has the focus; its text goes into the cell.
    if (QWidget* editor = indexWidget(currentIndex())) {
      // Stored first and closed second, since closeEditor finds out by the stored text whether the
      // cell has changed.
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
}

// Moves the active cell after Enter, passing over hidden columns and rows. A step beyond the last
// cell ends outside the grid, where moveActive refuses it, so the active cell stays where it is.
void Spreadsheet::enterMoves() {
  int col = ActiveCol(), row = ActiveRow();
  auto nextVisible = [this](int& c, int& r, int dc, int dr) {
    do {
      c += dc, r += dr;
    } while (c >= 1 && r >= 1 && c <= columnCount() && r <= rowCount() &&
             (isColumnHidden(c - 1) || isRowHidden(r - 1)));
  };
  switch (editEnterAction_) {
  case EnterActionUp: nextVisible(col, row, 0, -1); break;
  case EnterActionDown: nextVisible(col, row, 0, 1); break;
  case EnterActionLeft: nextVisible(col, row, -1, 0); break;
  case EnterActionRight: nextVisible(col, row, 1, 0); break;
  case EnterActionNext:
    nextVisible(col, row, 1, 0);
    // Past the last column the move goes on at the first one of the next row: from column 5 of 5
    // in row 2 to column 1 in row 3.
    if (col > columnCount()) col = 1, nextVisible(col, row, 0, 1);
    break;
  case EnterActionPrevious:
    nextVisible(col, row, -1, 0);
    if (col < 1) col = columnCount(), nextVisible(col, row, 0, -1);
    break;
  case EnterActionNextRow: col = ActiveCol(), nextVisible(col, row, 0, 1); break;
  default: break;  // none, same
  }
  const bool moved = (col != ActiveCol() || row != ActiveRow()) && moveActive(col, row);
  (void)moved;
  // In permanent mode the editor opens again even if the cell did not change, so that Enter does
  // not end the editing.
  if (EditModePermanent && !editing() && editable(ActiveCol(), ActiveRow()) &&
      typeOf(cell(ActiveCol(), ActiveRow())) != CellTypeCheckBox)
    edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
}

bool Spreadsheet::event(QEvent* event) {
  // While a cell is edited, Enter and Escape are the cell's, as in its
  // editor (the keys the grid hands on to it).
  if (event->type() == QEvent::ShortcutOverride && editing()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      // Accepting the override makes Qt deliver the key as an ordinary key press instead of
      // running a shortcut.
      event->accept();
      return true;
    }
  }
  return QTableWidget::event(event);
}

void Spreadsheet::keyPressEvent(QKeyEvent* event) {
  // While a cell is edited its keys are the editor's.
  if (editing())
    if (QWidget* editor = indexWidget(currentIndex())) {
      // A key the editor ignores comes back up through its parents: it ends
      // here.
      if (forwarding_) return;
      forwarding_ = true;
      // The key passes the delegate's filter on its way to the editor, and KeyDown and KeyPress
      // are raised there, so this method returns without raising them itself.
      QApplication::sendEvent(editor, event);
      forwarding_ = false;
      return;
    }
  int code = vbKeyCode(event->key());
  int shift = vbShiftState(event->modifiers());
  emit KeyDown(code, shift);
  if (code == 0 && vbKeyCode(event->key()) != 0) return;
  // Read after KeyDown, whose handler may have moved the active cell.
  const int col = ActiveCol(), row = ActiveRow();
  const bool onCell = currentIndex().isValid();
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    enterMoves();
    return;
  }
  // The keypad's flag is ignored so that its Delete key works too; with Shift, Ctrl or Alt the key
  // is not taken as Delete here. Change is raised only when there was text to remove.
  if (onCell && event->key() == Qt::Key_Delete && !(event->modifiers() & ~Qt::KeypadModifier)) {
    if (editable(col, row) && typeOf(cell(col, row)) != CellTypeCheckBox &&
        !GetText(col, row).empty()) {
      SetText(col, row, "");
      emit Change(col, row);
    }
    return;
  }
  int ascii = vbKeyAscii(*event);
  // Codes below 32 are control characters, and keys with Ctrl or Alt are commands; neither starts
  // an edit.
  if (onCell && ascii >= 32 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    emit KeyPress(ascii);
    if (ascii == 0) return;
    if (!editable(col, row)) return;  // a locked or static cell takes no typing
    QTableWidgetItem* it = cell(col, row);
    const int type = typeOf(it);
    if (type == CellTypeCheckBox) {
      // The space bar toggles the box, and a partly checked one becomes checked. Other characters
      // do nothing there.
      if (ascii == ' ') {
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        emit Change(col, row);
      }
      return;
    }
    // AllEditTriggers forces the editor open although the constructor has switched off Qt's own
    // triggers.
    if (!edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr)) return;
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(currentIndex()))) {
      if (editModeReplace_)
        line->clear();
      else
        line->end(false);
      // The key press went to the grid and not to the editor it opened, so the character is sent
      // on by hand, as the KeyPress handler left it.
      QKeyEvent typed(QEvent::KeyPress, 0, event->modifiers(), QString(QChar(ascii)));
      QApplication::sendEvent(line, &typed);
    }
    return;
  }
  QTableWidget::keyPressEvent(event);
}

// Qt asks here where a cursor key would lead. Returning the present index when LeaveCell is
// refused keeps the active cell in place.
QModelIndex Spreadsheet::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  QModelIndex next = QTableWidget::moveCursor(action, modifiers);
  if (allowMove_ || !next.isValid() || !currentIndex().isValid() || next == currentIndex())
    return next;
  if (!leaveCell(next.column() + 1, next.row() + 1)) return currentIndex();
  return next;
}

void Spreadsheet::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  emit GotFocus();
}

namespace {

// The arguments of a mouse event of the grid: button 1 left, 2 right, 4
// middle, the shift state, and the position in twips within the grid.
struct MouseArguments {
  MouseArguments(const Spreadsheet& grid, const QMouseEvent& event)
      : button(event.button() == Qt::LeftButton     ? 1
               : event.button() == Qt::RightButton  ? 2
               : event.button() == Qt::MiddleButton ? 4
                                                    : 0),
        shift(vbShiftState(event.modifiers())) {
    // The event's position counts from the viewport; mapping it to the grid adds the width and
    // height of the headings.
    const QPoint at = grid.viewport()->mapTo(&grid, event.position().toPoint());
    x = static_cast<float>(Screen::toTwipsX(at.x()));
    y = static_cast<float>(Screen::toTwipsY(at.y()));
  }
  int button, shift;
  float x = 0, y = 0;
};

}  // namespace

void Spreadsheet::mousePressEvent(QMouseEvent* event) {
  {
    MouseArguments a(*this, *event);
    emit MouseDown(a.button, a.shift, a.x, a.y);
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  // The pressed cell is remembered for the release; 0 stands for none, as cells count from 1.
  pressedCol_ = index.isValid() ? index.column() + 1 : 0;
  pressedRow_ = index.isValid() ? index.row() + 1 : 0;
  // If LeaveCell is refused, the base class never sees the press, so neither the active cell nor
  // the selection changes. Clearing the pressed cell keeps the release from raising Click.
  if (index.isValid() && index != currentIndex() &&
      !leaveCell(index.column() + 1, index.row() + 1)) {
    event->accept();
    pressedCol_ = pressedRow_ = 0;
    return;
  }
  allowMove_ = true;
  QTableWidget::mousePressEvent(event);
  allowMove_ = false;
}

void Spreadsheet::mouseReleaseEvent(QMouseEvent* event) {
  {
    MouseArguments a(*this, *event);
    emit MouseUp(a.button, a.shift, a.x, a.y);
  }
  QTableWidget::mouseReleaseEvent(event);
  const QModelIndex index = indexAt(event->position().toPoint());
  // Click needs press and release over the same cell; a drag from one cell to another raises none.
  if (index.isValid() && pressedCol_ == index.column() + 1 && pressedRow_ == index.row() + 1)
    emit Click(pressedCol_, pressedRow_);
  pressedCol_ = pressedRow_ = 0;
}

void Spreadsheet::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return QTableWidget::mouseDoubleClickEvent(event);
  const int col = index.column() + 1, row = index.row() + 1;
  // Raised for each mouse button and before an editor opens, so a handler can act first; editing
  // itself is for the left button.
  emit DblClick(col, row);
  // A double click edits the active cell when it takes editing.
  if (event->button() != Qt::LeftButton || editing()) return;
  if (index != currentIndex() && !moveActive(col, row)) return;
  if (editable(col, row) && typeOf(cell(col, row)) != CellTypeCheckBox)
    edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
}

void Spreadsheet::mouseMoveEvent(QMouseEvent* event) {
  updatePointer(event->position().toPoint());
  QTableWidget::mouseMoveEvent(event);
}

bool Spreadsheet::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool wasEditing = editing();
  if (index.isValid() && !wasEditing && (trigger == QAbstractItemView::EditKeyPressed ||
                                         trigger == QAbstractItemView::DoubleClicked ||
                                         trigger == QAbstractItemView::AllEditTriggers)) {
    // An editor of a frozen cell opens where the grid draws it: the frozen
    // views step aside while it is open.
    if (index.row() < rowsFrozen_ || index.column() < colsFrozen_) {
      // Frozen cells are drawn as if unscrolled, so the grid is scrolled back to its start in that
      // direction for its own cell to lie in the same place.
      if (index.row() < rowsFrozen_) verticalScrollBar()->setValue(0);
      if (index.column() < colsFrozen_) horizontalScrollBar()->setValue(0);
      for (QTableView* v : {frozenRows_, frozenCols_, frozenCorner_})
        if (v) v->hide();
    }
    // Kept for closeEditor, which compares it with the text after the edit.
    textBeforeEdit_ = GetText(index.column() + 1, index.row() + 1);
  }
  const bool opened = QTableWidget::edit(index, trigger, event);
  if (opened && !wasEditing && editing()) {
    // The editor opens with its text chosen when typing replaces it, with the
    // caret after it otherwise.
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index))) {
      if (editModeReplace_)
        line->selectAll();
      else
        line->end(false);
    }
    emit EditModeChanged(index.column() + 1, index.row() + 1, 1, false);
  }
  return opened;
}

void Spreadsheet::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Read before the base class closes the editor, since its hint can make another cell active.
  const int col = ActiveCol(), row = ActiveRow();
  QTableWidget::closeEditor(editor, hint);
  // Change depends on the text, not on the typing: entering the same text again, or dropping it
  // with Escape, raises EditModeChanged with false and no Change.
  const bool changed = GetText(col, row) != textBeforeEdit_;
  emit EditModeChanged(col, row, 0, changed);
  if (changed) emit Change(col, row);
  textBeforeEdit_ = GetText(ActiveCol(), ActiveRow());
  // Brings back the frozen views that edit has hidden, now that no editor is open.
  layoutFrozen();
}

// The view shares model, selection and delegate with the grid, so it shows the same contents
// without copying them. It takes neither mouse nor focus: clicks fall through to the grid, where
// indexAt finds the frozen cell.
QTableView* Spreadsheet::makeFrozenView() {
  auto* view = new QTableView(this);
  view->setModel(model());
  // This has to follow setModel, which gives the view a new selection model of its own.
  view->setSelectionModel(selectionModel());
  view->setItemDelegate(itemDelegate());
  view->setFocusPolicy(Qt::NoFocus);
  view->setFrameShape(QFrame::NoFrame);
  view->horizontalHeader()->hide();
  view->verticalHeader()->hide();
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setShowGrid(showGrid());
  // Texts are cut at the cell's edge there too.
  view->setWordWrap(wordWrap());
  view->setTextElideMode(textElideMode());
  view->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The frozen views show fixed parts; the grid scrolls them itself.
  view->setAutoScroll(false);
  view->setStyleSheet(QString());
  return view;
}

void Spreadsheet::RowsFrozen(int rows) {
  // The number is cut to the rows there are now, so MaxRows has to be set first: freezing 2 rows
  // of an empty grid freezes none.
  rowsFrozen_ = std::clamp(rows, 0, std::max(0, rowCount()));
  layoutFrozen();
}

void Spreadsheet::ColsFrozen(int cols) {
  colsFrozen_ = std::clamp(cols, 0, std::max(0, columnCount()));
  layoutFrozen();
}

// Creates, deletes and places up to three views: the frozen rows, the frozen columns, and the
// corner where both meet. It has to run after each change of sizes, hidden parts or viewport,
// because the views do not follow the grid by themselves.
void Spreadsheet::layoutFrozen() {
  auto ensure = [this](QTableView*& view, bool wanted) {
    if (wanted && !view) view = makeFrozenView();
    if (!wanted && view) {
      delete view;
      view = nullptr;
    }
  };
  ensure(frozenRows_, rowsFrozen_ > 0);
  ensure(frozenCols_, colsFrozen_ > 0);
  ensure(frozenCorner_, rowsFrozen_ > 0 && colsFrozen_ > 0);
  if (!frozenRows_ && !frozenCols_) return;
  int frozenHeight = 0, frozenWidth = 0;
  for (int r = 0; r < std::min(rowsFrozen_, rowCount()); ++r)
    if (!isRowHidden(r)) frozenHeight += rowHeight(r);
  for (int c = 0; c < std::min(colsFrozen_, columnCount()); ++c)
    if (!isColumnHidden(c)) frozenWidth += columnWidth(c);
  // The viewport's place within the grid puts the views just inside the headings, and none reaches
  // beyond the viewport.
  const QRect port = viewport()->geometry();
  for (QTableView* v : {frozenRows_, frozenCols_, frozenCorner_}) {
    if (!v) continue;
    // Each view has headers of its own, so widths, heights and hidden parts are copied; otherwise
    // its cells would not line up with the grid's.
    for (int c = 0; c < columnCount(); ++c) {
      v->setColumnHidden(c, isColumnHidden(c));
      v->setColumnWidth(c, columnWidth(c));
    }
    for (int r = 0; r < rowCount(); ++r) {
      v->setRowHidden(r, isRowHidden(r));
      v->setRowHeight(r, rowHeight(r));
    }
    v->setShowGrid(showGrid());
  }
  if (frozenRows_) {
    frozenRows_->setGeometry(port.x(), port.y(), port.width(), std::min(frozenHeight, port.height()));
    frozenRows_->verticalScrollBar()->setValue(0);
    frozenRows_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  }
  if (frozenCols_) {
    frozenCols_->setGeometry(port.x(), port.y(), std::min(frozenWidth, port.width()), port.height());
    frozenCols_->horizontalScrollBar()->setValue(0);
    frozenCols_->verticalScrollBar()->setValue(verticalScrollBar()->value());
  }
  if (frozenCorner_) {
    frozenCorner_->setGeometry(port.x(), port.y(), std::min(frozenWidth, port.width()),
                               std::min(frozenHeight, port.height()));
    frozenCorner_->verticalScrollBar()->setValue(0);
    frozenCorner_->horizontalScrollBar()->setValue(0);
  }
  // During an edit the views stay hidden, as they would cover the editor of a frozen cell.
  if (!editing())
    for (QTableView* v : {frozenRows_, frozenCols_, frozenCorner_})
      if (v) {
        v->show();
        v->raise();
      }
  // The corner lies over both other views and must end on top, or rows and columns scrolled past
  // would show in it.
  if (frozenCorner_) frozenCorner_->raise();
}

QModelIndex Spreadsheet::indexAt(const QPoint& p) const {
  // Over a frozen view, the cell that view shows there.
  for (const QTableView* v : {frozenCorner_, frozenRows_, frozenCols_}) {
    if (!v || !v->isVisible()) continue;
    // The views are placed in the grid's coordinates and p is in the viewport's, so the viewport's
    // offset is taken off. The corner is tried first because it overlaps the other two.
    const QRect area = v->geometry().translated(-viewport()->pos());
    if (area.contains(p)) return v->indexAt(p - area.topLeft());
  }
  return QTableWidget::indexAt(p);
}

void Spreadsheet::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  layoutFrozen();
}

void Spreadsheet::scrollContentsBy(int dx, int dy) {
  QTableWidget::scrollContentsBy(dx, dy);
  emitTopLeft();
}

// Gives the first row below the frozen ones: with 2 frozen rows the scroll value 0 is row 3 and
// the value 5 is row 8. Setting row 8 turns this round to 8 - 1 - 2 = 5, and a row in the frozen
// part scrolls to the start.
int Spreadsheet::TopRow() const { return verticalScrollBar()->value() + rowsFrozen_ + 1; }
void Spreadsheet::TopRow(int row) { verticalScrollBar()->setValue(std::max(0, row - 1 - rowsFrozen_)); }
int Spreadsheet::LeftCol() const { return horizontalScrollBar()->value() + colsFrozen_ + 1; }
void Spreadsheet::LeftCol(int col) {
  horizontalScrollBar()->setValue(std::max(0, col - 1 - colsFrozen_));
}

void Spreadsheet::emitTopLeft() {
  const int left = LeftCol(), top = TopRow();
  // Scrolling that leaves the same cell at the top left raises nothing.
  if (left == lastLeft_ && top == lastTop_) return;
  const int oldLeft = lastLeft_, oldTop = lastTop_;
  // The new place is stored before the signal, so a handler that scrolls the grid itself is
  // compared with the right values.
  lastLeft_ = left, lastTop_ = top;
  emit TopLeftChange(oldLeft, oldTop, left, top);
}

void SetupSpreadsheet(Spreadsheet& grid) {
  grid.TabStop(true);
  grid.AllowDragDrop(false);
  grid.LockBackColor(grid.palette().color(QPalette::Button));
  // The type comes before the style, because CursorStyle files its value under the type set last.
  grid.CursorType(CursorTypeDefault);
  grid.CursorStyle(CursorStyleArrow);
  grid.EditEnterAction(EnterActionDown);
  grid.EditModeReplace(true);
  grid.SelectBlockOptions(SelBlockColumns | SelBlockRows | SelBlockBlocks | SelBlockAll);
  grid.ProcessTab(true);
}

void SpreadsheetF2Key(Spreadsheet& grid, int KeyCode, int Shift) {
  if (KeyCode != 113) return;
  // EditMode opens the cell that Col and Row name, so they are first set to the active cell.
  grid.Col = grid.ActiveCol();
  grid.Row = grid.ActiveRow();
  grid.EditMode(true);
  grid.EditModePermanent = true;
  // With Ctrl held the editor is closed again at once, its text stored, and permanent editing is
  // switched off.
  if (Shift & vbCtrlMask) {
    grid.EditMode(false);
    grid.EditModePermanent = false;
  }
}

}  // namespace keld::app::controls
