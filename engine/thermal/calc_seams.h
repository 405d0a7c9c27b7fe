#pragma once
// Seams of the thermal calculation: the steps of the initial, main and final
// calculations are reached through one table, which tests replace with
// doubles that record their calls. resetCalcSeams() restores the defaults.
//
// Every calculation step defaults to its routine (the representative tube
// groups IRTGRP, the headers and pass connections IPASSC, the heat-load
// set-up IQLOAD, the forward, backward and counter-current marching schemes
// MFITAA, MBITAA, MCITAA, the outer iterations MAOPT2 to MAOPT8, the design
// search MDXPER and MDTPER, and the final calculations UQCALC, UAPROP, UAFANS,
// the written-result dump UCWOUT and the weights UWCALC). The default of a
// page that the calculation calls only to print (WRTSAH) prints nothing and
// says once per case on the monitor that the page is not in this build; a
// missing page never stops a calculation.
//
// Every step reads and writes its data in the common data blocks; a seam
// passes only what does not live there: the status word (1 fatal, 2 carry
// on) and, for WRTSAH, its mode.

#include <functional>

#include "engine/thermal/march_state.h"

namespace keld::engine {

struct CalcSeams {
  // Initial calculations: the representative tube groups (returns the mean
  // X-side inlet temperature of the distribution in TTARAU of /UARINL/), the
  // headers, nozzles, tubes and pass connections, the heat-load set-up.
  std::function<void(int& status)> IRTGRP;
  std::function<void(int& status)> IPASSC;
  std::function<void(int& status)> IQLOAD;
  // Main calculations: the forward, backward and counter-current marching
  // schemes, and the outer iterations of options 2 to 8.
  std::function<void(int& status)> MFITAA;
  std::function<void(int& status)> MBITAA;
  std::function<void(int& status)> MCITAA;
  std::function<void(int& status)> MAOPT2;
  std::function<void(int& status)> MAOPT3;
  std::function<void(int& status)> MAOPT4;
  std::function<void(int& status)> MAOPT5;
  std::function<void(int& status)> MAOPT6;
  std::function<void(int& status)> MAOPT7;
  std::function<void(int& status)> MAOPT8;
  // The design search of option 10: the X-side design flow and coefficient,
  // then the candidates and the design equations.
  std::function<void(int& status)> MDXPER;
  std::function<void(int& status)> MDTPER;
  // Final calculations: heat loads, coefficients and resistances; result
  // stream properties; fans and noise; the written-result dump to the
  // monitor file; the weights.
  std::function<void(int& status)> UQCALC;
  std::function<void(int& status)> UAPROP;
  std::function<void(int& status)> UAFANS;
  std::function<void(int& status)> UCWOUT;
  std::function<void(int& status)> UWCALC;
  // Front-header page with the tube groups and U-bend connections (mode 1),
  // or the order of calculation (mode 2), on the lineprinter output.
  std::function<void(int mode)> WRTSAH;
  // The step tables of a representative tube group and its tube-side
  // pressure-change details, called by the group marching on the final sweep
  // (unless JCNVGQ = 2; WRTPDT only when JPRTRQ(4) = 1) with the group just
  // marched. The real pages are the reports' (installReportRoutines()); without
  // them the default of WRTSTP stores the X-side state leaving the bundle
  // (xsideLeaving) for the groups of the last row and prints nothing; neither
  // default prints, each says once per case on the monitor that its page is
  // not in this build.
  std::function<void(const MarchWorkingSet& ws, const GroupPosition& gp, const ElementCarry& carry)>
      WRTSTP;
  std::function<void(const MarchWorkingSet& ws, const GroupPosition& gp)> WRTPDT;
};

// The seam table in use.
CalcSeams& calcSeams();
// Every seam back to its default.
void resetCalcSeams();
// Starts a new case for the defaults of the print-only pages: each says again,
// once, that it is not in this build. The initial calculations call it first.
void newCalcCase();

}  // namespace keld::engine
