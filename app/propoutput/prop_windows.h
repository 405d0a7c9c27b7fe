#pragma once
// The property windows as the program holds them: the mode flags and hand-
// over globals a spreadsheet or plot window reads when it loads, the window
// variables of each kind, and the seam through which the tables make,
// unload and show the windows.
//
// A window variable refers to a window the desktop program owns; the window
// clears every variable that names it when it unloads
// (forgetPropertyWindow), so a variable is either an open window or null.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/propoutput/plot_view.h"
#include "app/propoutput/spread_view.h"
#include "app/results/menu/results_menu.h"

namespace keld::app {

// The mode of the next results spreadsheet window: one of them True.
extern bool gbSpreadShowsPerformance, gbSpreadShowsComposition, gbSpreadShowsFins,
    gbSpreadShowsProfile, gbSpreadShowsStreamProps, gbSpreadShowsTHX, gbSpreadSelectsDesign;
// The kind of the next plot window.
extern bool gbPlotKindFin, gbPlotKindProfile, gbPlotKindThx, gbPlotKindStreamProp;

// Hand-over globals. The stream of the property windows is the results
// menu's giPropOutputStream (set to 1 before each first read).
inline std::int16_t& giPlotStream = giPropOutputStream;
extern std::int16_t giPropCurrentSet;  // the property set shown by the property table
extern std::int16_t giPlotAllChoice;   // position of "all properties" in the Y list
extern std::int16_t giPlotChoice;      // the chosen Y position
extern std::int16_t giThxPlotX;        // 1..3
extern std::int16_t giThxPlotY;        // 1..4
extern std::int16_t giPlotProfileProp;
extern bool gbProfileWallShown;
// Unit sets of the profile, fin and redistributor outputs (0 until an
// opener sets them).
extern std::int16_t giProfileUnitSet, giFinUnitSet, giRedistributorUnitSet;

// Design selection: the mode is on, the design chosen, the case name in
// use before the selection.
extern bool gbDesignSelectOn;
extern std::int16_t giSelectedDesign;
extern std::string gsSavedCaseName;

// The window variables.
extern ResultsSpreadWindow* gfrmTHXSpread;
extern ResultsSpreadWindow* gfrmStreamPropSpread;
extern ResultsSpreadWindow* gfrmCompSpread;
extern ResultsSpreadWindow* gfrmRedistributorSpread;
// Plot windows are opaque here.
extern void* gfrmPlotWindow;
extern void* gfrmThxPlotWindow;
extern void* gfrmFinPlotWindow;
extern std::array<void*, 15> gfrmProfilePlotWindows;

// Nulls every window variable that names the window.
void forgetPropertyWindow(const void* window);

// How the tables reach the windows. The desktop program installs it; an
// empty member is a window not in this build.
struct PropertyWindowSeam {
  // A new results spreadsheet window; it has copied the mode flags and
  // hand-over globals when it is returned. The four values are the
  // opener's SSMaxCols, SSMaxRows, WidthColumn0 and UNITS.
  std::function<ResultsSpreadWindow*(std::int16_t maxCols, std::int16_t maxRows,
                                     std::int16_t widthColumn0, std::int16_t units)>
      newSpreadWindow;
  // Shows a filled window, not modal.
  std::function<void(ResultsSpreadWindow*)> showSpreadWindow;
  // A new plot window; it has read the plot-kind flags and hand-over
  // globals when it is returned. The plot shows it.
  std::function<PlotWindowView*()> newPlotWindow;
  // Unloads a window of either kind; nothing for null.
  std::function<void(void*)> unloadWindow;
};
PropertyWindowSeam& propertyWindowSeam();

// Unloads the window a variable names (a failure is ignored) and nulls it.
void unloadPropertyWindow(ResultsSpreadWindow*& window);
void unloadPropertyWindow(void*& window);
// Unloads every property window (the store is about to change under them).
void unloadAllPropertyWindows();
// What a new read of the results does first: unloads the property windows
// and empties the profile store.
void sb_ClearPropertyOutput();

}  // namespace keld::app
