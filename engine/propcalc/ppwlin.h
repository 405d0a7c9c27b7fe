#pragma once
// Page control of the property package's printout.

#include <span>

namespace keld::engine {

// Counts the n lines that the caller is about to write on the printout unit
// (word 1 of the output control record; 0 or less = no printout) against the
// page length (word 3), and starts a new page with its heading when the page
// is full (n >= 0) or when asked to (n < 0). n = 0 only asks whether a new
// page is due. Words 4 (lines used) and 5 (page number) are updated; word 6
// is the run number of the heading (0 = none).
void PPWLIN(std::span<int> ioctrl, int n);

}  // namespace keld::engine
