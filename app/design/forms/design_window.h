#pragma once
// The program's one design window, as the results dispatcher opens it after
// a design run: made on first use, loaded (Show loads it) and shown; a window
// whose load is running is neither loaded again nor shown, so the run of the
// load reaches the dispatcher harmlessly. The window's own unload (Simulate)
// hides it at once and deletes it later, after the handler that asked for it
// has returned. The window carries no results tag, since its own Apply runs
// the case: a run from elsewhere and a change of case unload it here.

#include "app/controls/form.h"
#include "app/design/design_window_model.h"
#include "app/design/forms/frm_design.h"
#include "app/results/menu/results_menu.h"

namespace keld::app::designforms {

// Fills the dispatcher's frmDesign: the window goes into `frame` (none: a
// top-level window) with these services, whose unloadWindow is the window's.
void installDesignWindow(ResultsWindowServices& s, controls::MdiForm* frame,
                         DesignServices services);
// The design window, or null when there is none.
frmDesign* designWindow();
// Shows the design window, making and loading it when there is none.
void showDesignWindow();
// Unloads the design window and deletes it later.
void unloadDesignWindow();
// A run about to start: unloads the design window unless the run is the
// window's own (its load's or its Apply's, which read the run's results
// back into it); after any other run its values would be an earlier run's.
void unloadDesignWindowForRun();

}  // namespace keld::app::designforms
