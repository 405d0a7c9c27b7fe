#pragma once
// The results spreadsheet window's commands that belong to no stream table:
// the design selection (a column per design, a click selects one, Close
// adopts it as the current case, Cancel goes back to the case in use
// before), the redistributor table opened beside the window through the
// generic table filler, and the plots of the fin and profile modes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/propoutput/spread_utils.h"
#include "app/propoutput/stream_commands.h"

namespace keld::app {

// What adopting a design needs of the case files and the run; the desktop
// program installs it. An empty member does nothing (and an empty split or
// save counts as done).
struct DesignAdoptionSeam {
  std::function<void(const std::string& name, const std::string& path)> setMainCaption;
  std::function<void()> updateRecentFiles;
  std::function<bool(const std::string& path)> splitFileName;
  std::function<bool()> unloadResultsForms;
  std::function<bool()> fileSave;
};
DesignAdoptionSeam& designAdoptionSeam();

// A click on a cell: in design selection, a column above 2 whose design
// differs from giSelectedDesign becomes the selected design.
void spreadCellClick(ResultsSpreadWindow& window, SpreadWindowState& state, int col, int row);
// Close: in design selection first adopts the selected design. False when
// the window must stay ("Error extracting file names").
bool spreadClose(ResultsSpreadWindow& window, SpreadWindowState& state);
// Cancel: leaves design selection and the case in use before it.
void spreadCancel(SpreadWindowState& state);

// The redistributor table: its caption, its number of columns, and by row
// 1 to 21 the items (by column, then row), unit quantities, formats (by
// display set, then row), labels and inclusion flags.
extern std::string gsRedistributorCaption;
extern std::int16_t giRedistributorCount;
extern NORVSpreadUtils::Items gobjRedistributorItems;
extern std::vector<std::int16_t> giRedistributorUnitQty;
extern NORVSpreadUtils::Formats gsRedistributorFormats;
extern std::vector<std::string> gsRedistributorRowLabels;
extern std::vector<std::int16_t> giRedistributorInclude;
// Opens the redistributor table in a new window through the calling
// window's generic table; nothing without one.
void spreadRedistributors(SpreadWindowState& state);

// The fin and profile plots of the window, each in a new plot window.
void spreadFinPlot(const SpreadWindowState& state, const PlotGeometry& geometry = {});
void spreadProfilePlot(const SpreadWindowState& state, const PlotGeometry& geometry = {});
// The unit sets of a kind's unit set, giResultsUnitSet above 0 replacing
// it: the requested set and the display set.
std::int16_t requestedUnitSetOf(std::int16_t kindUnitSet);

}  // namespace keld::app
