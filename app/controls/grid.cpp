/*
 * Keeps a current cell, a block selection and measures in twips on top of a Qt table whose own
 * headers, selection and editing are switched off. Moving the current cell collapses the block to
 * it, so a block's ends are set afterwards, and Clip then reads the block through TextAt. Cell
 * items are made only when text is first written. Alignment is therefore kept per column as a
 * dynamic property of the widget, from which each new item takes its own.
 */
#include "app/controls/grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <stdexcept>

namespace keld::app::controls {

namespace {
// The cells are placed in twips, so that no style's minimum widens them.
constexpr int kDefaultColTwips = 975;
constexpr int kDefaultRowTwips = 225;
}  // namespace

Grid::Grid(QWidget* parent) : Control<QTableWidget>(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(Screen::toPixelsY(kDefaultRowTwips));
  horizontalHeader()->setDefaultSectionSize(Screen::toPixelsX(kDefaultColTwips));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setWordWrap(false);
  setShowGrid(true);
  setStyleSheet("QTableWidget { gridline-color: #c0c0c0; }");
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::Box);
  setColumnCount(2);
  setRowCount(2);
}

void Grid::Rows(int count) {
  // A negative count becomes 0. An emptied grid leaves the current row at 0, which checkRow then
  // rejects, so reading Text throws until rows exist again.
  setRowCount(std::max(0, count));
  row_ = std::min(row_, std::max(0, count - 1));
  // The block's ends are cut to the current row, already inside the grid, so they cannot point
  // past the last row. This happens on growing too: with row 2 current, a block of rows 2 to 5
  // shrinks to row 2.
  selStartRow_ = std::min(selStartRow_, row_), selEndRow_ = std::min(selEndRow_, row_);
}

void Grid::Cols(int count) {
  setColumnCount(std::max(0, count));
  col_ = std::min(col_, std::max(0, count - 1));
  selStartCol_ = std::min(selStartCol_, col_), selEndCol_ = std::min(selEndCol_, col_);
}

void Grid::checkRow(int row) const {
  if (row < 0 || row >= rowCount()) throw std::out_of_range("a row outside the grid");
}
void Grid::checkCol(int col) const {
  if (col < 0 || col >= columnCount()) throw std::out_of_range("a column outside the grid");
}

int Grid::ColWidth(int col) const {
  checkCol(col);
  // The twips last set are read back from the property, because the whole pixels of the header
  // cannot give every twip value back. A column never set reports its pixel width converted.
  const QVariant v = property(("keldColWidth" + std::to_string(col)).c_str());
  return v.isValid() ? v.toInt() : Screen::toTwipsX(columnWidth(col));
}

void Grid::ColWidth(int col, int twips) {
  checkCol(col);
  twips = std::max(0, twips);
  setProperty(("keldColWidth" + std::to_string(col)).c_str(), twips);
  setColumnWidth(col, Screen::toPixelsX(twips));
}

int Grid::TextWidth(int col) const {
  checkCol(col);
  const QFontMetrics fm(font());
  // The cell's margin on both sides: with a style margin of 2 pixels this is 2 * (2 + 1) = 6. A
  // text 40 pixels wide then needs 47, and a digit 7 pixels wide brings the result to 54 pixels
  // before conversion. A column without text gives 0.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  int widest = 0;
  for (int r = 0; r < rowCount(); ++r)
    if (const QTableWidgetItem* cell = item(r, col); cell && !cell->text().isEmpty())
      widest = std::max(widest, fm.horizontalAdvance(cell->text()) + margins + 1);
  // A character's width of room besides, as the grid's own columns have:
  // hinted text may come out a pixel or two wider than measured.
  return widest ? Screen::toTwipsX(widest + fm.horizontalAdvance(QLatin1Char('0'))) : 0;
}

int Grid::RowHeight(int row) const {
  checkRow(row);
  const QVariant v = property(("keldRowHeight" + std::to_string(row)).c_str());
  return v.isValid() ? v.toInt() : Screen::toTwipsY(rowHeight(row));
}

void Grid::RowHeight(int row, int twips) {
  checkRow(row);
  twips = std::max(0, twips);
  setProperty(("keldRowHeight" + std::to_string(row)).c_str(), twips);
  setRowHeight(row, Screen::toPixelsY(twips));
}

