#include "engine/thermal/march_drivers.h"

#include "engine/common/array_printers.h"
#include "engine/common/commons.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/thermal/monitor_lines.h"
#include "platform/fileio.h"

// One rating per call: the case copied, the X-side field set up (MFITAC,
// MFITAE), the nozzle at the known end, the enthalpy there (MAZTHX), the
// iteration (MFITBB or MBITBB), the nozzle at the computed end, then the
// results stored. After every call the status word is tested and the driver
// returns at once when it is not 2, so a failed rating leaves the result
// blocks as they were (MCITAA alone has already stored SHTSIU). A rating
// without tube-side flow stops first with 5507: a flow at the unset marker
// would only underflow in the nozzle steps and the march.

namespace keld::engine {

namespace {

MarchDriverCallees realCallees() {
  MarchDriverCallees c;
  c.mfitac = MFITAC;
  c.mfitae = MFITAE;
  c.mfitag = MFITAG;
  c.mfitak = MFITAK;
  c.mbitag = MBITAG;
  c.mbitak = MBITAK;
  c.mazthx = MAZTHX;
  c.mfitbb = MFITBB;
  c.mbitbb = MBITBB;
  return c;
}

struct DriverData {
  MarchCase mc;
  MarchWorkingSet ws;
};

DriverData& driverData(MarchDriver driver) {
  static DriverData forward;
  static DriverData backward;
  static DriverData counterCurrent;
  switch (driver) {
  case MarchDriver::Forward: return forward;
  case MarchDriver::Backward: return backward;
  case MarchDriver::CounterCurrent: break;
  }
  return counterCurrent;
}

// The tube-side end state of a rating: pressure, temperature, quality.
struct EndState {
  float P = 0.0f;
  float T = 0.0f;
  float X = 0.0f;
};

// The nozzle pressure changes: 1 and 2 of the inlet, 3 and 4 of the outlet.
struct NozzleDrops {
  float PDTS1 = 0.0f;
  float PDTS2 = 0.0f;
  float PDTS3 = 0.0f;
  float PDTS4 = 0.0f;
};

constexpr int kNoTubeSideFlow = 5507;

bool monitorOn(const MarchCase& mc) { return mc.JMNTR(5) != 2; }

// The tube-side flow into the tubes and through both nozzles is given.
bool tubeSideFlowGiven(const MarchCase& mc, int& IERFTL) {
  if (mc.GFTSI > kUnset && mc.GFTHI > kUnset && mc.GFTHO > kUnset) return true;
  raiseStatusMessage(kNoTubeSideFlow, IERFTL);
  return false;
}

// The input block; `given` is the tube-side state the driver starts from,
// under the names of the inlet or of the outlet.
void inputBlock(const char* heading, const MarchCase& mc, const EndState& given, bool inlet) {
  writeTraceBlock(
      heading,
      {{"GFARF", mc.GFARF}, {"GHARIU", mc.GHARIU}, {"PSARIU", mc.PSARIU}, {"TTARIU", mc.TTARIU}},
      {{"JIDAR", mc.JIDAR}, {"JTPFA", mc.JTPFA}});
  writeTraceBlock("", {{"GFTHI", mc.GFTHI}, {"GFTHO", mc.GFTHO}, {"GFTSI", mc.GFTSI}},
                  {{"JPHTS", mc.JPHTS}});
  if (inlet) {
    writeTraceBlock("", {{"PSTSI", given.P}, {"TTTSI", given.T}, {"XGTSI", given.X}});
  } else {
    writeTraceBlock("", {{"PSTSO", given.P}, {"TTTSO", given.T}, {"XGTSO", given.X}});
  }
}

// The output block; `computed` is the tube-side state at the far end, under
// the names of the outlet (forward) or of the inlet (backward).
void outputBlock(const char* heading, const XsideField& f, const EndState& computed, bool inlet,
                 const NozzleDrops& d) {
  writeTraceBlock(heading, {{"GHARO", f.GHARO}, {"PSARO", f.PSARO}, {"TTARO", f.TTARO}});
  if (inlet) {
    writeTraceBlock("", {{"PSTSI", computed.P}, {"TTTSI", computed.T}, {"XGTSI", computed.X}});
  } else {
    writeTraceBlock("", {{"PSTSO", computed.P}, {"TTTSO", computed.T}, {"XGTSO", computed.X}});
  }
  writeTraceBlock("",
                  {{"PDTS1", d.PDTS1}, {"PDTS2", d.PDTS2}, {"PDTS3", d.PDTS3}, {"PDTS4", d.PDTS4}});
  const int unit = qdvice.MONTRQ;
  if (unit <= 0 || !platform::isOpen(unit)) return;
  writeTraceBlock("PDARX", {});
  DARRPC(f.PDARX, 13, unit);
}

// The X-side field ahead of the rows: the cleared working set, then the inlet
// density, the inlet-side terms and PSAR7. The X-side outlet pressure starts
// at the inlet pressure; it is set after MFITAC, which clears the field.
bool xsideSetUp(const MarchDriverCallees& c, const MarchCase& mc, MarchWorkingSet& ws, float& GDARI,
                int& IERFTL) {
  c.mfitac(mc, ws, IERFTL);
  if (IERFTL != 2) return false;
  ws.field.PSARO = mc.PSARIU;
  c.mfitae(mc, ws, GDARI, IERFTL);
  return IERFTL == 2;
}

// The nozzle at a given end of the tubes and the enthalpy inside it: at the
// inlet the drops 1 and 2 come off the inlet pressure, at the outlet the drops
// 3 and 4 are put back onto the outlet pressure. PSTSP is the pressure inside
// the nozzle, SH the enthalpy there.
bool givenEnd(const MarchDriverCallees& c, MarchCase& mc, bool inlet, NozzleDrops& drops,
              float& PSTSP, float& SH, int& IERFTL) {
  const EndState given =
      inlet ? EndState{mc.PSTSI, mc.TTTSI, mc.XGTSI} : EndState{mc.PSTSO, mc.TTTSO, mc.XGTSO};
  float& first = inlet ? drops.PDTS1 : drops.PDTS3;
  float& second = inlet ? drops.PDTS2 : drops.PDTS4;
  const auto& nozzle = inlet ? c.mfitag : c.mbitag;
  nozzle(inlet ? mc.GFTHI : mc.GFTHO, given.P, given.T, given.X, first, second, mc.JPHTS, mc.JMNTR,
         mc.MONTR, IERFTL);
  if (IERFTL != 2) return false;
  PSTSP = inlet ? given.P - first - second : given.P + first + second;
  c.mazthx(PSTSP, given.T, given.X, SH, mc.JMNTR, mc.JPHTS, mc.MONTR, IERFTL);
  return IERFTL == 2;
}

// The nozzle at the computed end from the pressure PSTSP and enthalpy SH
// inside it: at the outlet the drops 3 and 4 come off, at the inlet the drops
// 2 and 1 are put back. `end` is the state outside the nozzle.
bool computedEnd(const MarchDriverCallees& c, MarchCase& mc, bool outlet, NozzleDrops& drops,
                 float PSTSP, float SH, EndState& end, int& IERFTL) {
  const auto& nozzle = outlet ? c.mfitak : c.mbitak;
  nozzle(outlet ? mc.GFTHO : mc.GFTHI, PSTSP, SH, outlet ? drops.PDTS3 : drops.PDTS1,
         outlet ? drops.PDTS4 : drops.PDTS2, end.T, end.X, mc.JPHTS, mc.JMNTR, mc.MONTR, IERFTL);
  if (IERFTL != 2) return false;
  end.P = outlet ? PSTSP - drops.PDTS3 - drops.PDTS4 : PSTSP + drops.PDTS2 + drops.PDTS1;
  return true;
}

// The computed tube-side end state into /UTSOUT/ (outlet) or /UTSINL/.
void storeEnd(bool outlet, const EndState& e) {
  if (outlet) {
    utsout.PSTSOU = e.P;
    utsout.TTTSOU = e.T;
    utsout.XGTSOU = e.X;
  } else {
    utsinl.PSTSIU = e.P;
    utsinl.TTTSIU = e.T;
    utsinl.XGTSIU = e.X;
  }
}

void storeXside(const XsideField& f, const NozzleDrops& d) {
  wpdarx.PDARXW = f.PDARX;
  uarout.GHAROU = f.GHARO;
  uarout.PSAROU = f.PSARO;
  uarout.TTAROU = f.TTARO;
  wpdtsx.PDTS1W = d.PDTS1;
  wpdtsx.PDTS2W = d.PDTS2;
  wpdtsx.PDTS3W = d.PDTS3;
  wpdtsx.PDTS4W = d.PDTS4;
}

}  // namespace

MarchDriverCallees& marchDriverCallees() {
  static MarchDriverCallees callees = realCallees();
  return callees;
}

void resetMarchDriverCallees() { marchDriverCallees() = realCallees(); }

MarchWorkingSet& marchWorkingSet(MarchDriver driver) { return driverData(driver).ws; }
const MarchCase& marchCase(MarchDriver driver) { return driverData(driver).mc; }

namespace {

// The forward (MFITAA) and backward (MBITAA) ratings: the same steps from the
// known end to the computed one, the known end the inlet forward and the
// outlet backward.
void oneWayRating(bool forward, int& IERFTL) {
  DriverData& d = driverData(forward ? MarchDriver::Forward : MarchDriver::Backward);
  MarchCase& mc = d.mc;
  MarchWorkingSet& ws = d.ws;
  const MarchDriverCallees& c = marchDriverCallees();
  mc.load();
  const EndState given =
      forward ? EndState{mc.PSTSI, mc.TTTSI, mc.XGTSI} : EndState{mc.PSTSO, mc.TTTSO, mc.XGTSO};
  if (monitorOn(mc)) {
    inputBlock(forward ? "S/R MFITAA INPUT" : "S/R MBITAA INPUT", mc, given, forward);
  }

  if (!tubeSideFlowGiven(mc, IERFTL)) return;
  float GDARI = 0.0f;
  if (!xsideSetUp(c, mc, ws, GDARI, IERFTL)) return;
  NozzleDrops drops;
  float PSTSPK = 0.0f;
  float SHKNOWN = 0.0f;
  if (!givenEnd(c, mc, forward, drops, PSTSPK, SHKNOWN, IERFTL)) return;

  int JDSTS = mc.JDSTS;
  float PSTSPC = 0.0f;
  float SHCOMP = 0.0f;
  const auto& march = forward ? c.mfitbb : c.mbitbb;
  march(mc, ws, 0, GDARI, PSTSPK, SHKNOWN, PSTSPC, SHCOMP, JDSTS, IERFTL);
  if (IERFTL != 2) return;
  EndState computed;
  if (!computedEnd(c, mc, forward, drops, PSTSPC, SHCOMP, computed, IERFTL)) return;

  storeXside(ws.field, drops);
  utsinl.SHTSIU = forward ? SHKNOWN : SHCOMP;
  utsout.SHTSOU = forward ? SHCOMP : SHKNOWN;
  storeEnd(forward, computed);
  if (monitorOn(mc)) {
    outputBlock(forward ? "S/R MFITAA OUTPUT" : "S/R MBITAA OUTPUT", ws.field, computed, !forward,
                drops);
  }
}

}  // namespace

void MFITAA(int& IERFTL) { oneWayRating(true, IERFTL); }

void MBITAA(int& IERFTL) { oneWayRating(false, IERFTL); }

// The counter-current scheme: from the given inlet state and the outlet
// estimate of /UTSOUT/, a backward sweep (JSWEEP 1), a forward one (2),
// a second backward one from the first forward result (3) and the last
// forward one (4), iterated to convergence; all four on the one working set.
// The forward sweeps march from SHTSIU itself, so a degenerate balance that
// lowers the inlet enthalpy lowers the stored one.
void MCITAA(int& IERFTL) {
  DriverData& d = driverData(MarchDriver::CounterCurrent);
  MarchCase& mc = d.mc;
  MarchWorkingSet& ws = d.ws;
  const MarchDriverCallees& c = marchDriverCallees();
  mc.load();
  if (monitorOn(mc)) inputBlock("S/R MCITAA INPUT", mc, {mc.PSTSI, mc.TTTSI, mc.XGTSI}, true);

  if (!tubeSideFlowGiven(mc, IERFTL)) return;
  float GDARI = 0.0f;
  if (!xsideSetUp(c, mc, ws, GDARI, IERFTL)) return;
  NozzleDrops drops;
  float PSTSPI = 0.0f;
  float SHTSI = 0.0f;
  if (!givenEnd(c, mc, true, drops, PSTSPI, SHTSI, IERFTL)) return;
  utsinl.SHTSIU = SHTSI;

  float PSTSPE = 0.0f;
  float SHTSO = 0.0f;
  if (!givenEnd(c, mc, false, drops, PSTSPE, SHTSO, IERFTL)) return;

  int JDSTS = mc.JDSTS;
  float PSTSPO = 0.0f;
  for (int k : {1, 3}) {
    // The inlet enthalpy and first-step pressure of the backward sweeps are
    // not used further.
    float PSTSPF = 0.0f;
    float SHTSIB = 0.0f;
    c.mbitbb(mc, ws, k, GDARI, PSTSPE, SHTSO, PSTSPF, SHTSIB, JDSTS, IERFTL);
    if (IERFTL != 2) return;
    c.mfitbb(mc, ws, k + 1, GDARI, PSTSPI, utsinl.SHTSIU, PSTSPO, SHTSO, JDSTS, IERFTL);
    if (IERFTL != 2) return;
  }
  EndState out;
  if (!computedEnd(c, mc, true, drops, PSTSPO, SHTSO, out, IERFTL)) return;

  storeXside(ws.field, drops);
  utsout.SHTSOU = SHTSO;
  storeEnd(true, out);
  if (monitorOn(mc)) outputBlock("S/R MCITAA OUTPUT", ws.field, out, false, drops);
}

}  // namespace keld::engine
