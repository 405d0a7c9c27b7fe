#pragma once
// The formatted input echo: what the engine understood of a case's deck,
// printed on the lineprinter output at the end of the input phase, section by
// section in the units system of each input block, every value with its
// record-line label (record, sub-record letter, field, status letter), its
// item text and its unit label or option text.
//
// WRTECH prints, in this order: the options data (ECHOPT), the geometric data
// (ECHGEO), the tube-side and X-side process data (ECHPTS, ECHPXS), the X-side
// inlet distribution when more than one element is given along or across the
// bundle (ECHDST), and the tube-side performance data of the first
// performance sub-block marked "TUBESIDE" when the tube-side enhancement is
// given as performance data (ECHPRF). Each block of lines is announced to the
// page header first, so a block that does not fit starts a new page.
//
// Used lines of a part need not come first: every tube-set line, flow line
// and distribution line that holds data is echoed under its own label.

#include "engine/common/farray.h"
#include "engine/common/input_blocks.h"

namespace keld::engine {

// The echo of one case. JUNIT: units system of each block (1 geometry, 2
// tube-side and 3 X-side process data, 46 the X-side inlet distribution).
void WRTECH(const InputBlocks& blocks, const FArray<int, Bounds{0, 46}>& JUNIT);

// The sections, each printing its block.
void ECHOPT(const InputBlocks& blocks);
void ECHGEO(const InputBlocks& blocks, int units);
void ECHPTS(const InputBlocks& blocks, int units);
void ECHPXS(const InputBlocks& blocks, int units);
void ECHDST(const InputBlocks& blocks, int units);
// The performance-data sub-block that starts at block line `start` (10k - 9).
void ECHPRF(const InputBlocks& blocks, int start);

}  // namespace keld::engine
