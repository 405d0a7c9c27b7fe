#pragma once
// The Output menu's three stream commands (module INTOUTpppSections) and
// what the results spreadsheet window's buttons and unit list do: each
// command is sent to the table class of the window's mode, with the
// window's own stream and property set, which the class steps in place.

#include <cstdint>

#include <array>
#include <functional>
#include <string>

#include "app/propoutput/plot_view.h"
#include "app/propoutput/profile_output.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/spread_view.h"

namespace keld::app {

// The property table, the heat-release table and the composition table of
// stream 1, each in a new window that replaces the command's previous one.
void sb_ShowStreamPropOutput();
void sb_ShowStreamTHXOutput();
void sb_ShowStreamCompOutput();

// The position of "all properties" in the property plot's Y list: 2 plus
// the plottable codes 3 to 18.
std::int16_t allPropertiesChoice();

// What a results spreadsheet window copies when it loads and keeps.
struct SpreadWindowState {
  bool performance = false, composition = false, fins = false, profile = false,
       streamProps = false, thx = false, selectsDesign = false;
  std::int16_t stream = 0, set = 0, allChoice = 0, plotChoice = 0, profileProp = 0;
  bool profileWallShown = false;
  std::int16_t displaySet = 0, requestedSet = 0;
  // The profile, performance and fin tables' own state, set by their opener.
  ProfileSelection profileTable;
  PerformanceSelection performanceTable;
  std::array<std::string, 4> finFormats;
  // The window's tag and generic table (the tags "Nozzles", "AltDesigns"
  // and "Integration" use it), and the design numbers by column - 2.
  std::string tag;
  NORVSpreadUtils* norvSpread = nullptr;
  std::vector<std::int16_t> designNumbers;
  // Copies the mode flags and hand-over globals, and the unit sets of the
  // mode (giResultsUnitSet above 0 replacing them; none in design selection).
  void copyAtLoad();
};

// The window's commands; modes without the command do nothing.
void spreadNextStream(ResultsSpreadWindow& window, SpreadWindowState& state);
void spreadPrevStream(ResultsSpreadWindow& window, SpreadWindowState& state);
void spreadNextPressure(ResultsSpreadWindow& window, SpreadWindowState& state);
void spreadPrevPressure(ResultsSpreadWindow& window, SpreadWindowState& state);
// The point buttons (performance and profile).
void spreadFewerPoints(ResultsSpreadWindow& window, SpreadWindowState& state);
void spreadMorePoints(ResultsSpreadWindow& window, SpreadWindowState& state);
// The unit list's choice (list index + 1 as the requested set).
void spreadChangeUnits(ResultsSpreadWindow& window, SpreadWindowState& state);
// The plot of the window's stream (and set) in a new plot window.
void spreadPlot(ResultsSpreadWindow& window, SpreadWindowState& state);

// What a plot window's own commands re-plot with: its kind, stream, set
// and all-properties position, and its geometry, all read before the
// window goes.
struct PlotWindowFields {
  bool fin = false, profile = false, thx = false, streamProps = false;
  std::int16_t stream = 0, set = 0, allChoice = 0, profileProp = 0;
  // The fin or stream check boxes (element 0 unused; the last stream's
  // successor the wall).
  std::array<bool, 21> selected{};
  PlotGeometry geometry;
};
// A new plot window of the kind the flags name (the kind flags set first),
// or null with a box when the program has none.
PlotWindowView* newPlotWindowOfKind(bool fin, bool profile, bool thx, bool streamProp);
// The property plot windows' unit sets: the data's, replaced by the results
// windows' when set; the requested and the display set.
std::int16_t plotRequestedUnitSet();
// Re-plots into a new window of the same kind, in the kept unit set (fins
// and profiles: the check boxes become the selection first):
// stream properties at `set` (the all-properties level is written back to
// giPropCurrentSet), heat release with giThxPlotX and giThxPlotY.
void replotPropertyWindow(const PlotWindowFields& fields, std::int16_t set);
// The plot window's steps: the stream's next or previous pressure level
// (stream properties; "No data available for stream " for a stream without
// sets, nothing else changes), the next or previous stream.
void plotWindowPressureStep(const PlotWindowFields& fields, int step);
void plotWindowStreamStep(const PlotWindowFields& fields, int step);
// True when no set of the stream has a latent-heat point.
bool StreamHasNoLatentHeat(std::int16_t stream);

}  // namespace keld::app
