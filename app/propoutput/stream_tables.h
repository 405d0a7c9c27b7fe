#pragma once
// The three stream tables of the results spreadsheet window, over the
// property-result store (gPropStore) and the property output's tables:
//   NORVStreamPropOutput  the liquid and vapour property table of one stream
//                         at one pressure level, a column per point;
//   NORVTHXOutput         the heat-release table of one property set, a row
//                         per two-phase point;
//   NORVStreamCompOutput  the composition of one stream, a row per component.
// Each redraws the whole sheet in SetupSpread, steps between streams (and
// pressure levels) and changes the unit set of the window it last filled.
//
// Every stream, set, point and component number is checked against the
// store before it is read: a number outside the tables reads as no data (a
// set of no points, an empty cell), never outside an array. A step reaches
// the stream and set it shows into the object and giPropCurrentSet, so a
// unit change afterwards redraws what the window shows.

#include <cstdint>
#include <optional>
#include <string>

#include "app/propoutput/plot_view.h"
#include "app/propoutput/spread_view.h"

namespace keld::app {

// "No data available for stream " and the number with its leading blank.
std::string noDataForStreamText(std::int16_t stream);

// Store lookups, 0 (or no value) outside the tables.
std::int16_t setsOfStream(int stream);
std::int16_t streamOfSet(int set);
std::int16_t liquidPoints(int set);
std::int16_t vapourPoints(int set);
std::int16_t twoPhasePoints(int set);
std::int16_t lastLatentPoint(int set);
float setPressure(int set);
std::optional<float> propValue(int point, int set, int code);
// The stream's lowest-numbered set, 0 without one.
std::int16_t firstSetOfStream(int stream);

// The four layout values every table keeps for its caller.
struct SpreadLayout {
  std::int16_t SpaceForSSHeight = 0, SpaceForSSWidth = 0, SSLeft = 0, SSTop = 0;
};

// The unit sets and layout a table is drawn with.
struct SpreadDraw {
  std::int16_t displaySet = 0, requestedSet = 0;
  SpreadLayout layout;
  std::optional<bool> showUnits;
  bool resize = false;
};

// "Stream  1 At 5.0 bar": the caption of the property and heat-release
// windows.
std::string streamPressureCaption(std::int16_t stream, std::int16_t set, std::int16_t displaySet);

class NORVStreamPropOutput {
 public:
  std::int16_t Stream() const { return stream_; }
  void Stream(std::int16_t v) { stream_ = v; }
  SpreadLayout& layout() { return layout_; }

  // liquidRows and vapourRows are the six rows of each table.
  void SetupSpread(ResultsSpreadWindow& window, std::int16_t stream, std::int16_t set,
                   std::int16_t liquidRows, std::int16_t vapourRows, const SpreadDraw& draw);
  // The window of gfrmStreamPropSpread in the requested set, this object's
  // stream and giPropCurrentSet.
  void ChangeUnits(std::int16_t requestedSet);
  // Steps the stream or set in place and redraws (resize as given).
  void NextStream(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                  const SpreadDraw& draw);
  void PreviousStream(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                      const SpreadDraw& draw);
  void NextPressure(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                    const SpreadDraw& draw);
  void PreviousPressure(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                        const SpreadDraw& draw);
  // The stream's properties against temperature: the chosen plottable
  // position (1 to 9) per pressure level, or, for any other choice, every
  // plottable property of one level relative to its largest value over the
  // stream (set 0 takes the stream's lowest set and is written back). The
  // display set is kept when storeUnits, the kept one used when
  // useStoredUnits; the requested set decides the temperature scale.
  void Plot(PlotWindowView& window, std::int16_t choice, std::int16_t stream, std::int16_t& set,
            std::int16_t allChoice, std::int16_t displaySet, std::int16_t requestedSet, bool show,
            const PlotGeometry& geometry, bool storeUnits, bool useStoredUnits);

 private:
  void stepStream(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                  const SpreadDraw& draw, int step);
  void shown(std::int16_t stream, std::int16_t set);
  std::int16_t stream_ = 0;
  std::int16_t plotUnitSet_ = 0;
  SpreadLayout layout_;
};

class NORVTHXOutput {
 public:
  std::int16_t Stream() const { return stream_; }
  void Stream(std::int16_t v) { stream_ = v; }
  std::int16_t Pressure() const { return pressure_; }
  void Pressure(std::int16_t v) { pressure_ = v; }
  SpreadLayout& layout() { return layout_; }

  void SetupSpread(ResultsSpreadWindow& window, std::int16_t stream, std::int16_t set,
                   const SpreadDraw& draw);
  void ChangeUnits(std::int16_t requestedSet);
  void NextStream(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                  const SpreadDraw& draw);
  void PreviousStream(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                      const SpreadDraw& draw);
  void NextPressure(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                    const SpreadDraw& draw);
  void PreviousPressure(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                        const SpreadDraw& draw);
  // The stream's heat release, column y (1 to 4) over column x (1 to 3) of
  // the table: for y 4 one line per set through its latent-heat points,
  // else per set the engine's interpolated curve in grey and then the
  // table's points as markers. Columns outside these are refused.
  void Plot(PlotWindowView& window, std::int16_t xColumn, std::int16_t yColumn,
            std::int16_t stream, std::int16_t displaySet, std::int16_t requestedSet, bool show,
            const PlotGeometry& geometry, bool storeUnits, bool useStoredUnits);

 private:
  void stepStream(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set,
                  const SpreadDraw& draw, int step);
  void shown(std::int16_t stream, std::int16_t set);
  std::int16_t stream_ = 0, pressure_ = 0;
  std::int16_t plotUnitSet_ = 0;
  SpreadLayout layout_;
};

class NORVStreamCompOutput {
 public:
  std::int16_t Stream() const { return stream_; }
  void Stream(std::int16_t v) { stream_ = v; }
  SpreadLayout& layout() { return layout_; }

  void SetupSpread(ResultsSpreadWindow& window, std::int16_t stream, const SpreadDraw& draw);
  void ChangeUnits(std::int16_t requestedSet);
  void NextStream(ResultsSpreadWindow& window, std::int16_t& stream, const SpreadDraw& draw);
  void PreviousStream(ResultsSpreadWindow& window, std::int16_t& stream, const SpreadDraw& draw);

 private:
  void stepStream(ResultsSpreadWindow& window, std::int16_t& stream, const SpreadDraw& draw,
                  int step);
  std::int16_t stream_ = 0;
  SpreadLayout layout_;
};

// The shared instances, made on first use.
NORVStreamPropOutput& gobjStreamPropOutput();
NORVTHXOutput& gobjTHXOutput();
NORVStreamCompOutput& gobjStreamCompOutput();

}  // namespace keld::app