int Grid::ColAlignment(int col) const {
  checkCol(col);
  const QVariant v = property(("keldColAlign" + std::to_string(col)).c_str());
  return v.isValid() ? v.toInt() : grdAlignLeft;
}

void Grid::ColAlignment(int col, int alignment) {
  checkCol(col);
  if (alignment < grdAlignLeft || alignment > grdAlignCenter)
    throw std::out_of_range("an alignment other than left, right or centre");
  setProperty(("keldColAlign" + std::to_string(col)).c_str(), alignment);
  const Qt::Alignment a = alignment == grdAlignRight    ? Qt::AlignRight
                          : alignment == grdAlignCenter ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
  // Only cells that already have an item are changed here; cellItem gives the stored alignment to
  // those made later. The vertical centring has to be repeated, since setTextAlignment replaces
  // both directions.
  for (int r = 0; r < rowCount(); ++r)
    if (QTableWidgetItem* i = QTableWidget::item(r, col)) i->setTextAlignment(a | Qt::AlignVCenter);
}

// Returns the cell's item, making it on first use. Callers check the row and column first. The
// table owns the item once setItem has taken it.
QTableWidgetItem& Grid::cellItem(int row, int col) {
  QTableWidgetItem* i = QTableWidget::item(row, col);
  if (i == nullptr) {
    i = new QTableWidgetItem;
    // Enabled alone, without the selectable and editable flags, so the user can do neither to the
    // cell.
    i->setFlags(Qt::ItemIsEnabled);
    const int a = ColAlignment(col);
    i->setTextAlignment((a == grdAlignRight    ? Qt::AlignRight
                         : a == grdAlignCenter ? Qt::AlignHCenter
                                               : Qt::AlignLeft) |
                        Qt::AlignVCenter);
    setItem(row, col, i);
  }
  return *i;
}

void Grid::Row(int row) {
  checkRow(row);
  row_ = selStartRow_ = selEndRow_ = row;
  // The block's columns collapse as well, so a block several columns wide does not survive a
  // change of row.
  selStartCol_ = selEndCol_ = col_;
}

void Grid::Col(int col) {
  checkCol(col);
  col_ = selStartCol_ = selEndCol_ = col;
  selStartRow_ = selEndRow_ = row_;
}

std::string Grid::Text() const { return TextAt(row_, col_); }

void Grid::Text(const std::string& text) {
  checkRow(row_);
  checkCol(col_);
  cellItem(row_, col_).setText(QString::fromStdString(text));
}

std::string Grid::TextAt(int row, int col) const {
  checkRow(row);
  checkCol(col);
  const QTableWidgetItem* i = QTableWidget::item(row, col);
  // A cell never written has no item and reads as empty text; reading does not create one.
  return i == nullptr ? std::string() : i->text().toStdString();
}

void Grid::SelStartRow(int row) {
  checkRow(row);
  selStartRow_ = row;
}
void Grid::SelEndRow(int row) {
  checkRow(row);
  selEndRow_ = row;
}
void Grid::SelStartCol(int col) {
  checkCol(col);
  selStartCol_ = col;
}
void Grid::SelEndCol(int col) {
  checkCol(col);
  selEndCol_ = col;
}

std::string Grid::Clip() const {
  // The ends may be set in either order: a start of 3 and an end of 1 give rows 1 to 3.
  const int r0 = std::min(selStartRow_, selEndRow_), r1 = std::max(selStartRow_, selEndRow_);
  const int c0 = std::min(selStartCol_, selEndCol_), c1 = std::max(selStartCol_, selEndCol_);
  std::string text;
  for (int r = r0; r <= r1 && r < rowCount(); ++r) {
    // Separators stand only between cells and rows, so a block of two by two gives a TAB b CR c
    // TAB d with no CR at the end. Empty cells keep their TAB.
    if (r > r0) text += '\r';
    for (int c = c0; c <= c1 && c < columnCount(); ++c) {
      if (c > c0) text += '\t';
      text += TextAt(r, c);
    }
  }
  return text;
}

}  // namespace keld::app::controls
