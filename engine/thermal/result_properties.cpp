/*
 * Turns the end states of both streams into flow groups, velocities and corrected pressure drops,
 * handing results on through the shared common blocks. UAPROP drives the helpers in a fixed order:
 * properties go into wstprp first, the Reynolds and Prandtl numbers and the densities read them
 * back from there, and the velocities follow as mass flux over density. Index 1 is the inlet and 2
 * the outlet in the arrays of both streams. Where a viscosity is missing, the Reynolds numbers are
 * not written and the block keeps its earlier value. The face velocity has to exist before the
 * inclination factor, which scales two pressure drops in place.
 */
#include "engine/thermal/result_properties.h"

#include <algorithm>
#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/fouling.h"
#include "engine/control/messages.h"
#include "engine/propcalc/ppeval.h"
#include "engine/propcalc/ppflpt.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"

namespace keld::engine {

namespace {

constexpr float kQuarterPi = 0.7853975f;
// Lower limit for conductivities and flow areas used as divisors, or as a sign that a value was
// given. Viscosities are far smaller numbers and need the separate limit below.
constexpr float kGiven = 0.00001f;
constexpr float kViscosityGiven = 1.0e-20f;
constexpr float kMolarMassRatio = 0.621547f;
constexpr float kStandardPressure = 101300.0f;   // N/m2
constexpr float kStandardTemperature = 294.25f;  // K
constexpr int kVelocityKind = 10;
constexpr int kTubeStream = 1;
constexpr int kXsideStream = 2;
constexpr int kLiquidTubeSide = 1;
constexpr int kVapourTubeSide = 3;
constexpr int kHumidAir = 2;
constexpr int kZeroDivisor = 5020;

// Inclination factors by bundle angle (rows: 70, 65, ... 5 degrees) and face
// velocity (columns: 2.5, 3.0, 3.5, 4.0 m/s).
constexpr int kAngleRows = 14;
constexpr float kInclination[kAngleRows][4] = {
    {1.0f, 1.0f, 1.0f, 1.0f},         {1.007f, 1.007f, 1.005f, 1.004f},
    {1.016f, 1.013f, 1.01f, 1.01f},   {1.027f, 1.021f, 1.019f, 1.017f},
    {1.04f, 1.032f, 1.028f, 1.024f},  {1.055f, 1.043f, 1.037f, 1.031f},
    {1.073f, 1.057f, 1.047f, 1.039f}, {1.095f, 1.073f, 1.058f, 1.047f},
    {1.12f, 1.093f, 1.071f, 1.056f},  {1.143f, 1.112f, 1.084f, 1.064f},
    {1.167f, 1.131f, 1.097f, 1.073f}, {1.19f, 1.15f, 1.11f, 1.081f},
    {1.213f, 1.168f, 1.123f, 1.09f},  {1.237f, 1.187f, 1.136f, 1.098f},
};
constexpr float kFirstColumn = 2.5f;  // m/s
constexpr float kColumnStep = 0.5f;
constexpr float kLowestLookup = 2.5f;
// Kept just under 4.0 because the column search in inclinationFactor compares with a strict "less
// than": 3.9999 still falls in the last interval, 3.5 to 4.0, while 4.0 would find no column.
constexpr float kHighestLookup = 3.9999f;

// The values are matched by position to Di, Do, Dh, Dx and Ai, so a change in the member order of
// TubeEnd has to be repeated here.
TubeEnd tubeEndOf(int k) {
  const QGTUBE& g = qgtube;
  return {g.DITUIQ(k), g.DITUEQ(k), g.DITUHQ(k), qgbund.DIBNHQ(k), g.ACTUIQ(k)};
}

// The clamp keeps the fin type index within 1 to 4 and the count usable as a divisor; a count of 0
// is treated as one fin type.
int finTypes() { return std::clamp(qgtube.NFNTPQ, 1, 4); }

// The tube-side record of PPEVAL at (p, t) in the form the result pages use:
// the phase that the tube side does not have is zero.
void tubeSideRecord(float p, float t, PropertyPoint& r) {
  // Pressure and temperature are the inputs of PPEVAL and travel in slots 21 and 22 of the same
  // record that receives the results, so they are set after the clearing and before the call.
  r.fill(0.0f);
  r(21) = p;
  r(22) = t;
  int st = 0;
  PPEVAL(kTubeStream, kEvalAtState, 1, 0, 0, r, st);
  // Slots 11 to 14 end up as the vapour values and 1 to 5 as the liquid values in storeTubeSide.
  // Zeroing those of the absent phase also makes the guards in tubeSideGroups skip its Reynolds
  // and Prandtl numbers. A two-phase tube side keeps both sets.
  if (qcntrl.JPHTSQ == kLiquidTubeSide) {
    for (int i = 11; i <= 14; ++i)
      r(i) = 0.0f;
  } else if (qcntrl.JPHTSQ == kVapourTubeSide) {
    for (int i = 1; i <= 5; ++i)
      r(i) = 0.0f;
  }
}

void storeTubeSide(const PropertyPoint& r, int k) {
  WSTPRP& w = wstprp;
  w.GDTSLW(k) = r(1);
  w.CPTSLW(k) = r(2);
  w.VDTSLW(k) = r(3);
  w.CNTSLW(k) = r(4);
  w.SRTSLW(k) = r(5);
  w.SLTSGW(k) = r(8);
  w.GDTSGW(k) = r(11);
  w.CPTSGW(k) = r(12);
  w.VDTSGW(k) = r(13);
  w.CNTSGW(k) = r(14);
}

// Reynolds and Prandtl numbers of end k at mass flux g and quality x.
void tubeSideGroups(int k, float g, float x, const TubeEnd& e) {
  // Each phase is taken with its own share of the mass flux, so storeTubeSide must have filled end
  // k first. With g = 200, x = 0.25, Di = 0.02 and a liquid viscosity of 2E-4, RETSLW is 0.75 x
  // 200 x 0.02 / 2E-4 = 15000. The RETH pair uses the hydraulic diameter instead of the bore.
  WSTPRP& w = wstprp;
  if (w.VDTSLW(k) > kViscosityGiven) {
    w.RETSLW(k) = (1.0f - x) * g * e.Di / w.VDTSLW(k);
    w.RETHLW(k) = (1.0f - x) * g * e.Dh / w.VDTSLW(k);
  }
  if (w.VDTSGW(k) > kViscosityGiven) {
    w.RETSGW(k) = x * g * e.Di / w.VDTSGW(k);
    w.RETHGW(k) = x * g * e.Dh / w.VDTSGW(k);
  }
  if (w.CNTSLW(k) > kGiven) w.PNTSLW(k) = w.CPTSLW(k) * w.VDTSLW(k) / w.CNTSLW(k);
  if (w.CNTSGW(k) > kGiven) w.PNTSGW(k) = w.CPTSGW(k) * w.VDTSGW(k) / w.CNTSGW(k);
}

// Density of the tube-side flow at end k: the phase of a single-phase tube
// side, else homogeneous at quality x; 0 when the properties give none.
float mixtureDensity(int k, float x) {
  const float rhoL = wstprp.GDTSLW(k), rhoG = wstprp.GDTSGW(k);
  if (qcntrl.JPHTSQ == kLiquidTubeSide) return rhoL;
  if (qcntrl.JPHTSQ == kVapourTubeSide) return rhoG;
  // Specific volumes add by mass share. For x = 0.1 with densities 5 and 500 the sum is 0.02 +
  // 0.0018 = 0.0218, which gives about 45.9 kg/m3. Only a phase that is present needs a density,
  // so x = 0 works without a vapour density.
  float specificVolume = 0.0f;
  if (x > 0.0f) {
    if (!(rhoG > 0.0f)) return 0.0f;
    specificVolume += x / rhoG;
  }
  if (x < 1.0f) {
    if (!(rhoL > 0.0f)) return 0.0f;
    specificVolume += (1.0f - x) / rhoL;
  }
  return specificVolume > 0.0f ? 1.0f / specificVolume : 0.0f;
}

// Phase argument of TABEVL from the vapour fraction of the record: liquid at
// and below 0, vapour at and above 1, otherwise two-phase (by the quality).
int foulingPhase(float vapourFraction) {
  if (vapourFraction <= 0.0f) return 0;
  if (vapourFraction >= 1.0f) return 1;
  return 2;
}

// The tube-side velocity v scaled to the bore left by the fouling layer.
// The fouling variable of the option: the velocity, the temperature, the
// quality or the distance along the tube.
void foulVelocity(float& v, float area, float di, float t, float x, float distance,
                  float vapourFraction) {
  // Options not listed in the switch pass 0 to TABEVL. For options 3 and 4 the parameter is the
  // velocity in the clean bore, since v is rescaled only at the end.
  float parameter = 0.0f;
  switch (qtfoul.JTFSWQ) {
  case 3:
  case 4: parameter = v; break;
  case 5: parameter = t; break;
  case 6:
  case 8: parameter = x; break;
  case 7: parameter = distance; break;
  default: break;
  }
  // A layer without conductivity gives no resistance (the marching has
  // stopped such a case with its message already).
  if (qtfoul.JTFSWQ == 2 && !(qtfoul.CNTFMQ > 0.0f)) return;
  int flag = 0;
  float resistance = 0.0f;
  TABEVL(parameter, foulingPhase(vapourFraction), flag, resistance);
  // The layer thickness is read after TABEVL has run, and the resistance it returns is not used
  // here. The same volume flow then passes a smaller circle: a 0.02 m bore with a 0.001 m layer
  // leaves 0.018 m, so 2 m/s in a round tube becomes about 2.47 m/s. A layer that fills the bore
  // leaves v unchanged.
  const float bore = di - 2.0f * qtfoul.DDTFLQ;
  if (bore > 0.0f) v = area * v / (kQuarterPi * bore * bore);
}

// Velocity of `flow` through `count` nozzles of bore d at density rho; false
// when the count or the bore is zero.
bool nozzleVelocity(float flow, int count, float d, float rho, float& v) {
  if (count <= 0 || !(d > 0.0f)) return false;
  // A missing density leaves v unwritten but still returns true, because false is reserved for the
  // zero count or bore that UAPROP reports as 5020. Example: 10 kg/s through 2 nozzles of 0.1 m at
  // 800 kg/m3 gives about 0.80 m/s.
  if (rho > 0.0f) v = flow / (static_cast<float>(count) * kQuarterPi * d * d) / rho;
  return true;
}

void xsideProperties(float w, float p, float t, int k) {
  WSTPRP& s = wstprp;
  float rhoL = 0.0f, cpL = 0.0f, muL = 0.0f, kL = 0.0f;
  int st = 2;
  // The liquid outputs go to local variables and are dropped; the X-side arrays take the gas
  // values.
  AIRPRP(w, p, t, s.GDARGW(k), rhoL, s.CPARGW(k), cpL, s.VDARGW(k), muL, s.CNARGW(k), kL,
         qcntrl.JPHARQ, st);
  if (qcntrl.JPHARQ != kHumidAir) return;
  // Partial pressure of the water vapour from the humidity ratio w. At w = 0.01 and p = 101325 it
  // is 0.01 / 0.631547 x 101325, about 1604 N/m2. The first WATPRP call turns it into the dew
  // point at which the second one evaluates SLARGW, so the two calls cannot be swapped.
  float pv = w / (w + kMolarMassRatio) * p;
  float dewPoint = 0.0f;
  WATPRP(pv, dewPoint, 12);
  WATPRP(s.SLARGW(k), dewPoint, 10);
}

// Works on the outside and the X-side hydraulic diameter, with the viscosity that xsideProperties
// stored for the same k. The guards match those of the tube side.
void xsideGroups(int k, float gx, const TubeEnd& e) {
  WSTPRP& s = wstprp;
  if (s.VDARGW(k) > kViscosityGiven) {
    s.REARGW(k) = gx * e.Do / s.VDARGW(k);
    s.REXHGW(k) = gx * e.Dx / s.VDARGW(k);
  }
  if (s.CNARGW(k) > kGiven) s.PNARGW(k) = s.CPARGW(k) * s.VDARGW(k) / s.CNARGW(k);
}

// Message 5005 or 5006 when the X-side velocity v exceeds half the speed of
// sound sqrt(1.3 p / rho).
void sonicCheck(int number, float v, float p, float rho, int& status) {
  // Protects the division and the root. For p = 101300 and rho = 1.2 the speed of sound comes to
  // about 331 m/s, so the message starts above roughly 166 m/s; it carries the velocity and its
  // ratio to the speed of sound.
  if (!(rho > 0.0f) || !(p > 0.0f)) return;
  const float c = std::sqrt(p * 1.3f / rho);
  if (v > 0.5f * c) raiseStatusMessage(number, status, {{v, kVelocityKind}, {v / c}});
}

// Besides returning the density, this call stores heat capacity, viscosity and conductivity at the
// face pressure in element 1 of the X-side arrays. UAPROP therefore calls it after xsideGroups has
// formed the inlet groups; GDARGW(1) keeps the inlet density because the new one stays local.
float faceDensity(float pf) {
  float rho = 0.0f, rhoL = 0.0f, cpL = 0.0f, muL = 0.0f, kL = 0.0f;
  int st = 2;
  WSTPRP& s = wstprp;
  AIRPRP(uarinl.GHARIU, pf, uarinl.TTARIU, rho, rhoL, s.CPARGW(1), cpL, s.VDARGW(1), muL,
         s.CNARGW(1), kL, qcntrl.JPHARQ, st);
  return rho;
}

// Uses the inlet humidity at the standard pressure and temperature. All outputs are local, so the
// stored X-side properties are not disturbed.
float standardDensity() {
  float rho = 0.0f, rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, k = 0.0f, kL = 0.0f;
  int st = 2;
  AIRPRP(uarinl.GHARIU, kStandardPressure, kStandardTemperature, rho, rhoL, cp, cpL, mu, muL, k, kL,
         qcntrl.JPHARQ, st);
  return rho;
}

// Pressure at the bundle face: the inlet pressure less the drops ahead of
// the bundle on the air path of the draught.
float facePressure() {
  // PDARXW(8) enters every case and must still be the uncorrected value, so this runs before
  // inclinationCorrection scales it.
  const FArray<float, 13>& d = wpdarx.PDARXW;
  switch (qgunit.JTPFAQ) {
  case 1: return uarinl.PSARIU - (d(1) + d(3) + d(4) + d(5) + d(6) + d(8));
  case 2: return uarinl.PSARIU - (d(1) + d(8) + d(10));
  default: return uarinl.PSARIU - d(8);
  }
}

void inclinationCorrection(int& status) {
  // A factor of 1 leaves the drops unchanged, which holds for JSHFAQ below 3 and for angles of 70
  // degrees and more. The sign of ANTUIQ does not matter: -60 and 60 both give theta = 30.
  float phi = 1.0f;
  const float theta = 90.0f - std::fabs(qgunit.ANTUIQ);
  if (qgunit.JSHFAQ >= 3 && theta < 70.0f) {
    const float v = wnoise.VUFACW;
    // The warning limits are not the lookup limits. A velocity between 2 and 2.5 m/s is looked up
    // as 2.5 without a message, and exactly 4 m/s as 3.9999. The second value printed is the
    // velocity that the lookup used instead.
    if (v < 2.0f) {
      raiseStatusMessage(5007, status, {{v, kVelocityKind}, {kLowestLookup, kVelocityKind}});
    } else if (v > 4.0f) {
      raiseStatusMessage(5008, status, {{v, kVelocityKind}, {kHighestLookup, kVelocityKind}});
    }
    phi = inclinationFactor(theta, v);
  }
  // Scaled in place, so a second pass over the same drops would apply the factor twice.
  wpdarx.PDARXW(8) *= phi;
  wpdarx.PDARXW(9) *= phi;
}

// Runs before UAPROP writes anything, so the values are those it starts from. The index of
// NTUPSQ(M) is clamped to the array, because the pass count is printed here before it has been
// checked.
void inputTrace() {
  const QGTUBE& g = qgtube;
  const QMONTR& m = qmontr;
  writeTraceBlock("S/R UAPROP INPUT TRACE", {},
                  {{"JMNTRQ(8)", m.JMNTRQ(8)},
                   {"JMNTRQ(12)", m.JMNTRQ(12)},
                   {"JMNTRQ(14)", m.JMNTRQ(14)},
                   {"JMNTRQ(18)", m.JMNTRQ(18)},
                   {"MONTRQ", qdvice.MONTRQ}});
  writeTraceBlock("",
                  {{"ACBNFQ", qgbund.ACBNFQ},
                   {"ACBNSQ(1)", g.ACBNSQ(1)},
                   {"ACAFSQ(1)", qxfoul.ACAFSQ(1)},
                   {"DITUIQ(1)", g.DITUIQ(1)},
                   {"DITUEQ(1)", g.DITUEQ(1)},
                   {"DITUHQ(1)", g.DITUHQ(1)},
                   {"DIBNHQ(1)", qgbund.DIBNHQ(1)},
                   {"ACTUIQ(1)", g.ACTUIQ(1)},
                   {"DINZIQ", qgunit.DINZIQ},
                   {"DINZOQ", qgunit.DINZOQ},
                   {"ANTUIQ", qgunit.ANTUIQ},
                   {"DDTFLQ", qtfoul.DDTFLQ}},
                  {{"JFOTSQ", qgunit.JFOTSQ},
                   {"NFNTPQ", g.NFNTPQ},
                   {"NTURMQ", qgbund.NTURMQ},
                   {"NTUSPQ", g.NTUSPQ},
                   {"NTURWQ", qgbund.NTURWQ},
                   {"NRPBNQ", qgbund.NRPBNQ},
                   {"NNZINQ", qgunit.NNZINQ},
                   {"NNZOTQ", qgunit.NNZOTQ},
                   {"NTUPSQ(1)", qgunit.NTUPSQ(1)},
                   {"NTUPSQ(M)", qgunit.NTUPSQ(std::clamp(qgbund.NTSPSQ, 1, NTSPSA))},
                   {"JSHTUQ", g.JSHTUQ},
                   {"JSHFAQ", qgunit.JSHFAQ},
                   {"JTFSPQ", qtfoul.JTFSPQ},
                   {"JTFSWQ", qtfoul.JTFSWQ},
                   {"JUNOPQ", qcntrl.JUNOPQ}});
  writeTraceBlock("", {{"GFTSIU", utsinl.GFTSIU},
                       {"GFTHIU", utsinl.GFTHIU},
                       {"PSTSIU", utsinl.PSTSIU},
                       {"TTTSIU", utsinl.TTTSIU},
                       {"XGTSIU", utsinl.XGTSIU},
                       {"GFTHOU", utsout.GFTHOU},
                       {"PSTSOU", utsout.PSTSOU},
                       {"TTTSOU", utsout.TTTSOU},
                       {"XGTSOU", utsout.XGTSOU},
                       {"GFARBU", upunit.GFARBU},
                       {"GHARIU", uarinl.GHARIU},
                       {"PSARIU", uarinl.PSARIU},
                       {"TTARIU", uarinl.TTARIU},
                       {"GHAROU", uarout.GHAROU},
                       {"PSAROU", uarout.PSAROU},
                       {"TTAROU", uarout.TTAROU}});
}

void monitorOutput(int status) {
  const QMONTR& m = qmontr;
  // A switch counts as on only at the value 1. With none of the four on, nothing is written, not
  // even the title; otherwise the status line closes the output after the selected blocks.
  const bool any = m.JMNTRQ(8) == 1 || m.JMNTRQ(12) == 1 || m.JMNTRQ(14) == 1 || m.JMNTRQ(18) == 1;
  if (!any) return;
  const WSTPRP& s = wstprp;
  const WGFTSX& f = wgftsx;
  writeTraceBlock("S/R UAPROP MONITOR OUTPUT", {});
  if (m.JMNTRQ(8) == 1) {
    writeTraceBlock("", {{"REARG(1)", s.REARGW(1)},
                         {"REARG(2)", s.REARGW(2)},
                         {"REXHG(1)", s.REXHGW(1)},
                         {"REXHG(2)", s.REXHGW(2)},
                         {"VUARI", f.VUARIW},
                         {"VUARO", f.VUAROW},
                         {"VUFAC", wnoise.VUFACW}});
  }
  if (m.JMNTRQ(12) == 1) {
    writeTraceBlock("", {{"GDARG(1)", s.GDARGW(1)},
                         {"GDARG(2)", s.GDARGW(2)},
                         {"CPARG(1)", s.CPARGW(1)},
                         {"CPARG(2)", s.CPARGW(2)},
                         {"VDARG(1)", s.VDARGW(1)},
                         {"VDARG(2)", s.VDARGW(2)},
                         {"CNARG(1)", s.CNARGW(1)},
                         {"CNARG(2)", s.CNARGW(2)},
                         {"PNARG(1)", s.PNARGW(1)},
                         {"PNARG(2)", s.PNARGW(2)},
                         {"SLARG(1)", s.SLARGW(1)},
                         {"SLARG(2)", s.SLARGW(2)},
                         {"OGARS", s.OGARSW},
                         {"GDARS", wnoise.GDARSW}});
  }
  if (m.JMNTRQ(14) == 1) {
    writeTraceBlock("", {{"RETHL(1)", s.RETHLW(1)},
                         {"RETHL(2)", s.RETHLW(2)},
                         {"RETHG(1)", s.RETHGW(1)},
                         {"RETHG(2)", s.RETHGW(2)},
                         {"RETSL(1)", s.RETSLW(1)},
                         {"RETSL(2)", s.RETSLW(2)},
                         {"RETSG(1)", s.RETSGW(1)},
                         {"RETSG(2)", s.RETSGW(2)},
                         {"VUTSI", f.VUTSIW},
                         {"VUTSO", f.VUTSOW},
                         {"VUNZI", f.VUNZIW},
                         {"VUNZO", f.VUNZOW}});
  }
  if (m.JMNTRQ(18) == 1) {
    writeTraceBlock(
        "", {{"GDTSL(1)", s.GDTSLW(1)}, {"GDTSL(2)", s.GDTSLW(2)}, {"GDTSG(1)", s.GDTSGW(1)},
             {"GDTSG(2)", s.GDTSGW(2)}, {"CPTSL(1)", s.CPTSLW(1)}, {"CPTSL(2)", s.CPTSLW(2)},
             {"CPTSG(1)", s.CPTSGW(1)}, {"CPTSG(2)", s.CPTSGW(2)}, {"VDTSL(1)", s.VDTSLW(1)},
             {"VDTSL(2)", s.VDTSLW(2)}, {"VDTSG(1)", s.VDTSGW(1)}, {"VDTSG(2)", s.VDTSGW(2)},
             {"CNTSL(1)", s.CNTSLW(1)}, {"CNTSL(2)", s.CNTSLW(2)}, {"CNTSG(1)", s.CNTSGW(1)},
             {"CNTSG(2)", s.CNTSGW(2)}, {"SRTSL(1)", s.SRTSLW(1)}, {"SRTSL(2)", s.SRTSLW(2)},
             {"SLTSG(1)", s.SLTSGW(1)}, {"SLTSG(2)", s.SLTSGW(2)}, {"PNTSL(1)", s.PNTSLW(1)},
             {"PNTSL(2)", s.PNTSLW(2)}, {"PNTSG(1)", s.PNTSGW(1)}, {"PNTSG(2)", s.PNTSGW(2)},
             {"OGTSS", s.OGTSSW}});
  }
  writeTraceBlock("", {}, {{"IERFTL", status}});
}

}  // namespace

void resultTubeEnds(TubeEnd& first, TubeEnd& second) {
  const int n = finTypes();
  // For three fin types, counter-current flow gives first = type 3 and second = type 1. With a
  // single fin type all three branches give the same dimensions.
  if (qgunit.JFOTSQ <= 1) {
    first = tubeEndOf(n);
    second = tubeEndOf(1);
    return;
  }
  if (qgunit.JFOTSQ == 2) {
    first = tubeEndOf(1);
    second = tubeEndOf(n);
    return;
  }
  // The sums start from the zero defaults of TubeEnd, and finTypes() is at least 1, so the
  // division is always defined. Bores of 0.020 and 0.024 give 0.022 at both ends.
  TubeEnd mean;
  for (int k = 1; k <= n; ++k) {
    const TubeEnd e = tubeEndOf(k);
    mean.Di += e.Di;
    mean.Do += e.Do;
    mean.Dh += e.Dh;
    mean.Dx += e.Dx;
    mean.Ai += e.Ai;
  }
  const float count = static_cast<float>(n);
  mean.Di /= count;
  mean.Do /= count;
  mean.Dh /= count;
  mean.Dx /= count;
  mean.Ai /= count;
  first = mean;
  second = mean;
}

float inclinationFactor(float theta, float v) {
  // Rows j and j + 1 bracket theta: 70 - 5 j < theta <= 75 - 5 j.
  int j = 0;
  // Finds the first row whose angle lies below theta. For theta = 42 that is j = 6, the 40 degree
  // row, with the 45 degree row above it. An angle exactly on a row, such as 65, takes j = 2 and
  // the interpolation returns the 65 degree row itself.
  for (int r = 1; r < kAngleRows; ++r) {
    if (70.0f - 5.0f * static_cast<float>(r) < theta) {
      j = r;
      break;
    }
  }
  // No row lies below 5 degrees, so j stays 0 there. Angles from 70 up do find j = 1 and need the
  // second test, or they would be extrapolated beyond the first row.
  if (j == 0 || theta >= 70.0f) return 1.0f;
  const float vl = std::clamp(v, kLowestLookup, kHighestLookup);
  int i = 0;
  for (int c = 1; c <= 3; ++c) {
    if (vl < kFirstColumn + kColumnStep * static_cast<float>(c)) {
      i = c;
      break;
    }
  }
  if (i == 0) return 1.0f;
  // Continuing with theta = 42 and v = 3.2: i = 2 and f = 0.4, so a = 1.0406 on the 45 degree row
  // and b = 1.053 on the 40 degree row. With g = (42 - 40) / 5 = 0.4 the factor is 1.053 - 0.0124
  // x 0.4 = 1.048.
  const float f = (vl - (kFirstColumn + kColumnStep * static_cast<float>(i - 1))) / kColumnStep;
  const float* upper = kInclination[j - 1];
  const float* lower = kInclination[j];
  const float a = upper[i - 1] + f * (upper[i] - upper[i - 1]);
  const float b = lower[i - 1] + f * (lower[i] - lower[i - 1]);
  const float g = (theta - (70.0f - 5.0f * static_cast<float>(j))) / 5.0f;
  return b - (b - a) * g;
}

// 1. tube ends; 2. input trace; 3. the approach warning; 4.-7. tube-side
// properties, groups and velocities; 8. fouled bore; 9. nozzles; 10.-12.
// X-side properties, groups, velocities and the sonic check; 13. face and
// standard conditions; 14. inclination factor; 15. monitor output.
void UAPROP(int& status) {
  WSTPRP& s = wstprp;
  WGFTSX& f = wgftsx;
  WNOISE& n = wnoise;
  const QGUNIT& u = qgunit;

  TubeEnd e1, e2;
  resultTubeEnds(e1, e2);
  if (qmontr.JMNTRQ(20) == 1) inputTrace();

  if (std::fabs(utsout.TTTSOU - uarinl.TTARIU) < 0.05f) raiseStatusMessage(3538, status);

  // The records are static but are cleared and refilled by tubeSideRecord on each call, so no
  // value carries over. They stay in use further down for OGTSSW and the vapour fraction in slot
  // 24.
  static PropertyPoint in;
  static PropertyPoint out;
  tubeSideRecord(utsinl.PSTSIU, utsinl.TTTSIU, in);
  tubeSideRecord(utsout.PSTSOU, utsout.TTTSOU, out);
  storeTubeSide(in, 1);
  storeTubeSide(out, 2);
  s.OGTSSW = in(9);

  // Mass flux per tube in the first and the last pass.
  const bool round = qgtube.JSHTUQ <= 0;
  const float a1 = round ? kQuarterPi * e1.Di * e1.Di : e1.Ai;
  const float a2 = round ? kQuarterPi * e2.Di * e2.Di : e2.Ai;
  const int firstTubes = u.NTUPSQ(1);
  // A pass count outside the array is read as a last pass without tubes, which leads to message
  // 5020 rather than to an index beyond NTUPSQ.
  const int lastTubes = qgbund.NTSPSQ >= 1 && qgbund.NTSPSQ <= NTSPSA ? u.NTUPSQ(qgbund.NTSPSQ) : 0;
  // The inlet flow serves both ends. With NRPBNQ = 2, GFTSIU = 1.5, 30 tubes in the pass and
  // 0.0003 m2 per tube, the flux is 3 / 0.009, about 333 kg/m2s.
  const float sectionFlow = static_cast<float>(qgbund.NRPBNQ) * utsinl.GFTSIU;
  float g1 = 0.0f, g2 = 0.0f;
  bool zeroDivisor = false;
  // An area at or below kGiven leaves the flux at 0 without a message; only a missing tube count
  // sets the flag.
  if (a1 > kGiven) {
    if (firstTubes > 0)
      g1 = sectionFlow / (static_cast<float>(firstTubes) * a1);
    else
      zeroDivisor = true;
  }
  if (a2 > kGiven) {
    if (lastTubes > 0)
      g2 = sectionFlow / (static_cast<float>(lastTubes) * a2);
    else
      zeroDivisor = true;
  }
  tubeSideGroups(1, g1, utsinl.XGTSIU, e1);
  tubeSideGroups(2, g2, utsout.XGTSOU, e2);

  const float rho1 = mixtureDensity(1, utsinl.XGTSIU);
  const float rho2 = mixtureDensity(2, utsout.XGTSOU);
  if (rho1 > 0.0f) f.VUTSIW = g1 / rho1;
  if (rho2 > 0.0f) f.VUTSOW = g2 / rho2;

  // Comes after the groups, so the Reynolds numbers stay on the clean dimensions and only the
  // velocities see the fouled bore. The distance is 0 at the inlet and the sum over the passes at
  // the outlet, for instance 4 x 6 = 24 m.
  if (qtfoul.JTFSPQ == 1) {
    foulVelocity(f.VUTSIW, a1, e1.Di, utsinl.TTTSIU, utsinl.XGTSIU, 0.0f, in(24));
    foulVelocity(f.VUTSOW, a2, e2.Di, utsout.TTTSOU, utsout.XGTSOU,
                 static_cast<float>(qgbund.NTSPSQ) * qgtube.ZDTUTQ, out(24));
  }

  if (!nozzleVelocity(utsinl.GFTHIU, u.NNZINQ, u.DINZIQ, rho1, f.VUNZIW)) zeroDivisor = true;
  if (!nozzleVelocity(utsout.GFTHOU, u.NNZOTQ, u.DINZOQ, rho2, f.VUNZOW)) zeroDivisor = true;
  // One flag collects the tube counts and both nozzles, so 5020 is raised at most once per call
  // however many of them are zero.
  if (zeroDivisor) raiseStatusMessage(kZeroDivisor, status);

  // X side.
  xsideProperties(uarinl.GHARIU, uarinl.PSARIU, uarinl.TTARIU, 1);
  xsideProperties(uarout.GHAROU, uarout.PSAROU, uarout.TTAROU, 2);
  if (qcntrl.JPHARQ <= kHumidAir) {
    s.OGARSW = 28.96f;
  } else {
    int st = 0;
    PPFLPT(kXsideStream, 2, uarinl.TTARIU, uarinl.PSARIU, s.OGARSW, st);
  }

  const float rowSteps = static_cast<float>(qgbund.NTURMQ) * static_cast<float>(qgtube.NTUSPQ);
  const int nRows = std::clamp(qgbund.NTURWQ, 0, NTURWA);
  // The area of the first row is that of fin type 1 unless a fouled area is stored for row 1. For
  // the last row, its own fouled area comes first, then the area of the last fin type, and with a
  // single fin type the value of the first row.
  float af1 = rowSteps * qgtube.ACBNSQ(1);
  if (qxfoul.ACAFSQ(1) > kGiven) af1 = rowSteps * qxfoul.ACAFSQ(1);
  float af2 = af1;
  if (finTypes() >= 2) af2 = rowSteps * qgtube.ACBNSQ(finTypes());
  if (qxfoul.ACAFSQ(nRows) > kGiven) af2 = rowSteps * qxfoul.ACAFSQ(nRows);
  const float gx1 = af1 > 0.0f ? upunit.GFARBU / af1 : 0.0f;
  const float gx2 = af2 > 0.0f ? upunit.GFARBU / af2 : 0.0f;
  xsideGroups(1, gx1, e1);
  xsideGroups(2, gx2, e2);
  if (s.GDARGW(1) > 0.0f) f.VUARIW = gx1 / s.GDARGW(1);
  if (s.GDARGW(2) > 0.0f) f.VUAROW = gx2 / s.GDARGW(2);
  sonicCheck(5005, f.VUARIW, uarinl.PSARIU, s.GDARGW(1), status);
  sonicCheck(5006, f.VUAROW, uarout.PSAROU, s.GDARGW(2), status);

  // Drops that would leave no pressure at the face leave the face values of
  // the clearing.
  const float pf = facePressure();
  const float rhoFace = pf > 0.0f ? faceDensity(pf) : 0.0f;
  // A face density of 0 makes this product 0 and so skips the division. Example: 90 kg/s over 500
  // x 1.2 x 0.06 = 36 gives 2.5 m/s.
  const float faceFlowArea = rowSteps * rhoFace * qgbund.ACBNFQ;
  if (faceFlowArea > 0.0f) n.VUFACW = upunit.GFARBU / faceFlowArea;
  n.PSARSW = kStandardPressure;
  n.TTARSW = kStandardTemperature;
  n.GDARSW = standardDensity();
  // Same mass flux at the standard density: 3 m/s at 1.1 kg/m3 becomes 2.75 m/s at 1.2 kg/m3.
  if (n.GDARSW > 0.0f) n.VUFASW = rhoFace * n.VUFACW / n.GDARSW;

  // Needs the face velocity just stored and has to follow facePressure, which reads the unscaled
  // drop.
  inclinationCorrection(status);
  monitorOutput(status);
}

}  // namespace keld::engine
