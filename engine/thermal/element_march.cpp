#include "engine/thermal/element_march.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/thermal/element_state.h"
#include "engine/thermal/fin_tip.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/xside_pressure_field.h"

namespace keld::engine {

namespace {

constexpr int kLowPressure = 3507;
constexpr int kBackwardCross = 3516;
constexpr int kPropertiesFailed = 3537;
constexpr int kNoFlowThroughStep = 5506;

constexpr int kTubeStream = 1;
constexpr int kTwoPhaseTubeSide = 2;
constexpr int kDesignOption = 10;
constexpr int kDryAir = 1;
constexpr int kHumidAir = 2;

// X-side enthalpy limits of the step balance, J/kg: dry air, humid air, and
// the floor of both.
constexpr float kDryAirCap = 1.12e6f;
constexpr float kHumidAirCap = 2.45e6f;
constexpr float kEnthalpyFloor = -204300.0f;

constexpr float kCelsius = 273.15f;

// Step-table columns the marching writes.
constexpr int kColXsideFlow = 0;
constexpr int kColCondensed = 1;
constexpr int kColTubePressure = 7;
constexpr int kColRowDrop = 8;
constexpr int kColHeatLoad = 9;
constexpr int kColTubeTemperature = 11;

// Tube-side temperature at (p, h) from the stream's tables; false after 3537.
// Inline: the step balance asks several times a step.
[[gnu::always_inline]] inline bool tubeTemperature(float p, float h, float& t, int& IERFTL) {
  float hh = h, x = 0.0f, w = 0.0f;
  int flag = 0;
  streamTableValue(kTubeStream, 0, 2, p, t, hh, x, w, flag);
  if (flag != 0 || !std::isfinite(t) || !(t > 0.0f)) {
    raiseStatusMessage(kPropertiesFailed, IERFTL, {}, {kTubeStream, flag == 0 ? 1 : flag});
    return false;
  }
  return true;
}

// Tube-side enthalpy at (p, t); false after 3537.
bool tubeEnthalpy(float p, float t, float& h, int& IERFTL) {
  float tt = t, x = 0.0f, w = 0.0f;
  int flag = 0;
  streamTableValue(kTubeStream, 0, 1, p, tt, h, x, w, flag);
  if (flag != 0 || !std::isfinite(h)) {
    raiseStatusMessage(kPropertiesFailed, IERFTL, {}, {kTubeStream, flag == 0 ? 1 : flag});
    return false;
  }
  return true;
}

// X-side enthalpy from the temperature (mode 1) or the temperature from the
// enthalpy (mode 2; t holds the estimate on entry). False with IERFTL 1 when
// the conversion raised a fatal message.
bool xsideConversion(float w, float p, float& h, float& t, int phase, int mode, int& IERFTL) {
  float hdew = 0.0f, tdew = 0.0f;
  int st = 2;
  XXTHG(w, p, h, t, hdew, tdew, phase, mode, st);
  if (st == 1) {
    IERFTL = 1;
    return false;
  }
  return true;
}

// A step needs flow on both sides: the heat load is divided by both. A flow
// at or below the unset marker counts as none, so that no quotient overflows.
bool flowsPresent(const StepInputs& in, int& IERFTL) {
  int stream = 0;
  if (!(in.GFTSRT > kUnset)) stream = 1;
  if (!(in.GFARSP > kUnset)) stream = 2;
  if (stream == 0) return true;
  raiseStatusMessage(kNoFlowThroughStep, IERFTL, {}, {stream, in.KTUSP, in.KTUGM, in.KTURW});
  return false;
}

// Overall coefficient of the step: the mean of the end values, or for a
// two-phase tube side with the bubble or dew point inside the step the two
// parts weighted by their heat loads (the dew point wins when both lie
// inside), each part the mean of its ends when the boundary's sides are given.
float stepCoefficient(const StepInputs& in, float SHTS2) {
  float HUARM = 0.5f * (in.HUARB1 + in.HUARB2);
  const float span = SHTS2 - in.SHTS1;
  if (in.JPHTS != kTwoPhaseTubeSide || !(std::fabs(span) > 1e-5f)) return HUARM;
  const auto inside = [&](float h) {
    return (h >= in.SHTS1 && h <= SHTS2) || (h <= in.SHTS1 && h >= SHTS2);
  };
  const auto weighted = [&](float h) {
    return ((h - in.SHTS1) * in.HUARB1 + (SHTS2 - h) * in.HUARB2) / span;
  };
  if (in.boundarySides) {
    // Each part of the step takes the mean of its own two ends, the side of
    // the boundary it meets included: the coefficient then moves on with the
    // end estimate as that crosses the boundary. With the start value alone
    // for the part before it, the coefficient jumps there, and an iteration
    // whose element end lies near the boundary swings across it for ever.
    const auto parts = [&](float h) {
      const float f = (h - in.SHTS1) / span;
      return f * 0.5f * (in.HUARB1 + in.HUARBA) + (1.0f - f) * 0.5f * (in.HUARBB + in.HUARB2);
    };
    if (inside(in.SHTSDS)) return parts(in.SHTSDS);
    if (inside(in.SHTSBS)) return parts(in.SHTSBS);
  }
  if (inside(in.SHTSBS)) HUARM = weighted(in.SHTSBS);
  if (inside(in.SHTSDS)) HUARM = weighted(in.SHTSDS);
  return HUARM;
}

// The X-side outlet enthalpy limited to what the X-side functions cover.
float limitedXsideEnthalpy(float HAR2, int JPHAR) {
  if (JPHAR == kDryAir && HAR2 > kDryAirCap) {
    HAR2 = kDryAirCap;
  } else if (JPHAR == kHumidAir && HAR2 > kHumidAirCap) {
    HAR2 = kHumidAirCap;
  }
  if (JPHAR < 3 && HAR2 < kEnthalpyFloor) HAR2 = kEnthalpyFloor;
  return HAR2;
}

// Steps: inlet enthalpies and tube-side start temperature; the step
// coefficient; three substitution passes of the balance; the end
// temperatures; the bisection of the heat load on a temperature cross; the
// bounds of the scheme (and the cross test of the backward scheme); the
// step-table entries.
void stepBalance(bool backward, const StepInputs& in, float& SHTS2, float& TTAR2, StepTable& DTWRDT,
                 TubeTemperatures& known, int& IERFTL) {
  const auto tubeTemperature = [&](float p, float h, float& t, int& status) {
    if (known.find(p, h, t)) return true;
    if (!keld::engine::tubeTemperature(p, h, t, status)) return false;
    known.keep(p, h, t);
    return true;
  };
  if (!flowsPresent(in, IERFTL)) return;
  const int phase = in.JPHAR;
  float HAR1 = 0.0f, HAR2 = 0.0f;
  float TTAR1 = in.TTAR1;
  if (!xsideConversion(in.GHAR1, in.PSARL, HAR1, TTAR1, phase, 1, IERFTL)) return;
  if (!xsideConversion(in.GHAR2, in.PSARL, HAR2, TTAR2, phase, 1, IERFTL)) return;
  const float GHARM = 0.5f * (in.GHAR1 + in.GHAR2);
  float TTTS1 = 0.0f;
  if (!tubeTemperature(in.PSTS1, in.SHTS1, TTTS1, IERFTL)) return;

  const float HUARM = stepCoefficient(in, SHTS2);
  const float PSTSM = 0.5f * (in.PSTS1 + in.PSTS2);
  const float sign = backward ? 1.0f : -1.0f;
  const float HTFAC = whunit.HTFACW;
  float Q = 0.0f;
  float TTARM = 0.5f * (in.TTAR1 + TTAR2);
  for (int pass = 0; pass < 3; ++pass) {
    float HARM = 0.5f * (HAR1 + HAR2);
    const float SHTSM = 0.5f * (in.SHTS1 + SHTS2);
    float TTTSM = 0.0f;
    if (!xsideConversion(GHARM, in.PSARL, HARM, TTARM, phase, 2, IERFTL)) return;
    if (!tubeTemperature(PSTSM, SHTSM, TTTSM, IERFTL)) return;
    Q = HUARM * in.ARTUSP * (TTTSM - TTARM) * HTFAC;
    HAR2 = Q / in.GFARSP + HAR1;
    const float limited = limitedXsideEnthalpy(HAR2, in.JPHAR);
    if (limited != HAR2) {
      HAR2 = limited;
      Q = (HAR2 - HAR1) * in.GFARSP;
    }
    SHTS2 = in.SHTS1 + sign * Q / in.GFTSRT;
  }

  float TTTS2 = 0.0f;
  const auto endTemperatures = [&]() {
    return xsideConversion(in.GHAR2, in.PSARL, HAR2, TTAR2, phase, 2, IERFTL) &&
           tubeTemperature(in.PSTS2, SHTS2, TTTS2, IERFTL);
  };
  if (!endTemperatures()) return;

  // A temperature cross: halve the heat load between 0 and the balance's
  // value until it changes by less than 1 %.
  const auto crossed = [&]() {
    return std::fabs(TTAR2 - TTTS1) < std::fabs(TTTS2 - TTTS1) ||
           std::fabs(TTTS2 - in.TTAR1) < std::fabs(TTAR2 - in.TTAR1);
  };
  if (crossed()) {
    float lo = 0.0f, hi = Q, Qprev = 0.0f;
    while (std::fabs(Q) > 1e-5f && std::fabs((Q - Qprev) / Q) > 0.01f) {
      Qprev = Q;
      Q = 0.5f * (lo + hi);
      HAR2 = Q / in.GFARSP + HAR1;
      SHTS2 = in.SHTS1 + sign * Q / in.GFTSRT;
      if (!endTemperatures()) return;
      if (crossed()) {
        hi = Q;
      } else {
        lo = Q;
      }
    }
  }

  const float TTTSIU = utsinl.TTTSIU;
  const float SHTSIU = utsinl.SHTSIU;
  const float TTARNU = uarinl.TTARNU;
  const float TTARXU = uarinl.TTARXU;
  const bool heated = TTTSIU <= uarinl.TTARIU;
  if (!backward) {
    const float SHTSOU = utsout.SHTSOU;
    if (heated) {
      if (TTAR2 <= TTTSIU) TTAR2 = TTTSIU + 1e-5f;
      if (SHTS2 < SHTSIU) SHTS2 = SHTSIU;
      if (TTAR2 > TTARXU) TTAR2 = TTARXU;
      if (TTTS2 >= TTARXU) {
        TTTS2 = TTARXU - 1e-5f;
        if (!tubeEnthalpy(in.PSTS2, TTTS2, SHTS2, IERFTL)) return;
      }
      if (in.IIT < 4 && SHTS2 > SHTSOU) SHTS2 = SHTSOU;
    } else {
      if (TTAR2 >= TTTSIU) TTAR2 = TTTSIU - 1e-5f;
      if (SHTS2 > SHTSIU && TTTS2 > TTTSIU + 1e-5f) SHTS2 = SHTSIU;
      if (TTAR2 < TTARNU) TTAR2 = TTARNU;
      if (TTTS2 <= TTARNU) {
        TTTS2 = TTARNU + 1e-5f;
        if (!tubeEnthalpy(in.PSTS2, TTTS2, SHTS2, IERFTL)) return;
      }
      if (in.IIT < 4 && SHTS2 < SHTSOU) SHTS2 = SHTSOU;
    }
  } else {
    if (in.IIT < 4) {
      if (heated) {
        if (TTAR2 <= TTTSIU) TTAR2 = TTTSIU + 1e-5f;
        if (SHTS2 < SHTSIU) SHTS2 = SHTSIU;
      } else {
        if (TTAR2 >= TTTSIU) TTAR2 = TTTSIU - 1e-5f;
        if (SHTS2 > SHTSIU) SHTS2 = SHTSIU;
      }
    }
    const bool outside =
        heated ? (TTTS2 >= TTARXU || TTAR2 > TTARXU) : (TTTS2 <= TTARNU || TTAR2 < TTARNU);
    if (outside) {
      // A cross that persists on the final sweep ends the case; on earlier
      // sweeps it is recorded and the iteration may still clear it.
      if (in.JITMX == 1) {
        raiseStatusMessage(kBackwardCross, IERFTL);
        return;
      }
      storeMessage(kBackwardCross);
      MSGREC(kBackwardCross);
    }
  }

  if (qmontr.JMNTRQ(16) == 1) {
    writeTraceBlock(backward ? "S/R MBITSB MONITOR OUTPUT" : "S/R MFITSF MONITOR OUTPUT",
                    {{"TTAR1", in.TTAR1 - kCelsius},
                     {"TTAR2", TTAR2 - kCelsius},
                     {"TTTS1", TTTS1 - kCelsius},
                     {"TTTS2", TTTS2 - kCelsius}},
                    {{"KTUGM", in.KTUGM}, {"KTURW", in.KTURW}, {"KTUSP", in.KTUSP}});
  }
  if (in.JITMX == 1 && in.JCNVG != 2) {
    DTWRDT(in.KTUSP, kColHeatLoad) = Q;
    DTWRDT(in.KTUSP, kColTubeTemperature) = TTTS2;
  }
}

void takeIn(float (&extremes)[2], float value) {
  extremes[0] = std::min(extremes[0], value);
  extremes[1] = std::max(extremes[1], value);
}

// Pressure-drop level of tube step n that lies within the field's levels, or 0.
int pressureDropLevel(const XsideField& f, int n) {
  if (n < 1 || n > NTUSPA) return 0;
  const int level = qgtube.JPDCLQ(n);
  if (level < f.NBNDL || level > f.NBNDH) return 0;
  return level;
}

// The element's input trace: its scalars, the carried pressure, extremes and
// wall-temperature sum, and the control values (the arrays are not dumped).
void elementTrace(const char* heading, const ElementStep& e, int s, const GroupPosition& gp,
                  const SweepControl& sc, const MarchCase& mc, const ElementCarry& carry) {
  writeTraceBlock(heading, {});
  writeTraceBlock("INPUT DATA",
                  {{"ARTUSP", e.ARTUSP},
                   {"GFARSP", e.GFARSP},
                   {"GFTSRT", gp.GFTSRT},
                   {"GXALSP", e.GXALSP},
                   {"HUARB1", e.HUARB1},
                   {"HUARB2", e.HUARB2},
                   {"PGTSL1", e.PGTSL1},
                   {"PGTSL2", e.PGTSL2},
                   {"SHTSBS", e.SHTSBS},
                   {"SHTSDS", e.SHTSDS},
                   {"TTARW", e.TTARW},
                   {"TTFNF", e.TTFNF},
                   {"TTFNT", e.TTFNT},
                   {"TTTSF", e.TTTSF},
                   {"TTTSW", e.TTTSW},
                   {"TTTUM", e.TTTUM},
                   {"ZDTUS", e.ZDTUS}},
                  {{"IITDM", sc.IITDM},
                   {"NBNDH", mc.NBNDH},
                   {"NBNDL", mc.NBNDL},
                   {"NTUGAR", gp.NTUGAR},
                   {"NTUGM", mc.NTUGM},
                   {"NTURW", mc.NTURW},
                   {"NTUSP", mc.NTUSP}});
  writeTraceBlock("INPUT/OUTPUT DATA", {{"PSTSL", carry.PSTSL},
                                        {"TTARWX(1)", carry.TTARWX[0]},
                                        {"TTARWX(2)", carry.TTARWX[1]},
                                        {"TTFNFX(1)", carry.TTFNFX[0]},
                                        {"TTFNFX(2)", carry.TTFNFX[1]},
                                        {"TTFNTX(1)", carry.TTFNTX[0]},
                                        {"TTFNTX(2)", carry.TTFNTX[1]},
                                        {"TTTSFX(1)", carry.TTTSFX[0]},
                                        {"TTTSFX(2)", carry.TTTSFX[1]},
                                        {"TTTSWX(1)", carry.TTTSWX[0]},
                                        {"TTTSWX(2)", carry.TTTSWX[1]},
                                        {"TTTUMA", carry.TTTUMA}});
  writeTraceBlock("CONTROL DATA", {},
                  {{"IIT", sc.IIT},
                   {"IINC", gp.IINC},
                   {"IMN", gp.IMN},
                   {"IMX", gp.IMX},
                   {"JCNVG", mc.JCNVG},
                   {"JITMX", sc.JITMX},
                   {"JPHAR", mc.JPHAR},
                   {"JPHTS", mc.JPHTS},
                   {"KTUGM", gp.KTUGM},
                   {"KTURW", gp.KTURW},
                   {"KTUSP", s},
                   {"MONTR", mc.MONTR}});
}

// Steps: the X-side state entering and the humidity leaving; the tube-side
// estimates and pressures; the step balance; the stores (halved towards the
// stored values at an oscillating node whose air has dried out); the
// tube-side end pressure; the steam-coil row and the row pressure drops; the
// group's extremes and the wall-temperature sum.
void elementStep(bool backward, const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
                 const GroupPosition& gp, int s, const ElementStep& e, ElementCarry& carry,
                 int& IERFTL) {
  XsideField& f = ws.field;
  const int s0 = gp.IINC > 0 ? 0 : 1;
  const int n = s + s0;
  const int g = gp.KTUGM;
  const int r = gp.KTURW;
  const int JMNTR22 = mc.JMNTR(22);
  if (!backward && JMNTR22 == 1) elementTrace("S/R MFITEG TRACE", e, s, gp, sc, mc, carry);

  StepInputs in;
  in.ARTUSP = e.ARTUSP;
  in.GFARSP = e.GFARSP;
  in.GFTSRT = gp.GFTSRT;
  in.HUARB1 = e.HUARB1;
  in.HUARB2 = e.HUARB2;
  in.PSARL = f.PSAR7;
  in.SHTSBS = e.SHTSBS;
  in.SHTSDS = e.SHTSDS;
  in.boundarySides = e.boundarySides;
  in.HUARBA = e.HUARBA;
  in.HUARBB = e.HUARBB;
  in.IIT = sc.IIT;
  in.JCNVG = mc.JCNVG;
  in.JITMX = sc.JITMX;
  in.JPHAR = mc.JPHAR;
  in.JPHTS = mc.JPHTS;
  in.KTUGM = g;
  in.KTURW = r;
  in.KTUSP = s;
  if (!flowsPresent(in, IERFTL)) return;

  in.GHAR1 = f.GHARS(n, gp.NTUGAR, r - 1);
  in.TTAR1 = f.TTARS(n, gp.NTUGAR, r - 1);
  float GHAR2 = in.GHAR1 - (in.GHAR1 + 1.0f) * e.GXALSP * e.ARTUSP / e.GFARSP;
  if (GHAR2 < 0.0f) GHAR2 = 0.0f;
  in.GHAR2 = GHAR2;

  in.SHTS1 = ws.SHTSS(s - gp.IINC, g, r);
  float SHTS2 = ws.SHTSS(s, g, r);
  float TTAR2 = f.TTARS(n, g, r);

  const float L = pressureChangeLength(e.ZDTUS, s, gp.IMN, gp.IMX);
  const float dP = L * 0.5f * (e.PGTSL1 + e.PGTSL2);
  in.PSTS1 = carry.PSTSL;
  in.PSTS2 = backward ? carry.PSTSL - dP : carry.PSTSL + dP;

  stepBalance(backward, in, SHTS2, TTAR2, ws.DTWRDT, ws.tubeTemperatures, IERFTL);
  if (IERFTL != 2) return;

  const int c = ws.IITCN(s, g, r);
  const int cStart = ws.IITCN(s - gp.IINC, g, r);
  const float oldSHTS = ws.SHTSS(s, g, r);
  if (sc.relaxation < 1.0f && c >= 3) {
    // A node that has oscillated while the iteration is in a limit cycle
    // moves only part of the way to its new value.
    const float w = sc.relaxation;
    ws.SHTSS(s, g, r) += w * (SHTS2 - ws.SHTSS(s, g, r));
    f.TTARS(n, g, r) += w * (TTAR2 - f.TTARS(n, g, r));
    f.GHARS(n, g, r) += w * (GHAR2 - f.GHARS(n, g, r));
  } else if (GHAR2 >= 1e-5f || c != 4 || cStart == 4 || cStart < 1) {
    ws.SHTSS(s, g, r) = SHTS2;
    f.TTARS(n, g, r) = TTAR2;
    f.GHARS(n, g, r) = GHAR2;
  } else {
    ws.SHTSS(s, g, r) = 0.5f * (SHTS2 + ws.SHTSS(s, g, r));
    f.TTARS(n, g, r) = 0.5f * (TTAR2 + f.TTARS(n, g, r));
    f.GHARS(n, g, r) = 0.5f * (GHAR2 + f.GHARS(n, g, r));
  }

  carry.PSTSL = in.PSTS2;
  ws.DTWRDT(s, kColTubePressure) = carry.PSTSL;
  ws.DTWRDT(s, kColRowDrop) = 0.0f;

  const ElementMarchCallees& callees = elementMarchCallees();
  const int level = pressureDropLevel(f, n);
  // The steam-coil row ahead of the bundle: once per level, at the X-side
  // inlet state.
  if (level > 0 && qfanhw.JSCIDQ == 1 && r == 1 && f.PDARL(level, g, 0) < 1e-5f) {
    float pd = 0.0f;
    callees.PXTUBE(e.GFARSP, in.GHAR1, f.PSAR7, in.TTAR1, pd, s, g, 0, IERFTL);
    if (IERFTL != 2) return;
    f.PDARL(level, g, 0) = pd;
  }
  if (sc.IIT > 1 && level > 0) {
    float pd = 0.0f;
    callees.PXTUBE(e.GFARSP, 0.5f * (in.GHAR1 + GHAR2), f.PSAR7, 0.5f * (in.TTAR1 + TTAR2), pd, s,
                   g, r, IERFTL);
    if (IERFTL != 2) return;
    f.PDARL(level, g, r) = pd;
    ws.DTWRDT(s, kColRowDrop) = pd;
  }

  if (sc.IIT != 1) {
    takeIn(carry.TTTSFX, e.TTTSF);
    takeIn(carry.TTTSWX, e.TTTSW);
    takeIn(carry.TTARWX, e.TTARW);
    takeIn(carry.TTFNTX, e.TTFNT);
    takeIn(carry.TTFNFX, e.TTFNF);
  }
  carry.TTTUMA += e.TTTUM;

  const auto on = [&](int k) { return mc.JMNTR(k) != 2; };
  if (on(10) || on(11) || on(15) || on(16) || on(17)) {
    writeTraceBlock(backward ? "S/R MBITEG MONITOR OUTPUT" : "S/R MFITEG MONITOR OUTPUT", {},
                    {{"KTUSP", s}, {"KTUGM", g}, {"KTURW", r}});
    if (on(15)) writeTraceBlock("", {{"SHTSS", oldSHTS}, {"SHTS2", SHTS2}}, {{"IITCN", c}});
    if (on(10) || on(16))
      writeTraceBlock("", {{"TTTSF", e.TTTSF},
                           {"TTTSW", e.TTTSW},
                           {"TTARW", e.TTARW},
                           {"TTFNT", e.TTFNT},
                           {"TTFNF", e.TTFNF}});
    if (on(11) || on(17))
      writeTraceBlock("", {{"PSTSL", carry.PSTSL}, {"PDBNR", ws.DTWRDT(s, kColRowDrop)}});
  }
}

// Share factor of the inlet cell that tube step n lies in (no mixing).
float cellShare(const MarchCase& mc, int n, int inletGroup) {
  if (mc.JIDAR == 2) return 1.0f;
  const int NBNDI = qairdv.NBNDIQ;
  const int NTUSP = qgtube.NTUSPQ;
  if (NBNDI < 1 || NTUSP < 1) return 1.0f;
  const float v =
      static_cast<float>(NBNDI) * (static_cast<float>(n) - 0.5f) / static_cast<float>(NTUSP) + 0.5f;
  const int k = std::clamp(static_cast<int>(std::lround(v)), 1, NBNDI);
  return qairdv.GXARI.flat(gridIndex(NBNDI, k, inletGroup));
}

// QACALC at boundary s for the given local state; its results into `dest`.
void elementAt(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
               const GroupPosition& gp, int s, float GHARL, float TTARL, float share, float PSTSL,
               float SHTSL, int JDTSW, float ZDTUS, ElementCarry& dest, int& IERFTL) {
  ElementInputs in;
  in.GFTSR = gp.GFTSRT;
  in.GHARL = GHARL;
  in.GXARL = share;
  in.PSARL = ws.field.PSAR7;
  in.PSTSL = PSTSL;
  in.SHTSL = SHTSL;
  in.TTARL = TTARL;
  in.JCNVG = mc.JCNVG;
  in.JDTSW = JDTSW;
  in.JITMX = sc.JITMX;
  in.KTSPS = gp.KTSPS;
  in.KTUDS = gp.KTUDS;
  in.KTUGM = gp.KTUGM;
  in.KTUGT = gp.KTUGT;
  in.KTURW = gp.KTURW;
  in.KTUSP = s;
  in.KTUSPI = gp.IMN - gp.IINC;
  in.KTUSPO = gp.IMX;
  in.passThrough = sc.IITDM;
  in.tubesInGroup = static_cast<float>(gp.tubes);
  ElementResults out;
  float z = ZDTUS;
  elementMarchCallees().QACALC(in, z, ws.DTWRDT, ws.JWTUSP, out, IERFTL);
  if (IERFTL != 2) return;
  dest.ARTUSP = out.ARTUS;
  dest.GFARS = out.GFARS;
  dest.GXARS = out.GXALL;
  dest.HUARB = out.HUARB;
  dest.PGTSA = out.PGTSA;
  dest.PGTSF = out.PGTSF;
  dest.PGTSG = out.PGTSG;
  dest.PGTSL = out.PGTSL;
  dest.SHARD = out.SHARD;
  dest.SHARL = out.SHARL;
  dest.SHTSB = out.SHTSB;
  dest.SHTSD = out.SHTSD;
  dest.TTTSL = out.TTTSL;
  dest.ZDTUS = z;
  dest.TTARW = out.TTARW;
  dest.TTFNF = out.TTFNF;
  dest.TTFNT = out.TTFNT;
  dest.TTTSF = out.TTTSF;
  dest.TTTSW = out.TTTSW;
  dest.TTTUM = out.TTTUM;
  dest.XGTSL = out.XGTSL;
  dest.TTARL = TTARL;
  dest.films = out.films;
  dest.TTTSB = out.TTTSB;
  dest.TTTSD = out.TTTSD;
}

// Whether element s holds the bubble or the dew point of the tube side
// between its start and end enthalpies (the dew point when it holds both, as
// the step balance weights it); hBoundary its enthalpy.
bool boundaryInside(const MarchWorkingSet& ws, const GroupPosition& gp, int s,
                    const ElementCarry& carry, float& hBoundary, bool& dew) {
  const float h1 = ws.SHTSS(s - gp.IINC, gp.KTUGM, gp.KTURW);
  const float h2 = ws.SHTSS(s, gp.KTUGM, gp.KTURW);
  if (!(std::fabs(h2 - h1) > 1e-5f)) return false;
  const auto inside = [&](float h) { return (h > h1 && h < h2) || (h < h1 && h > h2); };
  dew = inside(carry.SHTSD);
  if (dew) {
    hBoundary = carry.SHTSD;
    return true;
  }
  if (!inside(carry.SHTSB)) return false;
  hBoundary = carry.SHTSB;
  return true;
}

// The two sides of a phase boundary inside an element: the states just
// before and just after it along the element, a thousandth of the latent
// heat away (no further than half-way to either end).
struct BoundarySides {
  bool inside = false;
  float heatShare = 0.0f;  // share of the element's heat load before the boundary
  float before = 0.0f;     // the enthalpies of the two sides
  float after = 0.0f;
};

BoundarySides boundarySides(const MarchWorkingSet& ws, const GroupPosition& gp, int s,
                            const ElementCarry& start) {
  BoundarySides b;
  float hB = 0.0f;
  bool dew = false;
  if (!boundaryInside(ws, gp, s, start, hB, dew)) return b;
  const float h1 = ws.SHTSS(s - gp.IINC, gp.KTUGM, gp.KTURW);
  const float h2 = ws.SHTSS(s, gp.KTUGM, gp.KTURW);
  const float room = 0.5f * std::min(std::fabs(hB - h1), std::fabs(h2 - hB));
  const float d = std::min(1e-3f * std::fabs(start.SHTSD - start.SHTSB), room);
  if (!(d > 0.0f)) return b;
  const float toEnd = h2 > h1 ? 1.0f : -1.0f;
  b.inside = true;
  b.heatShare = (hB - h1) / (h2 - h1);
  b.before = hB - toEnd * d;
  b.after = hB + toEnd * d;
  return b;
}

// The unit sums of an element of a two-phase tube side: the mean over the
// element's length of its coefficients, as the step balance takes the mean
// of its start and end coefficients for the element's heat load. An element
// that holds a phase boundary is two parts, each the mean of its own two
// ends (the boundary taken on that part's side), over the share of the
// length that its heat load needs.
void addTwoPhaseElement(const SweepControl& sc, const GroupPosition& gp, const BoundarySides& b,
                        const ElementCarry& start, const ElementCarry& before,
                        const ElementCarry& after, const ElementCarry& end, int& IERFTL) {
  ElementFilms m;
  if (b.inside) {
    PhaseBoundaryElement e;
    e.a = lengthWeightedFilms(start.films, before.films, 0.5f);
    e.b = lengthWeightedFilms(after.films, end.films, 0.5f);
    e.TTTSA = start.TTTSL;
    e.TTTSB = end.TTTSL;
    e.TTARA = start.TTARL;
    e.TTARB = end.TTARL;
    e.heatShareA = b.heatShare;
    e.boundaryTemperature = 0.5f * (before.TTTSL + after.TTTSL);
    m = lengthWeightedFilms(e.a, e.b, lengthShareBeforeBoundary(e));
  } else {
    m = lengthWeightedFilms(start.films, end.films, 0.5f);
  }
  QHTSUM(m.ESARS, m.HRTFS, m.HRXFS, m.HTARB, m.HTTSB, m.HUARB, gp.KTURW,
         static_cast<float>(gp.tubes), sc.JITMX, IERFTL);
}

// Steps of the loop, element by element: the element-end coefficients (the
// start values in the first iteration, else QACALC at the end state of the
// previous iteration); the X-side flow through the step; the step-table
// entries of the final sweep; the element; the pressure test; the start
// values of the next element.
void elementLoop(bool backward, const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
                 const GroupPosition& gp, ElementCarry& carry, int& IERFTL) {
  assert((gp.IINC == 1 || gp.IINC == -1) && "the element loop steps by one boundary");
  if (gp.IINC != 1 && gp.IINC != -1) return;
  XsideField& f = ws.field;
  ElementCarry& end = ws.elementEnd;
  ws.tubeTemperatures.forget();
  const int s0 = gp.IINC > 0 ? 0 : 1;
  const int g = gp.KTUGM;
  const int r = gp.KTURW;
  const int u = gp.NTUGAR;
  const bool finalResults = sc.JITMX == 1 && mc.JCNVG != 2;
  messagePosition.tube = gp.position;
  messagePosition.pass = gp.KTSPS;
  messagePosition.row = gp.KTURW;

  // Mean X-side state at boundary s: over steps s and s + 1 (or the step n
  // alone) of the upstream group's row, and of the own row unless `upstreamOnly`.
  const auto boundaryState = [&](int s, int n, bool lastElement, bool upstreamOnly, float& GHARL,
                                 float& TTARL) {
    float gh = 0.0f, tt = 0.0f;
    int count = 0;
    const auto add = [&](int step, int group, int level) {
      gh += f.GHARS(step, group, level);
      tt += f.TTARS(step, group, level);
      ++count;
    };
    if (lastElement) {
      add(n, u, r - 1);
      if (!upstreamOnly) add(n, g, r);
    } else {
      add(s, u, r - 1);
      add(s + 1, u, r - 1);
      if (!upstreamOnly) {
        add(s, g, r);
        add(s + 1, g, r);
      }
    }
    GHARL = gh / static_cast<float>(count);
    TTARL = tt / static_cast<float>(count);
  };

  BoundarySides sides;
  ElementCarry before, after;
  for (int s = gp.IMN; gp.IINC > 0 ? s <= gp.IMX : s >= gp.IMX; s += gp.IINC) {
    const int n = s + s0;
    const bool last = s == gp.IMX;
    const float L = pressureChangeLength(carry.ZDTUS, s, gp.IMN, gp.IMX);

    sides.inside = false;
    if (sc.IIT == 1) {
      end.GFARS = carry.GFARS;
      end.GXARS = carry.GXARS;
      end.HUARB = carry.HUARB;
      end.PGTSL = carry.PGTSL;
      ws.SHTSS(s, g, r) = ws.SHTSS(s - gp.IINC, g, r);
    } else {
      float GHARL = 0.0f, TTARL = 0.0f;
      boundaryState(s, n, last, false, GHARL, TTARL);
      const float p = backward ? carry.PSTSL - L * carry.PGTSL : carry.PSTSL + L * carry.PGTSL;
      // A two-phase tube side: an element that holds a phase boundary
      // evaluates the boundary's two sides for its step coefficient, and on
      // the final sweep every element enters the unit sums here (any other
      // with its end state, by QACALC).
      const bool twoPhase = mc.JPHTS == kTwoPhaseTubeSide && qcntrl.JOPTNQ != kDesignOption;
      const bool twoPhaseSums = sc.JITMX == 1 && twoPhase;
      const float cell = cellShare(mc, n, gp.inletGroup);
      sides = BoundarySides{};
      if (twoPhase) sides = boundarySides(ws, gp, s, carry);
      if (sides.inside) {
        // The two sides of the boundary, at the X-side state and pressure
        // interpolated by the heat share; the coefficient iteration's
        // starting values of the element are left as they were.
        const ElementState kept = elementState;
        const float f = sides.heatShare;
        const float tB = carry.TTARL + f * (TTARL - carry.TTARL);
        const float pB = carry.PSTSL + f * (p - carry.PSTSL);
        elementAt(mc, ws, sc, gp, s, GHARL, tB, cell, pB, sides.before, 2, carry.ZDTUS, before,
                  IERFTL);
        if (IERFTL != 2) return;
        elementAt(mc, ws, sc, gp, s, GHARL, tB, cell, pB, sides.after, 2, carry.ZDTUS, after,
                  IERFTL);
        if (IERFTL != 2) return;
        elementState = kept;
      }
      elementAt(mc, ws, sc, gp, s, GHARL, TTARL, cell, p, ws.SHTSS(s, g, r), twoPhaseSums ? 3 : 1,
                carry.ZDTUS, end, IERFTL);
      if (IERFTL != 2) return;
      if (twoPhaseSums) addTwoPhaseElement(sc, gp, sides, carry, before, after, end, IERFTL);
      if (IERFTL != 2) return;
    }

    float GFARSP = 0.0f, share = 0.0f;
    MFITGA(s, s0, mc.JIDAR, gp.inletGroup, r, GFARSP, share);
    const float GXALSP = 0.5f * (end.GXARS + carry.GXARS);

    if (finalResults) {
      ws.DTWRDT(s, kColXsideFlow) = GFARSP;
      ws.DTWRDT(s, kColCondensed) = GXALSP * carry.ARTUSP;
      if (s >= 0 && s <= 20) {
        wpdtsx.PGTSFW(s) = 0.5f * (carry.PGTSF + end.PGTSF);
        wpdtsx.PGTSAW(s) = 0.5f * (carry.PGTSA + end.PGTSA);
        wpdtsx.PGTSGW(s) = 0.5f * (carry.PGTSG + end.PGTSG);
      }
    }

    // The element's temperatures: those of its start in the first
    // iteration, of its end later.
    const ElementCarry& temps = sc.IIT == 1 ? carry : end;
    ElementStep e;
    e.ARTUSP = carry.ARTUSP;
    e.GFARSP = GFARSP;
    e.GXALSP = GXALSP;
    e.HUARB1 = carry.HUARB;
    e.HUARB2 = end.HUARB;
    e.PGTSL1 = carry.PGTSL;
    e.PGTSL2 = end.PGTSL;
    e.SHTSBS = carry.SHTSB;
    e.SHTSDS = carry.SHTSD;
    e.boundarySides = sides.inside;
    e.HUARBA = before.HUARB;
    e.HUARBB = after.HUARB;
    e.ZDTUS = carry.ZDTUS;
    e.TTARW = temps.TTARW;
    e.TTFNF = temps.TTFNF;
    e.TTFNT = temps.TTFNT;
    e.TTTSF = temps.TTTSF;
    e.TTTSW = temps.TTTSW;
    e.TTTUM = temps.TTTUM;
    elementStep(backward, mc, ws, sc, gp, s, e, carry, IERFTL);
    if (IERFTL != 2) return;

    if (carry.PSTSL < 1.0f) {
      if (!backward) {
        raiseStatusMessage(kLowPressure, IERFTL);
        return;
      }
      carry.PSTSL = 1.0f;
    }
    if (last) break;

    if (sc.IIT == 1) {
      float GHARL = 0.0f, TTARL = 0.0f;
      boundaryState(s, n, false, backward, GHARL, TTARL);
      elementAt(mc, ws, sc, gp, s, GHARL, TTARL, cellShare(mc, n, gp.inletGroup), carry.PSTSL,
                ws.SHTSS(s, g, r), 2, carry.ZDTUS, carry, IERFTL);
      if (IERFTL != 2) return;
    } else {
      carry.GFARS = end.GFARS;
      carry.GXARS = end.GXARS;
      carry.HUARB = end.HUARB;
      carry.PGTSL = end.PGTSL;
      carry.PGTSA = end.PGTSA;
      carry.PGTSF = end.PGTSF;
      carry.PGTSG = end.PGTSG;
      carry.SHARD = end.SHARD;
      carry.SHARL = end.SHARL;
      carry.SHTSB = end.SHTSB;
      carry.SHTSD = end.SHTSD;
      carry.TTTSL = end.TTTSL;
      carry.TTARL = end.TTARL;
      carry.films = end.films;
    }
  }
}

}  // namespace

float pressureChangeLength(float ZDTUS, int s, int IMN, int IMX) {
  const float half = 0.5f * (qgtube.ZDTUTQ - qgtube.ZDTUEQ);
  float L = ZDTUS;
  if (s == IMN) L += half;
  if (s == IMX) L += half;
  return L;
}

void MFITSF(const StepInputs& in, float& SHTS2, float& TTAR2, StepTable& DTWRDT, int& IERFTL) {
  TubeTemperatures known;
  stepBalance(false, in, SHTS2, TTAR2, DTWRDT, known, IERFTL);
}

void MBITSB(const StepInputs& in, float& SHTS2, float& TTAR2, StepTable& DTWRDT, int& IERFTL) {
  TubeTemperatures known;
  stepBalance(true, in, SHTS2, TTAR2, DTWRDT, known, IERFTL);
}

void MFITEG(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, int s, const ElementStep& e, ElementCarry& carry,
            int& IERFTL) {
  elementStep(false, mc, ws, sc, gp, s, e, carry, IERFTL);
}

void MBITEG(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, int s, const ElementStep& e, ElementCarry& carry,
            int& IERFTL) {
  elementStep(true, mc, ws, sc, gp, s, e, carry, IERFTL);
}

void MFITDE(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, ElementCarry& carry, int& IERFTL) {
  elementLoop(false, mc, ws, sc, gp, carry, IERFTL);
}

void MBITDE(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, ElementCarry& carry, int& IERFTL) {
  elementLoop(true, mc, ws, sc, gp, carry, IERFTL);
}

// Share factor F of the step's middle in the inlet grid (mixed with the
// neighbouring cell near a cell edge); the flow per tube and step of the
// bundle, raised for the rows with one tube fewer of bundle types 4 and 5.
void MFITGA(int s, int s0, int JIDAR, int inletGroup, int KTURW, float& GFARSP, float& share) {
  share = JIDAR == 2 ? 1.0f : inletFluxFactor(s + s0, 0.0f, inletGroup);
  const int NTURM = qgbund.NTURMQ;
  const float cells = static_cast<float>(NTURM) * static_cast<float>(qgtube.NTUSPQ);
  GFARSP = cells > 0.0f ? upunit.GFARBU * share / cells : 0.0f;
  const int JTPBN = qgbund.JTPBNQ;
  const bool shortRow = (JTPBN == 4 && KTURW % 2 == 0) || (JTPBN == 5 && KTURW % 2 == 1);
  if (shortRow) {
    GFARSP = NTURM > 1 ? GFARSP * static_cast<float>(NTURM) / static_cast<float>(NTURM - 1) : 0.0f;
  }
}

ElementMarchCallees::ElementMarchCallees()
    : QACALC(&keld::engine::QACALC), PXTUBE(&keld::engine::PXTUBE) {}

ElementMarchCallees& elementMarchCallees() {
  static ElementMarchCallees table;
  return table;
}

void resetElementMarchCallees() { elementMarchCallees() = ElementMarchCallees{}; }

}  // namespace keld::engine
