/*
 * Keeps what the code under test tells a sheet, its controls and their window in public fields,
 * which a test can read or preset without a real grid. FakeSpreadWindow owns the sheet and the
 * controls and hands out references, so both sides see the same objects. Col and Row have to be
 * set before Text, BackColor and CellType, which act on the position last given. MaxRows and
 * maxCols start at 0 and must be raised before cells beyond row and column 0 take text.
 */
#pragma once
// A recording results sheet and window. The sheet keeps its cells, sizes and
// colours as a grid would (lowering maxCols or MaxRows drops the cells
// beyond; with AutoSize its size follows the visible columns and rows); the
// window keeps its controls' states and its size, its inner size a fixed
// frame less.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/propoutput/spread_view.h"

namespace keld::app::test {

class FakeSheet : public ResultsSheet {
 public:
  void AutoSize(bool on) override { autoSize = on; }
  void unittype(int t) override { unitType = t; }
  int ColWidth(int col) const override {
    // A column that was never sized answers 1000 and gets no entry, so colWidths lists just the
    // widths really set.
    auto it = colWidths.find(col);
    return it == colWidths.end() ? 1000 : it->second;
  }
  void ColWidth(int col, int twips) override { colWidths[col] = twips; }
  int RowHeight(int row) const override {
    auto it = rowHeights.find(row);
    return it == rowHeights.end() ? 255 : it->second;
  }
  void RowHeight(int row, int twips) override { rowHeights[row] = twips; }
  void Col(int c) override { col = c; }
  void Row(int r) override { row = r; }
  void CellType(int t) override { cellTypes.push_back({col, row, t}); }
  // Calls are appended rather than merged, so their order and repeats stay visible. A column or
  // row of -1 is kept as given and stands for all of them in colourOf.
  void BackColor(std::uint32_t c) override { colours.push_back({col, row, int(c)}); }
  void TypeHAlign(int) override {}
  void GridColor(std::uint32_t c) override { gridColour = c; }
  void EditModePermanent(bool) override {}
  void TypeTextWordWrap(bool) override {}
  void UserResize(int) override {}
  void DisplayRowHeaders(bool) override {}
  void DisplayColHeaders(bool) override {}
  void ScrollBars(int v) override { scrollBars = v; }
  void ScrollBarExtMode(bool) override {}
  void ColsFrozen(int c) override { colsFrozen = c; }
  int RowsFrozen() const override { return rowsFrozen; }
  void RowsFrozen(int r) override { rowsFrozen = r; }
  int MaxRows() const override { return maxRows; }
  void MaxRows(int r) override {
    maxRows = r;
    // Cells dropped here do not come back when the limit is raised again. Row 0 stays for any
    // limit from 0 up.
    drop([r](int, int rr) { return rr > r; });
  }
  int maxCols() const override { return maxColumns; }
  void maxCols(int c) override {
    maxColumns = c;
    drop([c](int cc, int) { return cc > c; });
  }
  int VisibleRows() const override { return visibleRows; }
  void VisibleRows(int r) override { visibleRows = r; }
  int VisibleCols() const override { return visibleCols; }
  void VisibleCols(int c) override { visibleCols = c; }
  int LeftCol() const override { return leftCol; }
  void LeftCol(int c) override { leftCol = c; }
  void ReDraw(bool on) override { redraw = on; }
  void Visible(bool on) override {
    visible = on;
    // Counts calls, including one that repeats the present state.
    ++visibilityChanges;
  }
  // A cell outside the sheet takes no text, as in the grid.
  void Text(const std::string& text) override { SetText(col, row, text); }
  void SetText(int c, int r, const std::string& text) override {
    // Column 0 and row 0 are accepted; a position of -1 or beyond the limits is ignored.
    if (c >= 0 && r >= 0 && c <= maxColumns && r <= maxRows) cells[{c, r}] = text;
  }
  int Left() const override { return 480; }
  int Top() const override { return 360; }
  // Adds 15 at the edge and after each column: two columns of 1000 give 15 + 2 * 1015 = 2045. The
  // sum starts at column 1 whatever LeftCol says.
  int Width() const override {
    int w = 15;
    for (int c = 1; c <= visibleCols; ++c)
      w += ColWidth(c) + 15;
    return w;
  }
  int Height() const override {
    int h = 15;
    for (int r = 1; r <= visibleRows; ++r)
      h += RowHeight(r) + 15;
    return h;
  }

