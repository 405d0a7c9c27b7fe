#include "engine/thermal/outer_iterations.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/heat_load.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/sonic_limit.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tube_side_enthalpy.h"

namespace keld::engine {

namespace {

constexpr int kTemperature = 3;  // unit kind of a temperature
constexpr float kLowestTubeTemperature = 133.15f;
constexpr int kNoStepPossible = 4031;  // the secant cannot form a step
constexpr int kNoHeatLoad = 5508;      // equal specified inlet and outlet enthalpies
constexpr int kPropertyFailure = 6013;
constexpr int kTargetBeyondSonicFlow = 3542;  // option 4: no flow below sonic speed meets it

// The inner scheme of every outer iteration.
void runScheme(int& status) {
  CalcSeams& s = calcSeams();
  if (qgunit.JFOTSQ < 2) {
    s.MCITAA(status);
  } else {
    s.MFITAA(status);
  }
}

// A count that divides: the input checks keep these at 1 or more; a case that
// slips through is treated as one.
float count(int n) { return static_cast<float>(std::max(n, 1)); }

float bundles() { return count(qgunit.NBYUNQ) * count(qgunit.NBNBYQ); }

float totalTubeFlow() { return bundles() * utsinl.GFTSIU; }

bool monitorOn() { return qmontr.JMNTRQ(3) != 2; }

// The bundle and fan flows of /UPUNIT/ from GFARUU; options 2 and 7 give no
// fan flow without fans, options 4 and 6 the flow of a bay.
void setDependentFlows(int option) {
  UPUNIT& u = upunit;
  u.GFARBU = u.GFARUU / bundles();
  const int fans = qgunit.NFABYQ;
  if (option == 2 || option == 7) {
    u.GFARFU = fans <= 0 ? 0.0f : u.GFARUU / (count(qgunit.NBYUNQ) * static_cast<float>(fans));
  } else {
    u.GFARFU = fans <= 0 ? u.GFARUU / count(qgunit.NBYUNQ)
                         : u.GFARUU / (count(qgunit.NBYUNQ) * static_cast<float>(fans));
  }
}

float inletAirDensity(float t, int& status) {
  float rho = 0.0f, rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, k = 0.0f, kL = 0.0f;
  AIRPRP(uarinl.GHARIU, uarinl.PSARIU, t, rho, rhoL, cp, cpL, mu, muL, k, kL, qcntrl.JPHARQ,
         status);
  return rho;
}

// The X-side flow of the unit at face velocity v.
float flowAtFaceVelocity(float rho, float v) {
  return rho * v * qgbund.ACBNFQ *
         (static_cast<float>(qgbund.NTURMQ) * static_cast<float>(qgtube.NTUSPQ) * bundles());
}

// The checks of the given targets and flows shared by the drivers, in order; false when one
// of them stopped the case.
bool targetInputsHold(int option, float FT, int& status) {
  const UARINL& a = uarinl;
  const bool distribution = qairdv.JIDARQ == 1;
  const int unitSet = qcntrl.JUNIT(4);
  const bool loadOptions = option == 5 || option == 8;
  const bool tubeFlowOptions = option == 3 || option == 5 || option == 8;
  if (!distribution) {
    if (!loadOptions && a.TTARIU < 173.0f) raiseStatusMessage(3527, status);
    if (loadOptions && qtheat.QDTSIQ < 1e-5f) raiseStatusMessage(3534, status);
  } else if (!tubeFlowOptions) {
    raiseStatusMessage(3533, status);
  } else if (FT < 0.001f) {
    raiseStatusMessage(3526, status);
  }
  if (status != 2) return false;
  if (!tubeFlowOptions && FT < 1e-5f) raiseStatusMessage(3532, status);
  if (tubeFlowOptions && upunit.GFARUU < 1e-5f) raiseStatusMessage(3528, status);
  if (status != 2) return false;
  if (utsinl.TTTSIU < kLowestTubeTemperature) {
    raiseStatusMessage(3529, status, {{kLowestTubeTemperature, kTemperature}}, {}, unitSet);
  }
  if (utsout.TTTSOU < kLowestTubeTemperature) {
    raiseStatusMessage(3530, status, {{kLowestTubeTemperature, kTemperature}}, {}, unitSet);
  }
  if (status != 2) return false;
  if (!distribution) {
    const float hi = utsinl.SHTSIU;
    const float ho = utsout.SHTSOU;
    const bool heated = hi <= ho && a.TTARIU <= utsout.TTTSOU;
    const bool cooled = ho <= hi && utsout.TTTSOU <= a.TTARIU;
    if (heated || cooled) {
      raiseStatusMessage(3531, status,
                         {{a.TTARIU, kTemperature},
                          {utsinl.TTTSIU, kTemperature},
                          {utsout.TTTSOU, kTemperature}},
                         {}, unitSet);
    }
  }
  return status == 2;
}

// The tolerance test of options 3 to 5 divides by the specified duty in
// enthalpy; a case without one (possible with an X-side distribution, which
// the compatibility check leaves out) cannot be iterated.
bool dutyGiven(float target, int& status) {
  if (utsinl.SHTSIU != target) return true;
  raiseStatusMessage(kNoHeatLoad, status);
  return false;
}

// The relative distance of the outlet enthalpy f from the target.
float enthalpyError(double f, double target) {
  return static_cast<float>(std::fabs((f - target) / (utsinl.SHTSIU - target)));
}

// The tube-side enthalpy at the outlet pressure and temperature t: the outlet
// state that a vanishing flow of one stream approaches.
bool outletEnthalpyAt(float t, float& h, int& status) {
  float tt = t;
  float x = 0.0f;
  float w = 0.0f;
  int flag = 0;
  const int mode = utsinl.TTTSIU < uarinl.TTARIU ? 1 : -1;
  streamTableServices().PPTVAL(1, 0, mode, utsout.PSTSOU, tt, h, x, w, flag);
  if (flag == 0 && std::isfinite(h)) return true;
  raiseStatusMessage(kPropertyFailure, status, {}, {1});
  return false;
}

// A state of the outer iteration: FINAL switches the iterations to the
// end-enthalpy test (JCNVGQ = 2) and is restored for the final run.
struct FinalPass {
  bool final = false;
  FinalPass() {
    final = qcntrl.JCNVGQ == 1;
    if (final) qcntrl.JCNVGQ = 2;
  }
  // After convergence: the last run with full convergence when asked for.
  void run(int& status) const {
    if (!final) return;
    qcntrl.JFINLQ = 1;
    qcntrl.JCNVGQ = 1;
    runScheme(status);
  }
};

// The secant step stored into the iterated quantity; false (with warning
// 4031) when no step can be formed. A flow must stay positive: a step to zero
// or below halves the way to the lower point instead.
bool secantStep(BracketingSecant& b, int n, bool positive, double& xNew, int& status) {
  if (!b.next(xNew)) {
    raiseStatusMessage(kNoStepPossible, status, {}, {n});
    return false;
  }
  if (positive && xNew <= 0.0) xNew = 0.5 * (b.x + std::max(b.xL, 0.0));
  return true;
}

// The enthalpy-target iteration of options 3 and 4 on `value`.
//
// Option 4 and a target no flow reaches: the outlet enthalpy rises ever more
// slowly with the X-side flow (the duty is a concave function of it), so
// while the target is not bracketed the secant through the last two runs
// undershoots the flow the target needs. When such a trial flow already makes
// the air sonic between the tubes, every flow that could meet the target does
// too: the case ends with 3542 (the target cannot be met below sonic speed)
// in place of the row's Mach-number message 3524. The temperature of the
// specified outlet, `targetTemperature`, is its value.
void iterateOnOutletEnthalpy(int option, float& value, float fL, float target,
                             float targetTemperature, float tolerance, int limitMessage,
                             const FinalPass& pass, int& status) {
  BracketingSecant b;
  b.xL = 0.0;
  b.fL = fL;
  b.x = value;
  b.f = fL;
  b.target = target;
  const char* lo = option == 3 ? "GFTS01" : "GFAR01";
  const char* mid = option == 3 ? "GFTS02" : "GFAR02";
  const char* hi = option == 3 ? "GFTS04" : "GFAR04";
  int n = 0;
  double largestRun = 0.0;
  while (n <= qcntrl.IITOLQ && enthalpyError(b.f, target) > tolerance) {
    ++n;
    const bool beyondEveryRun = option == 4 && n >= 2 && !b.bracketed && value > largestRun;
    {
      std::optional<SonicLimitWatch> watch;
      if (beyondEveryRun) watch.emplace();
      runScheme(status);
      if (watch && watch->reached()) {
        // The blocks hold the outlet of the last run that completed.
        raiseStatusMessage(kTargetBeyondSonicFlow, status,
                           {{targetTemperature, kTemperature}, {utsout.TTTSOU, kTemperature}}, {},
                           qcntrl.JUNIT(3));
        return;
      }
    }
    if (status != 2) return;
    largestRun = std::max(largestRun, static_cast<double>(value));
    b.f = utsout.SHTSOU;
    double xNew = 0.0;
    if (!secantStep(b, n, true, xNew, status)) return;
    b.x = xNew;
    value = static_cast<float>(xNew);
    if (option == 3) setHeaderFlows();
    if (option == 4) setDependentFlows(4);
    if (monitorOn()) {
      writeTraceBlock("", {{lo, static_cast<float>(b.xL)}, {mid, value}, {hi, static_cast<float>(b.xU)}});
    }
  }
  if (n > qcntrl.IITOLQ) {
    raiseStatusMessage(limitMessage, status, {}, {n});
    return;
  }
  // The zero-flow state met the target before any run: one run at the
  // estimate all the same, so that the results are those of this case.
  if (n == 0 && !pass.final) runScheme(status);
  pass.run(status);
}

float tubeSideTolerance() {
  const int rows = qgbund.NTURWQ;
  if (rows > 20) return 0.0001f;
  if (rows > 10) return 0.0005f;
  return 0.001f;
}

}  // namespace

bool BracketingSecant::next(double& xNew) {
  auto interpolateLower = [&](double& out) {
    const double d = f - fL;
    if (d == 0.0) return false;
    out = xL + (x - xL) * (target - fL) / d;
    return std::isfinite(out) && std::fabs(out) < FLT_MAX;
  };
  auto interpolateUpper = [&](double& out) {
    const double d = fU - f;
    if (d == 0.0) return false;
    out = xU - (xU - x) * (fU - target) / d;
    return std::isfinite(out) && std::fabs(out) < FLT_MAX;
  };
  if (!bracketed) {
    if (!interpolateLower(xNew)) return false;
    if (xNew < x) {
      xU = x;
      fU = f;
      bracketed = true;
    } else {
      xL = x;
      fL = f;
    }
    return true;
  }
  bool formed = false;
  if (std::fabs(target - fL) <= std::fabs(f - fL)) {
    formed = interpolateLower(xNew);
    if (formed) {
      xU = x;
      fU = f;
    }
  } else {
    formed = interpolateUpper(xNew);
    if (formed) {
      xL = x;
      fL = f;
    }
  }
  if (formed) return true;
  // Two points with the same result inside the bracket: halve the bracket,
  // keeping x on the side of its result.
  if ((f - target) * (fU - target) > 0.0) {
    xU = x;
    fU = f;
  } else {
    xL = x;
    fL = f;
  }
  xNew = 0.5 * (xL + xU);
  return true;
}

float magftsFactor(float R) {
  return R <= 0.85f ? 1.0f - R * (0.183f * R + 0.428f) : 1.0f - R * (0.62f * R + 0.0532f);
}

void MAGFTS(float DDBNLQ, float DDBNWQ, int NBNBYQ, int NBYUNQ, float PSTSIU, float PSTSOU,
            float TTARIU, float TTTSIU, float TTTSOU, float XGTSIU, float XGTSOU, float& FT,
            const FArray<int, 24>& JMNTRQ, int JPHTSQ, int MONTRQ, int& status) {
  if (TTTSIU == TTARIU) {
    // No temperature difference to drive a flow estimate.
    raiseStatusMessage(3531, status,
                       {{TTARIU, kTemperature}, {TTTSIU, kTemperature}, {TTTSOU, kTemperature}},
                       {}, qcntrl.JUNIT(4));
    return;
  }
  const float R = (TTTSIU - TTTSOU) / (TTTSIU - TTARIU);
  const float F = magftsFactor(R);
  const float A = count(NBNBYQ) * count(NBYUNQ) * DDBNLQ * DDBNWQ;
  const float Q = (TTTSIU - TTARIU) * A * 1900.0f * F;
  float hi = 0.0f;
  float ho = 0.0f;
  MAZTHX(PSTSIU, TTTSIU, XGTSIU, hi, JMNTRQ, JPHTSQ, MONTRQ, status);
  if (status != 2) return;
  MAZTHX(PSTSOU, TTTSOU, XGTSOU, ho, JMNTRQ, JPHTSQ, MONTRQ, status);
  if (status != 2) return;
  if (hi == ho) {
    raiseStatusMessage(kNoHeatLoad, status);
    return;
  }
  FT = static_cast<float>(std::fabs(static_cast<double>(Q) / (static_cast<double>(hi) - ho)));
}

void MAOPT2(int& status) {
  if (!targetInputsHold(2, totalTubeFlow(), status)) return;
  const FinalPass pass;
  UPUNIT& u = upunit;
  const float rhoI = inletAirDensity(uarinl.TTARIU, status);
  const float rhoH = inletAirDensity(utsinl.TTTSIU, status);
  if (status != 2) return;
  if (u.GFARUU < 0.001f) u.GFARUU = flowAtFaceVelocity(rhoI, 0.1f);
  setDependentFlows(2);
  const float draught = (rhoH - rhoI) * 9.81f *
                        (static_cast<float>(qgbund.NTURWQ + 1) * qgtube.XDTUPQ + qfanhw.DHBNEQ);
  if (monitorOn()) {
    writeTraceBlock("S/R MAOPT2 MONITOR OUTPUT", {{"GFARUU", u.GFARUU}, {"GFARU", u.GFARUU}});
  }
  BracketingSecant b;
  b.xL = 0.0;
  b.fL = draught;
  b.f = draught;
  b.x = u.GFARUU;
  b.target = 0.0;
  const FArray<float, 13>& p = wpdarx.PDARXW;
  int n = 0;
  while (!(n >= 1 && (n > qcntrl.IITOLQ || std::fabs(b.f / p(13)) <= 0.01))) {
    ++n;
    runScheme(status);
    if (status != 2) return;
    double sum = 0.0;
    for (int k = 1; k <= 13; ++k)
      if (k != 5) sum += p(k);
    b.f = static_cast<float>(sum);
    if (std::fabs(p(13)) <= 1e-5f) {
      raiseStatusMessage(3510, status);
      return;
    }
    double xNew = 0.0;
    if (!secantStep(b, n, true, xNew, status)) return;
    b.x = xNew;
    u.GFARUU = static_cast<float>(xNew);
    setDependentFlows(2);
    if (monitorOn()) {
      writeTraceBlock("",
                      {{"GFAR01", static_cast<float>(b.xL)},
                       {"GFAR02", u.GFARUU},
                       {"GFAR04", static_cast<float>(b.xU)},
                       {"PDAR02", static_cast<float>(b.f)}},
                      {{"IITOP2", n}});
    }
  }
  if (n > qcntrl.IITOLQ) {
    raiseStatusMessage(3506, status, {}, {n});
    return;
  }
  pass.run(status);
}

void MAOPT3(int& status) {
  float FT = totalTubeFlow();
  if (!targetInputsHold(3, FT, status)) return;
  const FinalPass pass;
  const float target = utsout.SHTSOU;
  if (!dutyGiven(target, status)) return;
  if (FT < 0.001f) {
    MAGFTS(qgbund.DDBNLQ, qgbund.DDBNWQ, qgunit.NBNBYQ, qgunit.NBYUNQ, utsinl.PSTSIU,
           utsout.PSTSOU, uarinl.TTARIU, utsinl.TTTSIU, utsout.TTTSOU, utsinl.XGTSIU,
           utsout.XGTSOU, FT, qmontr.JMNTRQ, qcntrl.JPHTSQ, qdvice.MONTRQ, status);
    if (status != 2) return;
  }
  utsinl.GFTSIU = FT / bundles();
  setHeaderFlows();
  if (monitorOn()) {
    writeTraceBlock("S/R MAOPT3 MONITOR OUTPUT",
                    {{"GFTSIU", utsinl.GFTSIU}, {"GFTSI", utsinl.GFTSIU}, {"GFTST", FT}});
  }
  float fL = 0.0f;
  if (!outletEnthalpyAt(uarinl.TTARIU, fL, status)) return;
  iterateOnOutletEnthalpy(3, utsinl.GFTSIU, fL, target, utsout.TTTSOU, tubeSideTolerance(), 3504,
                          pass, status);
}

void MAOPT4(int& status) {
  if (!targetInputsHold(4, totalTubeFlow(), status)) return;
  const FinalPass pass;
  const float target = utsout.SHTSOU;
  const float targetTemperature = utsout.TTTSOU;
  if (!dutyGiven(target, status)) return;
  UPUNIT& u = upunit;
  if (u.GFARUU < 0.001f) {
    const float rhoI = inletAirDensity(uarinl.TTARIU, status);
    if (status != 2) return;
    u.GFARUU = flowAtFaceVelocity(rhoI, 3.0f);
  }
  setDependentFlows(4);
  if (monitorOn()) {
    writeTraceBlock("S/R MAOPT4 MONITOR OUTPUT",
                    {{"GFARUU", u.GFARUU}, {"GFARBU", u.GFARBU}, {"GFARU", u.GFARUU}});
  }
  float fL = 0.0f;
  if (!outletEnthalpyAt(utsinl.TTTSIU, fL, status)) return;
  iterateOnOutletEnthalpy(4, u.GFARUU, fL, target, targetTemperature, tubeSideTolerance(), 3505,
                          pass, status);
}

void MAOPT5(int& status) {
  const float FT = totalTubeFlow();
  if (!targetInputsHold(5, FT, status)) return;
  const FinalPass pass;
  const float target = utsout.SHTSOU;
  if (!dutyGiven(target, status)) return;
  const float p0 = utsout.PSTSOU;
  const float t0 = utsout.TTTSOU;
  const float x0 = utsout.XGTSOU;
  auto restoreOutlet = [&] {
    utsout.PSTSOU = p0;
    utsout.TTTSOU = t0;
    utsout.XGTSOU = x0;
  };
  QTFOUL& f = qtfoul;
  f.HRTFKQ = f.HRTFIQ;
  f.HRTFIQ = 0.0f;
  runScheme(status);
  if (status != 2) return;
  // The clean load short of the required one (compared without dividing by
  // the load, which a case with an X-side distribution may leave at 0).
  const float clean = (utsinl.SHTSIU - utsout.SHTSOU) * FT;
  if (std::fabs(clean) < std::fabs(qtheat.QDTSIQ)) {
    raiseStatusMessage(3522, status);
    return;
  }
  float fL = 0.0f;
  if (!outletEnthalpyAt(uarinl.TTARIU, fL, status)) return;
  BracketingSecant b;
  b.xL = 0.0;
  b.fL = fL;
  b.x = 0.0001;
  b.f = fL;
  b.target = target;
  // The first trial runs with the resistance that the secant pairs it with.
  f.HRTFIQ = 0.0001f;
  if (monitorOn()) writeTraceBlock("S/R MAOPT5 MONITOR OUTPUT", {{"HRTFIQ", f.HRTFIQ}});
  int n = 0;
  while (n == 0 || (n <= qcntrl.IITOLQ && enthalpyError(b.f, target) > 0.001f)) {
    ++n;
    restoreOutlet();
    runScheme(status);
    if (status != 2) return;
    b.f = utsout.SHTSOU;
    double xNew = 0.0;
    if (!secantStep(b, n, false, xNew, status)) return;
    b.x = xNew;
    f.HRTFIQ = static_cast<float>(xNew);
    if (monitorOn()) {
      writeTraceBlock("", {{"GFTS01", static_cast<float>(b.xL)},
                           {"GFTS02", f.HRTFIQ},
                           {"GFTS04", static_cast<float>(b.xU)}});
    }
  }
  if (n > qcntrl.IITOLQ) {
    raiseStatusMessage(3521, status, {}, {n});
    return;
  }
  restoreOutlet();
  pass.run(status);
}

void MAOPT6(int& status) {
  if (!targetInputsHold(6, totalTubeFlow(), status)) return;
  QPBUND& q = qpbund;
  if (q.VUXSRQ < 0.001f) q.VUXSRQ = 3.0f;
  const float rhoI = inletAirDensity(uarinl.TTARIU, status);
  if (status != 2) return;
  UPUNIT& u = upunit;
  u.GFARUU = flowAtFaceVelocity(rhoI, q.VUXSRQ);
  setDependentFlows(6);
  if (monitorOn()) {
    writeTraceBlock("S/R MAOPT6 MONITOR OUTPUT", {{"GDARI", rhoI},
                                                  {"GFARFU", u.GFARFU},
                                                  {"GFARUU", u.GFARUU},
                                                  {"GFARU", u.GFARUU},
                                                  {"VUXSRQ", q.VUXSRQ}});
  }
  runScheme(status);
}

void MAOPT7(int& status) {
  if (!targetInputsHold(7, totalTubeFlow(), status)) return;
  const FinalPass pass;
  UPUNIT& u = upunit;
  QPBUND& q = qpbund;
  if (u.GFARUU < 0.001f) {
    const float rhoI = inletAirDensity(uarinl.TTARIU, status);
    if (status != 2) return;
    u.GFARUU = flowAtFaceVelocity(rhoI, 3.0f);
  }
  if (q.PDXSRQ < 0.001f) q.PDXSRQ = 50.0f * static_cast<float>(qgbund.NTURWQ);
  if (u.GFARUU <= 0.0f || q.PDXSRQ <= 0.0f) {
    raiseStatusMessage(3528, status);
    return;
  }
  setDependentFlows(7);
  if (monitorOn()) {
    writeTraceBlock("S/R MAOPT7 MONITOR OUTPUT",
                    {{"GFARUU", u.GFARUU}, {"GFARU", u.GFARUU}, {"PDXSRQ", q.PDXSRQ}});
  }
  BracketingSecant b;
  b.xL = -2.0;
  b.x = std::log10(static_cast<double>(u.GFARUU));
  b.target = std::log10(static_cast<double>(q.PDXSRQ));
  b.fL = -4.0;
  b.f = -4.0;
  // The relative test |1 - f/T| cannot be formed at a target of 1 Pa (T = 0):
  // the absolute difference stands in for it there.
  auto away = [&] {
    const double T = b.target;
    return T == 0.0 ? std::fabs(b.f) > 0.0001 : std::fabs(1.0 - b.f / T) > 0.0001;
  };
  int n = 0;
  while (n == 0 || (n <= qcntrl.IITOLQ && away())) {
    ++n;
    runScheme(status);
    if (status != 2) return;
    // The bundle drop is tested before its logarithm is taken.
    const float drop = wpdarx.PDARXW(9);
    if (drop <= 1e-5f) break;
    b.f = std::log10(static_cast<double>(drop));
    double xNew = 0.0;
    if (!secantStep(b, n, false, xNew, status)) return;
    if (xNew > 30.0 || xNew < -30.0) {
      raiseStatusMessage(kNoStepPossible, status, {}, {n});
      return;
    }
    b.x = xNew;
    u.GFARUU = static_cast<float>(std::pow(10.0, xNew));
    setDependentFlows(7);
    if (monitorOn()) {
      writeTraceBlock("",
                      {{"GFAR01", static_cast<float>(b.xL)},
                       {"GFAR02", static_cast<float>(b.x)},
                       {"GFAR04", static_cast<float>(b.xU)},
                       {"PDAR02", static_cast<float>(b.f)}},
                      {{"IITOP7", n}});
    }
  }
  if (n > qcntrl.IITOLQ) {
    // The option iterates the X-side flow: the X-side flowrate message.
    raiseStatusMessage(3505, status, {}, {n});
    return;
  }
  pass.run(status);
}

void MAOPT8(int& status) {
  const float FT = totalTubeFlow() * count(qgbund.NRPBNQ);
  if (!targetInputsHold(8, FT, status)) return;
  const bool final = qcntrl.JCNVGQ == 1;
  if (final) qcntrl.JCNVGQ = 2;
  WHUNIT& w = whunit;
  const float Q1 = std::fabs(qtheat.QDTSIQ);
  const float p0 = utsout.PSTSOU;
  const float t0 = utsout.TTTSOU;
  const float x0 = utsout.XGTSOU;
  const bool monitor = qmontr.JMNTRQ(15) != 2;
  w.HTFACW = 1.0f;
  float s = 0.0f;
  int m = 0;
  int n = 0;
  // The factor moves on a grid of 0.001, so that ten steps of 0.1 from 1.0
  // reach 2.0 exactly.
  auto stepTo = [&](float v) {
    w.HTFACW = static_cast<float>(std::round(static_cast<double>(v) * 1000.0) / 1000.0);
  };
  if (monitor) writeTraceBlock("S/R MAOPT8 MONITOR OUTPUT", {{"HTFACW", w.HTFACW}, {"FLOAD1", Q1}});
  for (;;) {
    utsout.PSTSOU = p0;
    utsout.TTTSOU = t0;
    utsout.XGTSOU = x0;
    runScheme(status);
    if (status != 2) return;
    const float Q2 = std::fabs((utsinl.SHTSIU - utsout.SHTSOU) * FT);
    if (monitor) {
      writeTraceBlock("", {{"HTFACW", w.HTFACW}, {"FLOAD1", Q1}, {"FLOAD2", Q2}}, {{"IITOP8", n}});
    }
    if (n >= 1000) {
      raiseStatusMessage(3521, status, {}, {n});
      break;
    }
    const bool stepOn = w.HTFACW < 2.0f && ((s >= 0.0f && Q2 < Q1) || (s <= 0.0f && Q2 > Q1));
    if (stepOn) {
      if (m == 0) {
        s = Q2 >= Q1 ? -0.1f : 0.1f;
        m = 1;
      }
      stepTo(w.HTFACW + s);
      ++n;
      continue;
    }
    if ((m == 1 || m == 2) && w.HTFACW < 2.0f) {
      stepTo(w.HTFACW - s);
      s = std::copysign(m == 1 ? 0.01f : 0.001f, s);
      ++m;
      continue;
    }
    break;
  }
  qcntrl.JFINLQ = 1;
  if (final) qcntrl.JCNVGQ = 1;
  if (w.HTFACW >= 2.0f) raiseStatusMessage(3519, status);
  w.HTFRCW = w.HTFACW < 1e-5f ? 0.0f : 1.0f / w.HTFACW;
  utsout.PSTSOU = p0;
  utsout.TTTSOU = t0;
  utsout.XGTSOU = x0;
  runScheme(status);
}

}  // namespace keld::engine
