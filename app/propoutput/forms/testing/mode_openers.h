#pragma once
// Openers of the results spreadsheet and plot windows in the modes no
// command of the program opens: the profile, fin and performance-point
// tables, the design selection and the generic tables (the tags "Nozzles",
// "AltDesigns", "Integration"), and the profile and fin plots. Each follows
// the windows' protocol: it sets the mode flag and the hand-over globals,
// makes the window through the property windows' seam (so
// installPropertyWindows must have run), gives it SSMaxCols, SSMaxRows,
// WidthColumn0 and UNITS, and lets the table or plot class fill it. The
// fill* functions put a small, plausible store in place first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/propoutput/profile_output.h"
#include "app/propoutput/spread_utils.h"

namespace keld::app::propoutput {
class fPlotterControl;
class fVranSpread;
}  // namespace keld::app::propoutput

namespace keld::app::propoutput::modeopeners {

// `streams` streams of `points` points each along a 2 m tube: property 1
// the distance (m), 2 the stream temperature (K, falling from 360 K by
// stream), 3 the quality, 4 the wall temperature (K), 5 the pressure (Pa),
// with names, unit quantities and formats; all streams selected.
void fillProfileStore(int streams, int points);
// `fins` fins of `points` points: Reynolds numbers from 1000, friction and
// Colburn j factors falling as Re^-0.3 and Re^-0.4.
void fillFinStore(int fins, int points);

fVranSpread* openProfileTable(const ProfileSelection& selection);
fVranSpread* openPerformanceTable(std::int16_t stream, std::int16_t columns);
fVranSpread* openFinTable();
// A generic table of `columns` design columns; the design numbers by
// column - 2.
fVranSpread* openDesignSelection(std::shared_ptr<NORVSpreadUtils> table,
                                 const std::vector<std::int16_t>& designNumbers,
                                 const std::string& savedCaseName);
fVranSpread* openGenericTable(std::shared_ptr<NORVSpreadUtils> table, const std::string& tag);
// The plots, in new plot windows (null when the class showed a message).
fPlotterControl* openProfilePlot(std::int16_t property, bool showWall, std::int16_t tempMode);
fPlotterControl* openFinPlot(bool friction, bool colburn);

}  // namespace keld::app::propoutput::modeopeners
