#pragma once
// The property plot (PropGraphForm) without its chart: the points, the x
// axis and the titles built from the calling table's grid, read as cell
// texts, for the component table and for the stream table.

#include <string>
#include <vector>

namespace keld::app {

// The cells of the calling form's grid, as text.
class CellTextSource {
 public:
  virtual ~CellTextSource() = default;
  virtual std::string cellText(int column, int row) const = 0;
  // The grid's current row: the row to plot.
  virtual int currentRow() const = 0;
};

struct PlotData {
  bool drawn = false;  // at least two temperatures: a curve is drawn
  std::vector<double> x, y;
  double xMin = 0, xMax = 0;
  int intervals = 0;
  std::string xTitle, yTitle;
};

// The stream table's temperature row of a row.
int streamTemperatureRow(int row);
// The chart of the current row: the component table when giGraphSource is
// not 0 (point columns 1 to `points`), else the stream table (columns 2 to
// points + 1). Fewer than two temperatures show message 9 and leave the chart
// empty.
PlotData buildPropertyPlot(const CellTextSource& grid, int graphSource, int points,
                           const std::string& xTitle, const std::string& yTitle);

inline constexpr const char* kPlotCaption = "Property Graph";

}  // namespace keld::app
