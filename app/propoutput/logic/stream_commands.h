#pragma once
// The Output menu's three stream commands (module INTOUTpppSections) and
// what the results spreadsheet window's buttons and unit list do: each
// command is sent to the table class of the window's mode, with the
// window's own stream and property set, which the class steps in place.

#include <cstdint>

#include "app/propoutput/logic/spread_view.h"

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
  // Copies the mode flags and hand-over globals, and the unit sets of the
  // mode (giResultsUnitSet above 0 replacing them; none in design selection).
  void copyAtLoad();
};

// The window's commands; modes without the command do nothing.
void spreadNextStream(ResultsSpreadWindow& window, SpreadWindowState& state);
void spreadPrevStream(ResultsSpreadWindow& window, SpreadWindowState& state);
void spreadNextPressure(ResultsSpreadWindow& window, SpreadWindowState& state);
void spreadPrevPressure(ResultsSpreadWindow& window, SpreadWindowState& state);
// The unit list's choice (list index + 1 as the requested set).
void spreadChangeUnits(ResultsSpreadWindow& window, SpreadWindowState& state);
// The plot of the window's stream (and set) in a new plot window.
void spreadPlot(ResultsSpreadWindow& window, SpreadWindowState& state);

}  // namespace keld::app
