/*
 * Turns one grid row into a curve, with the temperatures of a related row as x. The first pass
 * over the columns gathers temperatures and remembers which columns gave them. The second reads y
 * from just those columns, so x and y match in length.
 */
#include "app/compinput/property_plot.h"

#include <algorithm>
#include <cmath>

#include "app/compinput/component_bank.h"
#include "app/streaminput/typed_number.h"
#include "app/util/language.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

namespace {

// A cell's number: none for an empty, "*", not-a-number or not-given cell.
bool cellNumber(const std::string& text, double& value) {
  const TypedNumber n = typedNumber(text);
  if (n.kind != TypedNumber::Number || notGivenCell(n.value)) return false;
  value = n.value;
  return true;
}

}  // namespace

// Rows up to 7 use row 1, rows 8 to 14 use row 7, and later rows use row 14.
int streamTemperatureRow(int row) { return row > 14 ? 14 : row >= 8 ? 7 : 1; }

PlotData buildPropertyPlot(const CellTextSource& grid, int graphSource, int points,
                           const std::string& xTitle, const std::string& yTitle) {
  PlotData plot;
  plot.xTitle = xTitle;
  plot.yTitle = yTitle;
  const bool component = graphSource != 0;
  const int row = grid.currentRow();
  const int t = component ? (row > 10 ? 10 : 1) : streamTemperatureRow(row);
  const int first = component ? 1 : 2;
  const int last = component ? points : points + 1;
  std::vector<int> columns;
  double lo = 1E20, hi = -1E20;
  for (int c = first; c <= last; ++c) {
    double v = 0;
    if (!cellNumber(grid.cellText(c, t), v)) {
      // The stream table passes over leading empty cells.
      if (!component && columns.empty()) continue;
      break;
    }
    columns.push_back(c);
    plot.x.push_back(v);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (columns.size() < 2) {
    plot.x.clear();
    ShowMessage(9, 0);
    return plot;
  }
  // The limits move outward to multiples of 5, so 22 to 58 becomes 20 to 60. Equal temperatures of
  // 20 would leave no width and are widened to 15 to 25.
  lo = std::floor(lo / 5) * 5;
  hi = std::ceil(hi / 5) * 5;
  if (hi - lo < 1E-5) {
    hi += 5;
    lo -= 5;
  }
  const int k = static_cast<int>(std::lround((hi - lo) / 5));
  int intervals = component && k < 2 ? 5 : std::min(k, 100);
  if (intervals > 5) intervals = 5;
  plot.xMin = lo;
  plot.xMax = hi;
  plot.intervals = intervals;
  double held = 0;
  for (int c : columns) {
    double v = 0;
    // A cell without a number repeats the last y value, or 0 before the first one.
    if (cellNumber(grid.cellText(c, row), v)) held = v;
    plot.y.push_back(held);
  }
  plot.drawn = true;
  return plot;
}

}  // namespace keld::app
