#include "engine/thermal/calc_seams.h"

#include <string>
#include <string_view>

#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/result_blocks.h"
#include "engine/control/seams.h"
#include "engine/thermal/design_search.h"
#include "engine/thermal/fan_noise.h"
#include "engine/thermal/heat_load.h"
#include "engine/thermal/outer_iterations.h"
#include "engine/thermal/pass_connections.h"
#include "engine/thermal/result_properties.h"
#include "engine/thermal/tube_groups.h"
#include "engine/thermal/unit_heat_loads.h"
#include "engine/thermal/written_results.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

const Layout& notBuiltLine() {
  static const Layout kLine("1X, A, \": \", A, \" is not available in this build\"");
  return kLine;
}

void writeIfOpen(int unit, const Layout& layout, const FmtValues& values) {
  if (unit > 0 && platform::isOpen(unit)) writeFormatted(unit, layout, values);
}

// The monitor lines of a routine that this build does not contain: the run
// monitor's, and the same words in the monitor file when it is open (output
// level 2), where the traces of the calculation stand.
void notBuilt(std::string_view routine, std::string_view what) {
  notAvailable(routine, what);
  writeIfOpen(qdvice.MONTRQ, notBuiltLine(), {routine, what});
}

// Whether the print-only pages have said in this case that they are missing.
bool frontHeaderNoted = false;
bool stepTablesNoted = false;
bool pressureDetailsNoted = false;

// The part of the step tables that the final calculations read: the X-side
// state leaving the last row over each tube step of each group.
void storeLeavingState(const MarchWorkingSet& ws, const GroupPosition& gp) {
  const XsideField& f = ws.field;
  if (gp.KTURW != f.NTURW || f.NTUSP > kLeavingSteps || gp.KTUGM > kLeavingGroups) return;
  xsideLeaving.NTUSP = f.NTUSP;
  for (int s = 1; s <= f.NTUSP; ++s) {
    xsideLeaving.ghar(s, gp.KTUGM) = f.GHARS(s, gp.KTUGM, f.NTURW);
    xsideLeaving.ttar(s, gp.KTUGM) = f.TTARS(s, gp.KTUGM, f.NTURW);
  }
}

CalcSeams defaultCalcSeams() {
  CalcSeams s;
  s.IRTGRP = IRTGRP;
  s.IPASSC = [](int& status) { IPASSC(status); };
  s.IQLOAD = IQLOAD;
  s.MFITAA = MFITAA;
  s.MBITAA = MBITAA;
  s.MCITAA = MCITAA;
  s.MAOPT2 = MAOPT2;
  s.MAOPT3 = MAOPT3;
  s.MAOPT4 = MAOPT4;
  s.MAOPT5 = MAOPT5;
  s.MAOPT6 = MAOPT6;
  s.MAOPT7 = MAOPT7;
  s.MAOPT8 = MAOPT8;
  s.MDXPER = MDXPER;
  s.MDTPER = MDTPER;
  s.UQCALC = UQCALC;
  s.UAPROP = UAPROP;
  s.UAFANS = UAFANS;
  s.UCWOUT = [](int&) { UCWOUT(); };
  s.UWCALC = [](int&) { UWCALC(); };
  s.WRTSAH = [](int) {
    if (frontHeaderNoted) return;
    frontHeaderNoted = true;
    notBuilt("WRTSAH", "the front header page (an optional output; the case goes on)");
  };
  s.WRTSTP = [](const MarchWorkingSet& ws, const GroupPosition& gp, const ElementCarry&) {
    storeLeavingState(ws, gp);
    if (stepTablesNoted) return;
    stepTablesNoted = true;
    notBuilt("WRTSTP", "the step tables of the tube groups (an optional output; the case goes on)");
  };
  s.WRTPDT = [](const MarchWorkingSet&, const GroupPosition&) {
    if (pressureDetailsNoted) return;
    pressureDetailsNoted = true;
    notBuilt("WRTPDT",
             "the tube-side pressure change details (an optional output; the case goes on)");
  };
  return s;
}

}  // namespace

CalcSeams& calcSeams() {
  static CalcSeams seams = defaultCalcSeams();
  return seams;
}

void resetCalcSeams() {
  calcSeams() = defaultCalcSeams();
  newCalcCase();
}

void newCalcCase() {
  frontHeaderNoted = false;
  stepTablesNoted = false;
  pressureDetailsNoted = false;
}

}  // namespace keld::engine
