#pragma once
// The results windows as the program holds them: one frmKELDOut, made the
// first time it is referenced, as a child of the main window's frame when
// one is set (else a top-level window); and their members of the results
// window services.

#include "app/controls/form.h"
#include "app/results/forms/keld_out_form.h"
#include "app/results/menu/results_menu.h"

namespace keld::app::resultforms {

// The frame the windows are children of (nullptr: top-level windows).
void setResultFormsFrame(controls::MdiForm* frame);
controls::MdiForm* resultFormsFrame();
// The detailed results window, made on first reference (not loaded).
frmKELDOut& keldOut();
// Whether it exists now.
bool keldOutExists();
// Deletes the windows (the frame's end, tests).
void resetResultForms();

// Fills the members of the services that the windows here answer.
void installResultWindows(ResultsWindowServices& services);

}  // namespace keld::app::resultforms
