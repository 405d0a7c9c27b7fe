#pragma once
// Seams of the output phase: the routines WOUTPT calls, reached through one
// table that the real routines are installed into as they land and that tests
// replace with doubles recording their calls. resetReportSeams() restores the
// defaults:
// - the option texts, unit labels and result arrays (WRTINT, WRTPRP, WRTFIN,
//   WRTFIL) and the run title box (WRTTTL) are the real routines;
// - the brief output (WRTBRF), the main result page (WRTRES) and the final
//   results page (WRTFRP) are the real routines;
// - a page that this build does not contain yet (the interface file WRTITF,
//   the wall-temperature, pressure-drop and noise pages, the inlet
//   distribution page) prints nothing and says once per case on the run monitor that it is not
//   available in this build; a missing page never stops the case.
// The front-header page WRTSAH is the thermal calculation's seam
// (calcSeams()), the block dump DTWOUT the input phase's (inputPhaseSeams()).
//
// installReportRoutines() puts WOUTPT and WRTHDR behind the run control's
// seams, the run control's interface-file call of a failed case behind
// WRTITF here, and the trace dump DTWOUT behind the input phase's seam.

#include <functional>

#include "engine/control/seams.h"
#include "engine/reports/output_phase.h"

namespace keld::engine {

struct ReportSeams {
  // Working-set fillers.
  std::function<void(FinalPageTexts& texts, CaseCounts& counts)> WRTINT;
  std::function<void(UnitLabels& units, int KUNOP)> WRTPRP;
  std::function<void(int NTSPS, ResultArrays& arrays)> WRTFIN;
  std::function<void(int NTSPS, const FArray<float, kPassQuantities>& DTGNV, ResultArrays& arrays)>
      WRTFIL;
  // Interface file of the case: call kind (3 from the output phase, 2 for a
  // case that ended with a fatal error), case number, status word, run-control
  // record.
  std::function<void(OutputWorkingSet& ws, int kind, int ncase, int& status, RunControl& rc)>
      WRTITF;
  // Run title box on the 80-column output.
  std::function<void()> WRTTTL;
  // Brief output on the summary output; it may zero small heat loads in the
  // pass's arrays, which later pages of the pass read.
  std::function<void(OutputWorkingSet& ws, int& status)> WRTBRF;
  // Tube wall temperature page, tube-side and X-side pressure-drop pages, X-side
  // installation and fan noise page, X-side inlet distribution page.
  std::function<void(const OutputWorkingSet& ws)> WRTTWT;
  std::function<void(const OutputWorkingSet& ws)> WRTPDP;
  std::function<void(const OutputWorkingSet& ws)> WRTPDX;
  std::function<void(const OutputWorkingSet& ws)> WRTNOI;
  std::function<void(const OutputWorkingSet& ws)> WRTDST;
  // Main result page (lineprinter) and final results page (80-column).
  std::function<void(const OutputWorkingSet& ws, int& status)> WRTRES;
  std::function<void(const OutputWorkingSet& ws, int& status)> WRTFRP;
};

// The seam table in use.
ReportSeams& reportSeams();
// Every seam back to its default.
void resetReportSeams();
// Starts a new case for the defaults of the pages not in this build: each
// says again, once, that it is not available. WOUTPT calls it first.
void newReportCase();

// Installs the output phase's routines behind the run control's seams.
// The input echo WRTECH goes behind the input phase's seam.
void installReportRoutines();

}  // namespace keld::engine