  // Gives an empty text for a cell never written or since dropped; the map itself tells that from
  // a blank that was written.
  std::string cell(int c, int r) const {
    auto it = cells.find({c, r});
    return it == cells.end() ? std::string() : it->second;
  }
  // The colour last given to the cell (directly or through -1), -1 for none.
  int colourOf(int c, int r) const {
    // The list is walked to its end, so the last match wins: a colour for column -1, row 2 covers
    // an earlier one for column 3, row 2.
    int colour = -1;
    for (const auto& e : colours)
      if ((e.col == c || e.col == -1) && (e.row == r || e.row == -1)) colour = e.value;
    return colour;
  }
  // The texts of a row from column 1 to maxCols.
  std::vector<std::string> rowTexts(int r) const {
    std::vector<std::string> out;
    for (int c = 1; c <= maxColumns; ++c)
      out.push_back(cell(c, r));
    return out;
  }

  struct Setting {
    int col, row, value;
  };
  bool autoSize = false, visible = true, redraw = true;
  int unitType = 0, col = 0, row = 0, rowsFrozen = 0, colsFrozen = 0, maxRows = 0,
      maxColumns = 0, visibleRows = 0, visibleCols = 0, leftCol = 1, scrollBars = 0, visibilityChanges = 0;
  std::uint32_t gridColour = 1;
  std::map<int, int> colWidths, rowHeights;
  std::map<std::pair<int, int>, std::string> cells;
  std::vector<Setting> colours, cellTypes;

 private:
  template <typename Pred> void drop(Pred pred) {
    // erase returns the element after the erased one, so the loop does not step from an iterator
    // that is no longer valid.
    for (auto it = cells.begin(); it != cells.end();)
      it = pred(it->first.first, it->first.second) ? cells.erase(it) : std::next(it);
  }
};

// Serves both as the unit list and as a plain control, since a SpreadUnitList is also a
// SpreadControl. The position is fixed on construction, and the control starts hidden, enabled and
// with list index -1.
class FakeControl : public SpreadUnitList {
 public:
  explicit FakeControl(int top = 4000, int height = 375) : top_(top), height_(height) {}
  bool Visible() const override { return visible; }
  void Visible(bool on) override { visible = on; }
  bool Enabled() const override { return enabled; }
  void Enabled(bool on) override { enabled = on; }
  int Top() const override { return top_; }
  int Height() const override { return height_; }
  int ListIndex() const override { return listIndex; }
  void ListIndex(int i) override { listIndex = i; }
  bool visible = false, enabled = true;
  int listIndex = -1;

 private:
  int top_, height_;
};

class FakeSpreadWindow : public ResultsSpreadWindow {
 public:
  // The inner size is the outer one less these: 9000 by 6000 leaves 8880 by 5600.
  static constexpr int kFrameWidth = 120, kFrameHeight = 400;
  ResultsSheet& ssVranSpread() override { return sheet; }
  SpreadUnitList& ComboUnits() override { return units; }
  SpreadControl& bClose() override { return close; }
  SpreadControl& bPlot() override { return plot; }
  SpreadControl& bNextStream() override { return nextStream; }
  SpreadControl& bPrevStream() override { return prevStream; }
  SpreadControl& bNextPressure() override { return nextPressure; }
  SpreadControl& bPrevPressure() override { return prevPressure; }
  SpreadControl& bMorePoints() override { return morePoints; }
  SpreadControl& bFewerPoints() override { return fewerPoints; }
  void tbTitle(const std::string& text) override { title = text; }
  std::string Caption() const override { return caption; }
  void Caption(const std::string& text) override { caption = text; }
  int WindowState() const override { return state; }
  int Width() const override { return width; }
  void Width(int t) override { width = t; }
  int Height() const override { return height; }
  void Height(int t) override { height = t; }
  void Left(int t) override { left = t; }
  void Top(int t) override { top = t; }
  int ScaleWidth() const override { return width - kFrameWidth; }
  int ScaleHeight() const override { return height - kFrameHeight; }
  void VisibleColsAndRows() override { ++fits; }

  FakeSheet sheet;
  // The controls lie in two rows: at 4100 and 375 high the upper ones end at 4475, just above the
  // lower ones at 4500.
  FakeControl units{4500}, close{4500}, plot{4500}, nextStream{4100}, prevStream{4500},
      nextPressure{4100}, prevPressure{4500}, morePoints{4100}, fewerPoints{4500};
  std::string caption, title;
  // left and top start at -1, so a test can tell that the window was not moved.
  int state = 0, width = 9000, height = 6000, left = -1, top = -1, fits = 0;
};

}  // namespace keld::app::test
