#pragma once
// The error guard of the results windows' event handlers.

#include <exception>

#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::resultforms {

// Runs `work`; a failure shows its text in the program's box instead of
// leaving the window's event handler.
template <typename Work> void guarded(Work&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    platform::messageBox(e.what(), gsProgramName, platform::kMbOk);
  }
}

}  // namespace keld::app::resultforms
