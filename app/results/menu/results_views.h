#pragma once
// What the detailed results window shows, computed over the results store
// without a window: the display rounding, the three results tables written
// into an abstract grid, the pressure-drop charts and the flow-pattern maps
// written into an abstract chart that takes the chart control's dispatch
// identifiers, and the distribution of the run's operating points over the
// five maps. The window hands its own grid and charts to these.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/results/results_store.h"

namespace keld::app {

// ---- the chart ----

// The chart control's properties by dispatch identifier.
namespace gph {
inline constexpr int Setting2 = 2, BottomTitle = 8, ColorData = 13, DrawMode = 21, GraphData = 41,
                     GraphTitle = 43, LeftTitle = 57, LabelText = 62, NumPoints = 66,
                     NumSets = 67, SetStyle = 80, Setting81 = 81, ThisPoint = 101,
                     ThisSet = 102, XAxisMax = 111, XAxisMin = 112, XAxisStyle = 115,
                     XPosData = 117, YAxisMax = 118, YAxisMin = 119, YAxisStyle = 122;
}  // namespace gph

// A chart control set and read by dispatch identifier.
class DispatchChart {
 public:
  virtual ~DispatchChart() = default;
  virtual void SetNumber(int id, double value) = 0;
  virtual void SetText(int id, const std::string& text) = 0;
  virtual double Number(int id) const = 0;
};

// ---- the grid ----

// The results grid's members that the tables use. Column 0 and row 0 are the
// header column and row; the cell settings address the cell of Col and Row.
class ResultsGrid {
 public:
  virtual ~ResultsGrid() = default;
  virtual void Visible(bool on) = 0;
  virtual void ScrollBarExtMode(bool on) = 0;
  virtual void AutoSize(bool on) = 0;
  virtual void MaxCols(int n) = 0;
  virtual int MaxCols() const = 0;
  virtual void MaxRows(int n) = 0;
  virtual int MaxRows() const = 0;
  virtual void Col(int c) = 0;
  virtual void Row(int r) = 0;
  virtual void Col2(int c) = 0;
  virtual void Row2(int r) = 0;
  virtual void ColWidth(int col, double characters) = 0;
  virtual void RowHeight(int row, double points) = 0;
  virtual void TypeTextWordWrap(bool on) = 0;
  virtual void CellType(int type) = 0;  // 5 static text, 2 floating-point number
  virtual void TypeHAlign(int align) = 0;  // 0 left, 2 centred
  virtual void TypeFloatDecimalPlaces(int places) = 0;
  virtual void Text(const std::string& text) = 0;
  virtual void Action(int action) = 0;  // 2 select the block, 22 copy it, 14 release it
  // Fits the grid into the window (the window's sb_FitResultsGrid).
  virtual void Fit() = 0;
};

// ---- display rounding and the tables ----

// Rounds a value for display: seven significant digits between 1E-4 and
// 1E7 in magnitude, a fixed number of decimal places below (about three
// significant digits down to 1E-8, then ten decimal places) and whole
// numbers above. Locale-independent.
float sb_sFormatRealValue(float fValue);
// The text a number is written to a grid cell with ("." decimal separator).
std::string gridNumberText(float value);

// The table shown (0 nozzle details, 1 tube side, 2 X side) and whether the
// next build copies it to the clipboard.
extern std::int16_t giTableOption;
extern bool gbCopyTable;

// The homogeneous two-phase density at quality x; false when it has no value
// (a density of 0 with the quality strictly between 0 and 1).
bool nozzleDensity(float x, float rhoL, float rhoV, float& density);

// Lays out and fills the table of giTableOption in unit set iUnits (0 gives
// factors 0 and empty labels); with gbCopyTable, copies it and says so.
void sb_BuildSpreadSheet(ResultsGrid& grid, std::int16_t iUnits);

// ---- pressure-drop charts ----

inline constexpr int kTSChartPoints = 9, kXSChartPoints = 13;
// The chart values of the parts, in the unit set: tube side (point 1 the
// total of points 2 to 9, sums in single precision) and X side (the fan's
// rise below the axis whatever the sign it was written with).
std::array<float, kTSChartPoints + 1> tubeSideChartValues(std::int16_t iUnitSet);
std::array<float, kXSChartPoints + 1> xSideChartValues(std::int16_t iUnitSet);
// The point labels (" 1  Total Pressure Drop", " 5 Fan (rise)").
std::string tubeSideChartLabel(int point);
std::string xSideChartLabel(int point);
// Build and draw the chart; each returns the window caption it sets.
std::string sb_Chart_TS_PD(DispatchChart& chart, std::int16_t iUnitSet);
std::string sb_Chart_XS_PD(DispatchChart& chart, std::int16_t iUnitSet);

// ---- flow-pattern maps ----

inline constexpr int kMapPoints = 50;   // steps 1 to 50 of a series
inline constexpr int kMapSeries = kMaxIntervalBlocks;  // every block a series
inline constexpr int kMapSetPoints = 41;
using MapTable = Table2<float, kMapPoints, kMapSeries>;  // (step, block)
extern MapTable gfMapFrX, gfMapFrY, gfMapTX, gfMapTY, gfMapKX, gfMapKY, gfMapDownX,
    gfMapDownY, gfMapUpX, gfMapUpY;
// Every cell of the ten tables to 0.
void clearFlowMapTables();

struct MapPoint {
  float x = 0, y = 0;
};
// The map an argument selects: 1 to 4 themselves, any other value 5.
int flowMapOf(std::int16_t iMap);
// The number of boundary curves of a map (1 to 5): 2, 1, 1, 2, 12.
int flowMapCurves(int map);
// Point k (0 to 40) of boundary curve c (from 1) of map m, every named
// quantity rounded to single precision as computed.
MapPoint flowMapCurvePoint(int map, int curve, int k);
// The window of a map's operating points (bounds included).
struct MapWindow {
  float xMin, xMax, yMin, yMax;
};
MapWindow flowMapWindow(int map);
// The X and Y tables of a map.
MapTable& flowMapX(int map);
MapTable& flowMapY(int map);
// Rebuilds and draws map flowMapOf(iMap) in the chart.
void sb_Draw_Flow_Maps(std::int16_t iMap, DispatchChart& chart);

// A code stored as a single, read as a whole number; -1 for a value that is
// no whole number a code can be (not finite, or beyond a million).
int flowCode(float value);
// The map a step's codes select (1 to 5), or 0 for none.
int flowMapOfStep(float mapCode, float regimeCode);
// Writes the operating points of every block of passes 1 to giNumPasses into
// the maps' tables, each step into the map its codes select; a point
// outside its map's window leaves (0, 0).
void distributeFlowMapPoints();

// The orientation the maps are drawn in: 1 horizontal, 2 vertical; for the
// vertical maps, 1 down-flow only, 2 up-flow only, 3 both (else unchanged).
void flowOrientation(float inclination, std::int16_t passes, std::int16_t& orientation,
                     std::int16_t& verticalMaps);

// A regime label of the Flow Maps page: its number, caption and the top and
// left of its frame (twips), and the map it lies on.
struct RegimeLabel {
  int index;
  const char* caption;
  int top, left, map;
};
// The horizontal labels 0 to 9, the down-flow labels 0 to 4 and the up-flow
// labels 5 to 11.
const std::array<RegimeLabel, 10>& horizontalRegimeLabels();
const std::array<RegimeLabel, 5>& downFlowRegimeLabels();
const std::array<RegimeLabel, 7>& upFlowRegimeLabels();

}  // namespace keld::app
