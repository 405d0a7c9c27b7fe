// Fuzz target of the detailed results window's computations: arbitrary bytes
// read as an interface file, then the averages, the operating points, the
// boundary curves and map sets, the chart values, the table contents and the
// display rounding computed over whatever the store holds, into a chart and
// a grid that check every address they are given.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/menu/detailed_results.h"
#include "app/results/menu/results_views.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace {

using namespace keld::app;

// Remembers the set and point counts last written and aborts on a selection outside them, which
// the fuzzer reports as a crash.
class CheckingChart : public DispatchChart {
 public:
  void SetNumber(int id, double v) override {
    if (id == gph::NumSets) sets_ = static_cast<int>(v);
    if (id == gph::NumPoints) points_ = static_cast<int>(v);
    if (id == gph::ThisSet && (v < 1 || v > sets_)) std::abort();
    // The point index may reach the larger of the two counts: with 7 sets and 2 points, 5 passes
    // and 8 aborts.
    if (id == gph::ThisPoint && (v < 1 || v > std::max(sets_, points_))) std::abort();
  }
  void SetText(int, const std::string&) override {}
  double Number(int id) const override {
    return id == gph::NumSets ? sets_ : id == gph::NumPoints ? points_ : 0;
  }

 private:
  int sets_ = 1, points_ = 1;
};

class CheckingGrid : public ResultsGrid {
 public:
  void Visible(bool) override {}
  void ScrollBarExtMode(bool) override {}
  void AutoSize(bool) override {}
  void MaxCols(int n) override { cols_ = n; }
  int MaxCols() const override { return cols_; }
  void MaxRows(int n) override { rows_ = n; }
  int MaxRows() const override { return rows_; }
  // Index 0 is accepted beside 1 to cols_; before MaxCols is called, only 0 passes.
  void Col(int c) override {
    if (c < 0 || c > cols_) std::abort();
  }
  void Row(int r) override {
    if (r < 0 || r > rows_) std::abort();
  }
  void Col2(int) override {}
  void Row2(int) override {}
  // Goes through Col so that the column given here is range-checked too.
  void ColWidth(int c, double) override { Col(c); }
  void RowHeight(int r, double) override { Row(r); }
  void TypeTextWordWrap(bool) override {}
  void CellType(int) override {}
  void TypeHAlign(int) override {}
  void TypeFloatDecimalPlaces(int) override {}
  void Text(const std::string&) override {}
  void Action(int) override {}
  void Fit() override {}

 private:
  int cols_ = 0, rows_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Runs once per process, on the first input: the prompt answers OK by itself, so no message box
  // waits for a user, and the unit tables are set up before the first read.
  static const bool started = [] {
    keld::platform::setPrompt([](const std::string&, const std::string&, int) {
      return keld::platform::kIdOk;
    });
    sb_InitUnitTables();
    sb_InitUnitLabelList();
    return true;
  }();
  (void)started;
  // Nothing in this function tests what the read leaves in this flag, so input the reader turns
  // down still goes through the computations.
  gbResultsAvailable = true;
  sb_ReadOutputText(std::string(reinterpret_cast<const char*>(data), size));

  std::array<std::int16_t, 11> flags{};
  sb_Prepare_Detailed_Results(flags);
  clearFlowMapTables();
  distributeFlowMapPoints();
  for (std::int16_t m = 0; m <= 6; ++m) {
    // A fresh chart per map starts again from counts of 1, so sizes set by one map cannot hide a
    // bad address in the next.
    CheckingChart chart;
    sb_Draw_Flow_Maps(m, chart);
  }
  for (std::int16_t u = 0; u <= 3; ++u) {
    CheckingChart ts, xs;
    sb_Chart_TS_PD(ts, u);
    sb_Chart_XS_PD(xs, u);
    for (std::int16_t option = 0; option <= 2; ++option) {
      giTableOption = option;
      CheckingGrid grid;
      sb_BuildSpreadSheet(grid, u);
    }
  }
  const float values[] = {gfTSInNozzlePD, gfXSidePDParts[5], gfInletNozzle[3], gfTubeLength2};
  for (float v : values) {
    const float r = sb_sFormatRealValue(v);
    // Only a finite input must give a finite result; infinities and NaN may come out as they are.
    if (std::isfinite(v) && !std::isfinite(r)) std::abort();
  }
  return 0;
}
