#pragma once
// The property output's windows in the program: the window seam of the
// tables (new results spreadsheet windows as children of the frame, shown,
// unloaded and deleted), and the main window's inner size and message box
// for the tables.

namespace keld::app::controls {
class MdiForm;
}

namespace keld::app::propoutput {

class fPlotterControl;
class fVranSpread;

// Installs everything over the frame (nullptr: top-level windows).
void installPropertyWindows(controls::MdiForm* frame);
// Unloads and deletes every property window and empties the seams (the
// frame's end, tests).
void resetPropertyWindows();
// The window behind a view the tables hold, or null.
fVranSpread* spreadWindowOf(const void* view);
fPlotterControl* plotWindowOfView(const void* view);

}  // namespace keld::app::propoutput
