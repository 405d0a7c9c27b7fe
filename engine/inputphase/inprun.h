#pragma once
// The input phase of one case (status KD1 of the engine entry): INPRUN fills
// the five input data blocks from the deck or from the caller's data image,
// range-checks and converts them into internal units, fills the defaults, runs
// the input checks, traces the arrays when asked, transfers the case into the
// working variables, hands the process streams to the property package and
// echoes the input. A deck import (run-control flag 1) only reads the deck,
// converts the blocks into internal units and stores them into the caller's
// data image.
//
// The status word is 2 (go on) or 1 (a fatal input error). Nothing in the
// input phase sets it back from 1 to 2, whatever the routines it calls do.

#include "engine/common/input_blocks.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"

namespace keld::engine {

// The input phase of case `ncase` (1 for the first case of the run). JEXEC 2:
// calculate the case; JINPUT 2: another case may follow in the deck. Run-
// control flag 0: a run from the deck; 1: a deck import; 2 or more: the case
// comes from the caller's data image.
void INPRUN(int& status, int& jexec, int& jinput, int& ncase, RunControl& rc);

// The package banner on the unit: the page header first on the lineprinter
// unit, then, at output level 2, the identification of the property package,
// the forty-component databank and the correlation package.
void WRTPKG(int unit);

// The trace of the input arrays on the monitor unit MONTRQ (when it is open),
// with the reader's control words and the execute and more-input flags.
void DGWINP(const InputBlocks& blocks, int jexec, int jinput);

// The property-package set-up of the case: the control record, the composition
// switches, component flows, reference pressures and temperatures of the
// process streams, the property driver, and the table state of the case
// (JPHTSQ) from the package. The status word becomes 1 when the driver is not
// available or reports errors (message 559), or when the X-side process
// stream has no vapour table (message 614).
void INPPKG(InputBlocks& blocks, int& status);

// The reference temperatures and pressures and the component flows that
// INPPKG gives the property driver, from the blocks in internal units.
PropertyStreams propertyStreams(const InputBlocks& blocks);

// Sets the run control's INPRUN seam to INPRUN.
void installInputPhase();

}  // namespace keld::engine
