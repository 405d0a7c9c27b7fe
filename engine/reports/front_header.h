#pragma once
// The front header of the bundle as a text map, row by row and tube by tube.
// Selector 1: the pass of every tube, "*" on the representative tubes, then
// the X-side conditions of every tube group across the bundle (from the
// X-side state leaving the bundle and the element loads of the final
// calculations); on the lineprinter output. Selector 2: the representative
// group of every tube (the order of calculation), on the lineprinter output
// for a bundle with U-bends at every pass of a pass-by-pass layout, followed
// by the U-bend connection sequences, otherwise on the monitor output.
//
// Nothing is written to an output that is not produced: the lineprinter
// output needs INOUTQ 2 and MWOUTQ 2 or more, the monitor output must be open.

#include <string>
#include <vector>

namespace keld::engine {

void WRTSAH(int selector);

// The U-bend connection sequences of the representative groups: each group
// of pass 1 starts one, in the order of the group list, and takes in one scan
// of the list every group whose feeding group (NTUPCQ) is its last.
std::vector<std::vector<int>> uBendSequences();

// The lines of the U-bend sequences, `perLine` sequences of `length`
// elements to a line: three digits with leading zeros joined by "-"; an
// element beyond the end of a shorter sequence stays blank. Lines are at
// least 120 characters wide, wider when one sequence needs more.
std::vector<std::string> uBendLines(const std::vector<std::vector<int>>& sequences, int length,
                                    int perLine);

}  // namespace keld::engine
