#pragma once
// A window's picture on the printer: the client area of the window as it
// shows now (children included), scaled to fit the printable area of the
// page with its proportions kept, printed as a document of its own.

#include <QWidget>
#include <string>

#include "app/controls/printer.h"

namespace keld::app::controls {

// Ends a document the printer has in progress, prints the window's client
// area on one page as a document of this name on its own target
// (Printer::documentTarget, `folder` the case's) and ends that document.
// False when the printer cannot take it; a print the user cancelled prints
// nothing and is no failure.
bool PrintForm(QWidget& window, Printer& printer, const std::string& name,
               const std::string& folder);

}  // namespace keld::app::controls
