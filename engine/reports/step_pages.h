#pragma once
// The step results of a representative tube group and its tube-side pressure
// changes, which the group marching calls on the final sweep of a rating with
// the group just marched: the tables on the lineprinter output and their
// records on the second interface file (unit MINT2Q), whose lines the
// interface file copies into its intermediate-results section.
//
// Step table entries: a group marched from boundary 0 (IINC 1) holds its
// inlet at entry 0 and step i at entry i; one marched back from boundary
// NTUSP holds its inlet at entry NTUSP + 1 and step i at entry i - 1. The
// gradients PGTSFW, PGTSAW, PGTSGW of /WPDTSX/ lie at the same entries.

#include "engine/thermal/march_state.h"

namespace keld::engine {

// Step results of one group:
// - for a group of the last row, always: the X-side state leaving the bundle
//   at every step into xsideLeaving, which the final heat loads read;
// - when the interface file is written (INOUTQ 1 or more): one group record,
//   one inlet record and NTUSP tube-side, NTUSP X-side and NTUSP flow records
//   of six values (6(1X, G12.6)) in the output units JUNOPQ;
// - when the lineprinter output is produced (INOUTQ 2, MWOUTQ 2 or more):
//   the tube-side and X-side tables.
// Each step whose stream temperature lies within 0.05 of the X-side inlet
// temperature (output units) counts one 3538 whenever the records or the
// tables are made. More than 20 steps raise 3501 and write nothing.
void WRTSTP(const MarchWorkingSet& ws, const GroupPosition& gp, const ElementCarry& carry);

// Tube-side pressure-change details of one group: the gradients and pressure
// changes of every step with the flow pattern of the step; after the last
// group of the bundle the explanatory notes. Lines on the lineprinter output
// under the same gate as WRTSTP's tables; NTUSP records of four values (X,
// Y, flow-direction code, regime code) on the second interface file under
// the gate of WRTSTP's records.
void WRTPDT(const MarchWorkingSet& ws, const GroupPosition& gp);

// Six-character flow-regime name of a regime code; "------" for a code
// without a name above 26.
const char* regimeName(int code);

}  // namespace keld::engine
