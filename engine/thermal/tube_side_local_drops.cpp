/*
 * Computes the pressure losses of the tube-side stream at nozzles, headers, pass changes and tube
 * ends, each routine turning an area ratio into a coefficient and multiplying it by a head G^2/(2
 * rho) or G^2/rho. The nozzle and header routines get the phase properties from the caller and
 * share one helper, while the pass-change and tube-end routines look the state up from pressure
 * and enthalpy. Geometry comes from global blocks, and nozzle counts and diameters are written
 * back there, so later calls see the adjusted values. Failures raise a message, set the status to
 * 1 and leave zero drops; the status is never reset here.
 */
#include "engine/thermal/tube_side_local_drops.h"

#include <cmath>
#include <string>

#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/control/messages.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/pptval.h"
#include "engine/thermal/bundle_geometry.h"
#include "engine/thermal/monitor_lines.h"

namespace keld::engine {

namespace {

constexpr int kTubeStream = 1;
constexpr int kLinearOrder = 0;
constexpr int kLiquid = kTubeLiquidPhase;
constexpr int kVapour = kTubeVapourPhase;

constexpr float kPi = 3.14159f;
constexpr float kQuarterPi = 0.7853975f;
constexpr float kNotGiven = 1.0e-5f;  // a nozzle diameter at most this is sized

// Nozzle sizing: trial diameters 50 mm apart up to 1000 mm, rho v^2 limit.
constexpr int kNozzleTrials = 20;
constexpr float kNozzleStep = 0.05f;
constexpr float kNozzleMomentumLimit = 6000.0f;  // Pa
// Erosion: An <= W/(95 sqrt(rho)), that is rho v^2 >= 9025 Pa.
constexpr float kErosionFactor = 95.0f;

// Has to stay equal to the Reynolds exponent 0.05 of the friction factor in endDrops, because the
// divisor 3 - 0.05 there is derived from that exponent.
constexpr float kHeaderFrictionRoughness = 0.05f;

// Messages.
constexpr int kInletErosion = 4515;
constexpr int kOutletErosion = 4518;
constexpr int kPropertiesFailed = 4524;
constexpr int kFouledAreaNotPositive = 4525;
constexpr int kHeaderAreaNotPositive = 3536;

// Unit kinds of the message values.
constexpr int kLengthKind = 1;  // mm
constexpr int kVelocityKind = 10;
constexpr int kPressureKind = 12;

bool monitorLevel(int level) { return qmontr.JMNTRQ(level) == 1; }

// The one place in these routines that sets the status to 1. It does not stop anything itself, so
// each caller has to return or skip its calculation afterwards.
void fatal(int number, int& status, std::initializer_list<MessageReal> reals,
           std::initializer_list<int> ints = {}) {
  status = 1;
  raiseMessage(number, reals, ints, qcntrl.JUNOPQ);
}

// Homogeneous density of the tube-side stream at (p, h): the quality from the
// T-H-X curve, then the phases that the quality needs.
bool stateDensity(float p, float h, float& rho, int& status) {
  rho = 0.0f;
  float t = 0.0f, x = 0.0f;
  if (!tubeSideState(p, h, t, x, status)) return false;
  float rhoL = 0.0f, muL = 0.0f, rhoG = 0.0f, muG = 0.0f;
  // The two limits overlap on purpose with those of homogeneousProperties: at x exactly 1E-5 or 1
  // - 1E-5 that function mixes both phases, so both are fetched here. A phase that is not fetched
  // keeps its zeros, which are not looked at for a single-phase state.
  if (x <= 1.0f - kSinglePhaseQuality && !tubeSidePhaseProperties(kLiquid, t, p, rhoL, muL, status))
    return false;
  if (x >= kSinglePhaseQuality && !tubeSidePhaseProperties(kVapour, t, p, rhoG, muG, status))
    return false;
  float mu = 0.0f;
  if (!homogeneousProperties(rhoG, rhoL, muG, muL, x, rho, mu)) {
    tubeSidePropertiesFailed(p, status);
    return false;
  }
  return true;
}

// Flow area of one clean tube of fin zone k.
float cleanTubeArea(int k) {
  const QGTUBE& t = qgtube;
  return t.JSHTUQ == 0 ? kQuarterPi * t.DITUIQ(k) * t.DITUIQ(k) : t.ACTUIQ(k);
}

// Flow area of one tube of fin zone k, reduced by the fouling layer when the
// pressure drop is taken with it; `roundWhenFouled` uses the round-tube form
// for every shape (the tube exit). 0 after message 4525.
float tubeArea(int k, bool roundWhenFouled, int& status) {
  // The result is either positive or 0 with the status set, so a caller can test the area alone
  // before dividing by it.
  const QGTUBE& t = qgtube;
  const bool round = t.JSHTUQ == 0;
  const float layer = qtfoul.JTFSPQ == 1 ? qtfoul.DDTFLQ : 0.0f;
  float area = 0.0f;
  if (qtfoul.JTFSPQ != 1) {
    area = cleanTubeArea(k);
  } else if (round || roundWhenFouled) {
    const float d = t.DITUIQ(k) - 2.0f * layer;
    // The sign of d is tested before squaring, since a layer thicker than the radius would
    // otherwise give a positive area: for a 0.020 m bore and a 0.011 m layer, d is -0.002 m.
    area = d > 0.0f ? kQuarterPi * d * d : 0.0f;
  } else {
    area = t.ACTUIQ(k) -
           kPi * layer * std::sqrt(t.DNTUIQ(k) * t.DNTUIQ(k) + t.DMTUIQ(k) * t.DMTUIQ(k));
  }
  // Written as a negated comparison so that a NaN area is refused along with zero and negative
  // ones.
  if (!(area > 0.0f)) {
    fatal(kFouledAreaNotPositive, status, {{layer, kLengthKind}}, {k});
    return 0.0f;
  }
  return area;
}

// Nozzle and header geometry of one end of the unit.
struct HeaderEnd {
  // The count and the diameter are references into the unit's geometry block, so what endDrops
  // assigns to them outlives the call; the other members are copies.
  int& nozzles;
  float& diameter;
  float headerArea;
  float hydraulicDiameter;
  float runLength;  // DDPSHQ of the end's pass
  int section;      // header section for message 3536
  int erosion;      // warning number
};

struct EndDrops {
  float nozzle = 0.0f;
  float header = 0.0f;
};

// Steps common to both ends: homogeneous properties, nozzle count and size,
// nozzle and header mass fluxes and the erosion test. `outlet` chooses the
// signs of the two loss coefficients.
EndDrops endDrops(HeaderEnd e, bool outlet, float rhoG, float rhoL, float W, float muG, float muL,
                  float x, int& status) {
  // Starts at zero, so every early return below hands back zero drops.
  EndDrops d;
  float rho = 0.0f, mu = 0.0f;
  if (!homogeneousProperties(rhoG, rhoL, muG, muL, x, rho, mu)) {
    // No pressure is known here, so the message goes out without a value, unlike the one from
    // tubeSidePropertiesFailed.
    fatal(kPropertiesFailed, status, {});
    return d;
  }
  // Stored before the flow is tested, so the count is corrected even for a unit without flow,
  // while the diameter below is sized only when there is flow.
  if (e.nozzles <= 0) e.nozzles = 1;
  const int N = e.nozzles;
  // Comes after the property test and before the geometry test: without flow, unusable properties
  // are still fatal but a missing header area is not.
  if (!(W > 0.0f)) return d;
  // Once stored, a sized diameter counts as given: a later call with another flow keeps it instead
  // of sizing it again.
  if (e.diameter <= kNotGiven) e.diameter = nozzleDiameter(W, N, rho);
  if (!(e.headerArea > 0.0f) || !(e.hydraulicDiameter > 0.0f)) {
    fatal(kHeaderAreaNotPositive, status, {}, {e.section});
    return d;
  }

  const float An = static_cast<float>(N) * kQuarterPi * e.diameter * e.diameter;
  // Each nozzle is taken to serve two header cross-sections, one on either side of it, hence the
  // factor 2. With one nozzle of 0.10 m and a header area of 0.02 m2, An = 0.00785, Ah = 0.04 and
  // sigma = 0.196, which gives a nozzle coefficient of 0.089 at the inlet and 1.461 at the outlet.
  const float Ah = 2.0f * static_cast<float>(N) * e.headerArea;
  const float sigma = An / Ah;
  const float Gn = W / An;
  const float nozzleHead = Gn * Gn / (2.0f * rho);
  d.nozzle = outlet ? (0.5f + 1.0f - sigma * sigma) * nozzleHead
                    : (sigma * sigma + 1.05f - 1.0f) * nozzleHead;
  // A diameter sized in this call can reach this limit only when even the largest trial diameter
  // exceeded 6000 Pa; otherwise the warning concerns given diameters. It leaves the status alone.
  if (An <= W / (kErosionFactor * std::sqrt(rho)))
    raiseMessage(e.erosion, {{W / (rho * An), kVelocityKind}}, {}, qcntrl.JUNOPQ);

  const float Gh = W / Ah;
  // The viscosity is positive after homogeneousProperties succeeded, and flow and diameter were
  // tested above, so the power below gets a positive argument.
  const float Re = Gh * e.hydraulicDiameter / mu;
  const float f = 0.022f / std::pow(Re, 0.05f);
  // Length of header on one side of a nozzle: a 2.4 m run with 2 nozzles gives 0.6 m.
  const float L = e.runLength / (2.0f * static_cast<float>(N));
  // For a mass flux that falls linearly to zero along L and f varying as Re^-0.05, the local
  // friction goes with G^1.95, whose integral over the length is 1/2.95 of the value at full flux.
  // That is the divisor 3 - 0.05.
  const float friction = 4.0f * f * L / ((3.0f - kHeaderFrictionRoughness) * e.hydraulicDiameter);
  d.header = (outlet ? 1.0f + friction : 1.0f - friction) * Gh * Gh / (2.0f * rho);
  return d;
}

void traceEnd(const char* name, std::initializer_list<TraceReal> inputs, const HeaderEnd& e) {
  if (!monitorLevel(19)) return;
  writeTraceBlock(std::string("S/R ") + name + " INPUT TRACE", inputs);
  writeTraceBlock("",
                  {{"ACHDP", e.headerArea},
                   {"DIHD", e.hydraulicDiameter},
                   {"DINZ", e.diameter},
                   {"DDPSH", e.runLength}},
                  {{"NNZ", e.nozzles}});
}

void traceResults(const char* name, std::initializer_list<TraceReal> results, int status) {
  if (!monitorLevel(17)) return;
  writeTraceBlock(std::string("S/R ") + name + " MONITOR OUTPUT", results, {{"IERFTL", status}});
}

}  // namespace

void tubeSidePropertiesFailed(float p, int& status) {
  fatal(kPropertiesFailed, status, {{p, kPressureKind}});
}

bool homogeneousProperties(float rhoG, float rhoL, float muG, float muL, float x, float& rho,
                           float& mu) {
  rho = 0.0f;
  mu = 0.0f;
  if (x < kSinglePhaseQuality) {
    // Only the phase in use is tested, so a caller may pass zeros for the other one. The negated
    // form also refuses NaN.
    if (!(rhoL > 0.0f) || !(muL > 0.0f)) return false;
    rho = rhoL;
    mu = muL;
  } else if (x > 1.0f - kSinglePhaseQuality) {
    if (!(rhoG > 0.0f) || !(muG > 0.0f)) return false;
    rho = rhoG;
    mu = muG;
  } else {
    if (!(rhoL > 0.0f) || !(muL > 0.0f) || !(rhoG > 0.0f) || !(muG > 0.0f)) return false;
    // Specific volumes add by mass share, so a little vapour dominates: x = 0.1 with 1000 and 10
    // kg/m3 gives 1/(0.0009 + 0.01) = 91.7 kg/m3.
    rho = 1.0f / ((1.0f - x) / rhoL + x / rhoG);
    mu = 1.0f / ((1.0f - x) / muL + x / muG);
  }
  return true;
}

bool tubeSidePhaseProperties(int phase, float t, float p, float& rho, float& mu, int& status) {
  float r2 = 0.0f, r4 = 0.0f, r5 = 0.0f;
  rho = 0.0f;
  mu = 0.0f;
  int st = 0;
  PPTINT(kTubeStream, kLinearOrder, phase, t, p, 1, 0, 1, 0, 0, rho, r2, mu, r4, r5, st);
  // Of the returned status codes only the missing table is fatal; any other is accepted as long as
  // both values are positive and finite.
  if (st == kPptintNoTable || !(rho > 0.0f) || !(mu > 0.0f) || !std::isfinite(rho) ||
      !std::isfinite(mu)) {
    rho = 0.0f;
    mu = 0.0f;
    tubeSidePropertiesFailed(p, status);
    return false;
  }
  return true;
}

bool tubeSideState(float p, float h, float& t, float& x, int& status) {
  float hh = h, slope = 0.0f;
  int st = 0;
  t = 0.0f;
  x = 0.0f;
  PPTVAL(kTubeStream, kLinearOrder, kThxEnthalpyGiven, p, t, hh, x, slope, st);
  // The quality has to be finite but not within 0 to 1: a value of -0.1 passes and is later
  // treated as pure liquid, 1.1 as pure vapour.
  if (st != kThxDone || !(t > 0.0f) || !std::isfinite(x)) {
    t = 0.0f;
    x = 0.0f;
    tubeSidePropertiesFailed(p, status);
    return false;
  }
  return true;
}

// For 10 kg/s through one nozzle at 1000 kg/m3, 0.05 m fails (W^2 = 100 against 23) and 0.10 m
// passes (against 370), so 0.10 m is returned. A zero density lets no trial pass for a real flow
// and ends at 1.00 m; a count of zero or less is taken as 1.
float nozzleDiameter(float W, int N, float rho) {
  const float n = static_cast<float>(N > 0 ? N : 1);
  for (int i = 1; i <= kNozzleTrials; ++i) {
    const float D = kNozzleStep * static_cast<float>(i);
    const float A = n * kQuarterPi * D * D;
    // rho v^2 = W^2/(rho A^2) <= limit, without dividing by rho.
    if (W * W <= kNozzleMomentumLimit * rho * A * A) return D;
  }
  return kNozzleStep * static_cast<float>(kNozzleTrials);
}

void PTINLT(float GDTGI, float GDTLI, float GFTHI, float VDTGI, float VDTLI, float XGTSI,
            float& PDTS1, float& PDTS2, int& status) {
  QGUNIT& u = qgunit;
  HeaderEnd e{u.NNZINQ, u.DINZIQ, u.ACHDPQ(0), u.DIHDIQ, u.DDPSHQ(1), 0, kInletErosion};
  // Traced before endDrops runs, so the count and diameter appear as they were on entry, not as
  // corrected or sized.
  traceEnd("PTINLT",
           {{"GDTGI", GDTGI},
            {"GDTLI", GDTLI},
            {"GFTHI", GFTHI},
            {"VDTGI", VDTGI},
            {"VDTLI", VDTLI},
            {"XGTSI", XGTSI}},
           e);
  const EndDrops d = endDrops(e, false, GDTGI, GDTLI, GFTHI, VDTGI, VDTLI, XGTSI, status);
  PDTS1 = d.nozzle;
  PDTS2 = d.header;
  traceResults("PTINLT", {{"PDTS1", PDTS1}, {"PDTS2", PDTS2}}, status);
}

void PTOUTL(float GDTGO, float GDTLO, float GFTHO, float VDTGO, float VDTLO, float XGTSO,
            float& PDTS3, float& PDTS4, int& status) {
  QGUNIT& u = qgunit;
  const int last = qgbund.NTSPSQ;
  // Tested before the end is assembled, because the pass count indexes the header and pass arrays
  // there.
  if (last < 1 || last > NTSPSA) {
    fatal(kHeaderAreaNotPositive, status, {}, {last});
    PDTS3 = PDTS4 = 0.0f;
    return;
  }
  HeaderEnd e{u.NNZOTQ, u.DINZOQ, u.ACHDPQ(last), u.DIHDOQ, u.DDPSHQ(last), last, kOutletErosion};
  traceEnd("PTOUTL",
           {{"GDTGO", GDTGO},
            {"GDTLO", GDTLO},
            {"GFTHO", GFTHO},
            {"VDTGO", VDTGO},
            {"VDTLO", VDTLO},
            {"XGTSO", XGTSO}},
           e);
  const EndDrops d = endDrops(e, true, GDTGO, GDTLO, GFTHO, VDTGO, VDTLO, XGTSO, status);
  // The stream meets the header before the nozzles at this end, so the numbering runs opposite to
  // the inlet's.
  PDTS3 = d.header;
  PDTS4 = d.nozzle;
  traceResults("PTOUTL", {{"PDTS3", PDTS3}, {"PDTS4", PDTS4}}, status);
}

// Steps: density at the state; through U-bends the bend loss on the header
// area; through a header the outflow, turn and inflow coefficients on the
// tube area of the next pass and the pass plate loss on the header area.
void PTPASS(float GFTSI, float SHTSPI, float PSTSPO, float& PDTSC, int offset, int row, int KTSPS,
            int& status) {
  const QGUNIT& u = qgunit;
  // Connection m joins pass m to pass m + 1. Pass 2 with offset 0 and pass 3 with offset -1 both
  // give m = 2.
  const int m = KTSPS + offset;
  if (monitorLevel(19)) {
    writeTraceBlock("S/R PTPASS INPUT TRACE",
                    {{"GFTSI", GFTSI}, {"SHTSPI", SHTSPI}, {"PSTSPO", PSTSPO}},
                    {{"IOFF", offset}, {"KTURW", row}, {"KTSPS", KTSPS}, {"NTSPS", qgbund.NTSPSQ}});
  }
  PDTSC = 0.0f;
  float FTA = 0.0f;
  // The upper limits also keep the index m + 1, read below for the next pass, within the pass
  // arrays.
  if (m < 1 || m >= qgbund.NTSPSQ || m >= NTSPSA) {
    // Not a connection between two passes of this bundle.
    fatal(kHeaderAreaNotPositive, status, {}, {m});
    return;
  }
  float rho = 0.0f;
  if (!stateDensity(PSTSPO, SHTSPI, rho, status)) return;
  const float W = GFTSI;
  const float H = u.ACHDPQ(m);
  if (!(H > 0.0f)) {
    fatal(kHeaderAreaNotPositive, status, {}, {m});
    return;
  }
  if (u.JTPPCQ(m) == 1) {
    const float g = static_cast<float>(qgbund.NRPBNQ) * W / H;
    FTA = 0.4f;
    PDTSC = FTA * g * g / (2.0f * rho);
  } else {
    // The clean area is used even when fouling is taken into the pressure drop, unlike at the tube
    // ends.
    const float At = cleanTubeArea(finTypeOfRow(row));
    const float A2 = static_cast<float>(u.NTUPSQ(m + 1)) * At;
    const float C1 = u.DDPSHQ(m) * u.DDPSVQ(m);
    const float C2 = u.DDPSHQ(m + 1) * u.DDPSVQ(m + 1);
    if (!(A2 > 0.0f) || !(C1 > 0.0f) || !(C2 > 0.0f)) {
      fatal(kHeaderAreaNotPositive, status, {}, {m});
      return;
    }
    const float r1 = H < C1 ? H / C1 : C1 / H;
    const float r2 = H < C2 ? H / C2 : C2 / H;
    // Converts a coefficient based on the header flux W/H to the tube flux W/A2, so that all three
    // can be added and multiplied by one g2^2. With A2 = 0.02 and H = 0.04 the factor is 0.25 and
    // the turn contributes 0.55.
    const float a2h = (A2 / H) * (A2 / H);
    const float Kt = 2.2f * a2h;
    const float K1 = H < C1 ? 0.5f * (1.0f - r1 * r1) * a2h
                            : 0.5f * (3.0f - 4.0f * r1 * r1 * r1) * (A2 / C1) * (A2 / C1);
    // The two forms meet at zero when the header area equals the compartment area of the next pass
    // (r2 = 1).
    const float K2 = H < C2 ? 0.5f * (5.0f * r2 * r2 - 4.0f * r2 - 1.0f) * a2h
                            : 0.5f * (1.0f - r2 * r2) * (A2 / C2) * (A2 / C2);
    FTA = K1 + Kt + K2;
    const float g2 = W / A2;
    const float gh = W / H;
    // The pass plate loss stays on the header flux and is added separately, so the traced FTA does
    // not include it.
    PDTSC = g2 * g2 * FTA / (2.0f * rho) + gh * gh * u.PKPPPQ / (2.0f * rho);
  }
  if (monitorLevel(17)) {
    writeTraceBlock("S/R PTPASS MONITOR OUTPUT", {{"PDTSC", PDTSC}, {"FTA", FTA}},
                    {{"IERFTL", status}});
  }
}

namespace {

// Tube-end drop of PTUINL (entry) or PTUOUT (exit): sigma of the tube area
// over the pitch cell, G on the tube area.
struct TubeEnd {
  float sigma = 0.0f;
  float G = 0.0f;
  float rho = 0.0f;
};

// Fills e only as far as it gets: after false its members are not usable, and the message has
// already been raised. The exit flag also selects the round-tube form of the fouled area.
bool tubeEnd(float W, float h, float p, int row, int pass, bool exit, TubeEnd& e, int& status) {
  if (!stateDensity(p, h, e.rho, status)) return false;
  const float A = tubeArea(finTypeOfRow(row), exit, status);
  if (!(A > 0.0f)) return false;
  const float cell = qgtube.XDTUPQ * qgtube.YDTUPQ;
  if (!(cell > 0.0f)) {
    fatal(kHeaderAreaNotPositive, status, {}, {pass});
    return false;
  }
  e.sigma = A / cell;
  e.G = W / A;
  return true;
}

void traceTubeEnd(const char* name, float W, float h, float p, int row, int pass, int KTUGT) {
  if (!monitorLevel(19)) return;
  writeTraceBlock(std::string("S/R ") + name + " INPUT TRACE",
                  {{"GFTSRT", W}, {"SHTSL", h}, {"PSTSL", p}, {"DDTFL", qtfoul.DDTFLQ}},
                  {{"KTURW", row}, {"KTSPS", pass}, {"KTUGT", KTUGT}, {"JTFSP", qtfoul.JTFSPQ}});
}

}  // namespace

void PTUINL(float GFTSRT, float SHTSL, float PSTSPI, float& PDTSTI, int row, int pass, int KTUGT,
            int& status) {
  traceTubeEnd("PTUINL", GFTSRT, SHTSL, PSTSPI, row, pass, KTUGT);
  PDTSTI = 0.0f;
  float FSTU = 0.0f;
  // The test on the pass number comes first so that the connection index pass - 1 is at least 1.
  // With bends, the state is not evaluated at all, so no property message can arise.
  const bool throughBends = pass > 1 && pass <= NTSPSA && qgunit.JTPPCQ(pass - 1) == 1;
  TubeEnd e;
  if (!throughBends && tubeEnd(GFTSRT, SHTSL, PSTSPI, row, pass, false, e, status)) {
    // For sigma = 0.25, Kc = 0.6 (1 - 0.165) = 0.501 and FSTU = 0.501 + 1 - 0.0625 = 1.44.
    const float Kc = 0.6f * (1.0f - std::pow(e.sigma, 1.3f));
    FSTU = Kc + 1.0f - e.sigma * e.sigma;
    PDTSTI = FSTU * e.G * e.G / (2.0f * e.rho);
  }
  // Reached on every path, so a skipped or failed entry is traced too, with zeros and the current
  // status.
  traceResults("PTUINL", {{"PDTSTI", PDTSTI}, {"FSTU", FSTU}}, status);
}

void PTUOUT(float GFTSRT, float SHTSL, float PSTSL, float& PDTSTO, int row, int pass, int KTUGT,
            int& status) {
  traceTubeEnd("PTUOUT", GFTSRT, SHTSL, PSTSL, row, pass, KTUGT);
  PDTSTO = 0.0f;
  float FSTU = 0.0f;
  // Looks at the connection after this pass, where PTUINL looks at the one before it.
  const bool throughBends = pass >= 1 && pass <= NTSPSA && qgunit.JTPPCQ(pass) == 1;
  TubeEnd e;
  if (!throughBends && tubeEnd(GFTSRT, SHTSL, PSTSL, row, pass, true, e, status)) {
    FSTU = -e.sigma * (1.0f - e.sigma);
    // Divided by rho and not 2 rho, so FSTU is on a different basis from that of PTUINL: sigma =
    // 0.25 gives -0.1875 here, or -0.375 of the head G^2/(2 rho).
    PDTSTO = FSTU * e.G * e.G / e.rho;
  }
  traceResults("PTUOUT", {{"PDTSTO", PDTSTO}, {"FSTU", FSTU}}, status);
}

}  // namespace keld::engine
