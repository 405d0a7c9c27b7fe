#pragma once
// The detail pages of the first units pass: tube wall temperatures, tube-side
// and X-side pressure drops, X-side installation and fan noise, X-side inlet
// distribution. Each writes to the lineprinter output MLNPRQ, or to the
// 80-column output MVDUSQ when that is the only printed output (MWOUTQ 1),
// and calls the page header only when the lineprinter output is produced.
// They change nothing outside their own lines.

#include "engine/reports/output_phase.h"

namespace keld::engine {

// Mean metal temperature and the highest and lowest temperatures of the five
// surfaces of every representative tube group, pass by pass; "*" marks an
// X-side line at or below 273.15 K.
void WRTTWT(const OutputWorkingSet& ws);
// Tube-side pressure drops: inlet nozzles and header, into, along and out of
// the tubes and across the connection of every pass, outlet header and nozzles.
void WRTPDP(const OutputWorkingSet& ws);
// X-side pressure drops in the order the air meets them for the draught type.
void WRTPDX(const OutputWorkingSet& ws);
// Installation heights, fan diameter, draught type and the fan speed and noise levels.
void WRTNOI(const OutputWorkingSet& ws);
// X-side inlet distribution (nothing when JIDARQ is 2): the share of the
// flow, the flow and the inlet temperature of every element of the grid.
void WRTDST(const OutputWorkingSet& ws);

}  // namespace keld::engine
