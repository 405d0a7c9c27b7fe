#pragma once
// How the program reaches the X-side user databank window without a widget:
// the window's part installs the opener when it is built into the program
// (the main window does it at start-up); the input field rules call
// showXsideDatabank() when a fin performance data set takes its data from the
// databank. Until a window is installed the call says in a box that the
// window is not in this build.

#include <functional>
#include <string>
#include <utility>

#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::xsidedb {

using XsideDatabankOpener = std::function<void()>;

inline XsideDatabankOpener& xsideDatabankOpener() {
  static XsideDatabankOpener opener;
  return opener;
}

// Installs the opener (an empty one removes it); returns the one before.
inline XsideDatabankOpener setXsideDatabankOpener(XsideDatabankOpener opener) {
  std::swap(xsideDatabankOpener(), opener);
  return opener;
}

inline constexpr const char* kXsideDatabankNotBuilt =
    "The X-side user databank window is not in this build.";

// Shows the window, without owner and not modal, and returns at once.
inline void showXsideDatabank() {
  if (const XsideDatabankOpener& open = xsideDatabankOpener()) {
    open();
    return;
  }
  platform::messageBox(kXsideDatabankNotBuilt, gsProgramName,
                       platform::kMbOk | platform::kMbIconInformation);
}

}  // namespace keld::app::xsidedb
