#pragma once
// The profiles of a run along the tube, the fin performance curves and the
// performance points of one stream, with their stores:
//   NORVProfileOutput      the profile table (a row per shown point: its
//                          number, distance, the wall temperature and one
//                          property of each selected stream) and its plot;
//   NORVFinOutput          the friction and Colburn j factors of each fin
//                          against the Reynolds number, as a table of three
//                          columns per fin and as curves;
//   NORVPerformanceOutput  the points of one stream's profile as columns, a
//                          row per profile property.
// No results-file section fills these stores and no command opens their
// windows; the results-file reader empties the profile store before every
// read (sb_ClearProfileStore). The tables read the stores directly rather
// than as long argument lists.
//
// Every point, stream, fin and property number is checked against the
// store before it is read: outside, a cell stays empty and a point is not
// added, nothing is read or written outside a table. A step below 1 counts
// as 1; a 16-bit overflow of a doubled step throws std::overflow_error.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/propoutput/intout_item.h"
#include "app/propoutput/plot_view.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/spread_view.h"

namespace keld::app {

// Profile properties are numbered 1 to 16 (1 the distance, 4 the wall
// temperature); the tables by property hold 0 to 16.
inline constexpr int kProfilePropCount = 16;
// A profile value: Empty, a number or a text (shown unchanged).
using ProfileCell = FracCell;

// The engine that made the last run: 21 this program's own, 23 a run of
// the VRIK engine (its profiles have no wall temperature).
extern std::int16_t giRunEngineCode;

// The profile store. Points 1 to giProfilePointCount over all streams.
extern std::int16_t giProfilePointCount;
extern std::vector<float> gfProfileDistance;  // by point
extern std::vector<float> gfProfileWallTemp;  // by point, kelvin
extern std::vector<std::int16_t> giProfileFirstPoint, giProfileLastPoint;  // by stream
extern std::vector<std::int16_t> giProfileStreamDirection;  // by stream: -1 outlet first
// (point, stream, property)
extern GrowTable3<ProfileCell> gvProfileData;
// By stream 1 to giPropStreamCount + 1 (the last the wall curve).
extern std::vector<bool> gbProfileCurveShown;
extern std::vector<bool> gbProfilePointShown;  // by point, rewritten by SetupSelection
extern std::array<std::int16_t, kProfilePropCount + 1> giProfileUnitQty;
extern std::array<std::array<std::string, 4>, kProfilePropCount + 1> gsProfileFormats;
extern std::array<std::string, kProfilePropCount + 1> gsProfileQuantityNames;
// 1 the temperatures, 2 their differences to the wall.
extern std::int16_t giProfileTempMode;
// Result items by stream and item; item 4's value ends a stream curve's name
// in temperature plots.
extern std::vector<std::vector<IntoutItem>> gobjStreamResultItems;
// The performance points table: the point columns it aims at, the caption.
extern std::int16_t giPerfVisiblePoints;
extern std::string gsPerfTitle;

// The fin performance store: fins 1 to giFinTypeCount; (fin, column 1
// Reynolds number, 2 friction factor, 3 Colburn j factor, point).
extern std::int16_t giFinTypeCount;
extern std::vector<std::int16_t> giFinPerfPoints;  // by fin
extern std::int16_t giFinPerfMaxPoints;
extern GrowTable3<float> gfFinPerfData;
extern std::vector<bool> gbFinCurveShown;  // by fin
extern bool gbFinPlotFriction, gbFinPlotColburn;

// Empties the profile arrays and sets the point count to 0.
void sb_ClearProfileStore();
// Empties the fin performance store.
void sb_ClearFinStore();

// Checked lookups: no value (or false) outside the store.
bool profileCurveShown(int i);
const ProfileCell* profileValue(int point, int stream, int property);
int profileUnitQty(int property);
const std::string& profileFormat(int property, int displaySet);
// A stored kelvin temperature in the requested set's scale.
double temperatureInSet(double kelvin, int requestedSet);
// Halves to even, as the table's visible-row count and step rounding ask.
std::int16_t roundHalfEven16(double v);

// What the profile table is drawn with: the window's own state.
struct ProfileSelection {
  bool showWall = false;
  std::int16_t property = 0;
  bool fit = false;
  std::int16_t first = 0, last = 0;
  std::int16_t step = 1;  // read and written
  std::int16_t displaySet = 0, requestedSet = 0;
  int largestHeight = 0, largestWidth = 0;
  bool resize = false;
};

class NORVProfileOutput {
 public:
  // Doubles (or halves) the step and rebuilds; the two buttons follow.
  void FewerPoints(ResultsSpreadWindow& window, ProfileSelection& s);
  void MorePoints(ResultsSpreadWindow& window, ProfileSelection& s);
  // One curve per selected stream of the property against the distance
  // (and the wall curve in temperature mode 1), or "No streams selected".
  void Plot(PlotWindowView& window, std::int16_t property, bool showWall, std::int16_t tempMode,
            std::int16_t displaySet, std::int16_t requestedSet, const PlotGeometry& geometry);
  // Rebuilds the table; the step found is written back.
  void SetupSelection(ResultsSpreadWindow& window, ProfileSelection& s);
  // The data cells of the shown points.
  void SetupProperties(ResultsSheet& sheet, const ProfileSelection& s);
};

class NORVFinOutput {
 public:
  // One curve per selected fin and factor, at most 16 (fins beyond are
  // deselected in gbFinCurveShown); "No fins selected" or "No quantities
  // selected" when there is nothing to draw.
  void Plot(PlotWindowView& window, const PlotGeometry& geometry);
  // Three columns per fin; formats by column 1 to 3 (element 0 unused).
  void SetupSpread(ResultsSpreadWindow& window, const std::array<std::string, 4>& formats,
                   int largestHeight, int largestWidth);

 private:
  std::array<std::string, 3> endings_;
};

// What the performance points table is drawn with.
struct PerformanceSelection {
  std::int16_t stream = 1;
  std::int16_t leftPoint = 0;
  std::int16_t step = 1;  // read and written
  std::int16_t columns = 2;  // the point columns aimed at; below 2 counts as 2
  std::int16_t rows = 15;    // the heading row and one per property
  std::int16_t displaySet = 1, requestedSet = 1;
  bool fit = false;
};

class NORVPerformanceOutput {
 public:
  void SetupSpread(ResultsSpreadWindow& window, PerformanceSelection& s);
  void FewerPoints(ResultsSpreadWindow& window, PerformanceSelection& s);
  void MorePoints(ResultsSpreadWindow& window, PerformanceSelection& s);
  void NextStream(ResultsSpreadWindow& window, PerformanceSelection& s);
  void PreviousStream(ResultsSpreadWindow& window, PerformanceSelection& s);
  // The step that spreads the stream's points over the columns.
  static std::int16_t stepFor(int stream, int columns);

 private:
  void changeColumns(ResultsSpreadWindow& window, PerformanceSelection& s, bool fewer);
  void stepStream(ResultsSpreadWindow& window, PerformanceSelection& s, int step);
};

NORVProfileOutput& gobjProfileOutput();
NORVFinOutput& gobjFinOutput();
NORVPerformanceOutput& gobjPerformanceOutput();

}  // namespace keld::app
