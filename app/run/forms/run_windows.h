#pragma once
// The run's windows as the program holds them: one Status and one ErrorLog,
// made the first time they are referenced, as children of the main window's
// frame when one is set (else top-level windows); and the run's window
// services that they answer, with the main thread's event queue (Qt's) and
// the wait for the end of a run (a nested turn of Qt's event loop).

#include "app/controls/form.h"
#include "app/run/forms/error_log_window.h"
#include "app/run/forms/status_window.h"
#include "app/run/run_services.h"

namespace keld::app::runforms {

// The frame the two windows are children of (nullptr: top-level windows).
void setRunFormsFrame(controls::MdiForm* frame);
// The windows, made on first reference (not loaded).
Status& frmStatus();
ErrorLog& frmErrorLog();
// Deletes both windows (the frame's end, tests).
void resetRunForms();

// Fills the status window's and the error log's members of the services,
// the beep and the main thread's queue and wait.
void installRunWindows(RunWindowServices& services);

}  // namespace keld::app::runforms
