#pragma once
// The two outside components of the shell that this program provides itself,
// registered in the process at start-up under their identifiers (tests
// register fakes there instead):
//   "KELD.FileSearch"  ProgramKey (write), Start, Finished, ChosenFile: the
//                      file-search window, shown modeless by Start;
//   "KELD.FullResults" Report(listing path) -> report path, and Failure, the
//                      text of its last error.

#include <string>

#include "platform/guid.h"

namespace keld::app::shellforms {

inline constexpr const char* kFileSearchComponent = "KELD.FileSearch";
inline constexpr const char* kFullResultsComponent = "KELD.FullResults";
inline constexpr platform::Guid kFileSearchClsid =
    platform::makeGuid("{5B0C7E21-8D3A-4F6B-9C42-1E7A2D9B6F01}");
inline constexpr platform::Guid kFullResultsClsid =
    platform::makeGuid("{5B0C7E21-8D3A-4F6B-9C42-1E7A2D9B6F02}");

// Registers both classes in the process and their identifiers in the user's
// registry (written only where they name another class). False when a step
// failed (the components then cannot be created).
bool registerShellComponents();
void revokeShellComponents();

}  // namespace keld::app::shellforms
