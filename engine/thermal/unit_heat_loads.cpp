#include "engine/thermal/unit_heat_loads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/common/array_printers.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/propcalc/ppcopy.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/stream_tables.h"
#include "platform/fileio.h"

namespace keld::engine {

XsideElementLoads xsideElementLoads;

namespace {

constexpr float kPi = 3.14159f;
constexpr float kSmall = 0.00001f;  // thresholds and the load of an empty region
constexpr float kTiny = 1e-20f;     // smallest divisor of a ratio of sums
// A tube-side heat load of no more than this holds only the loads of its
// empty regions: there is no load to compare the X-side with.
constexpr float kNoLoad = 0.0001f;
constexpr float kWaterOverAir = 0.621547f;
constexpr float kCelsius = 273.15f;
constexpr int kPressure = 12;  // unit kind of a message value
constexpr int kBubblePoint = 4;
constexpr int kDewPoint = 5;
constexpr int kNonCondensable = 2;  // PPCOPY: mass fraction of the incondensable gases
constexpr int kWater = 3;           // PPCOPY: mass fraction of water

UnitHeatLoadState state;

// Perimeter of an ellipse of half axes a and b.
float ellipse(float a, float b) {
  const float s = a + b;
  if (!(s > 0.0f)) return 0.0f;
  const float h = (a - b) * (a - b) / (s * s);
  return kPi * s * (3.0f - std::sqrt(std::max(0.0f, 4.0f - h)));
}

// Perimeter of a flat tube with semicircular ends, outside dimensions m by n.
float flat(float m, float n) { return 2.0f * (m - n) + kPi * n; }

// Perimeter of a non-circular tube of dimensions m by n in the tube shape.
float shapePerimeter(float m, float n) {
  return qgtube.JSHTUQ == 1 ? ellipse(m / 2.0f, n / 2.0f) : flat(m, n);
}

// num / den into `out` when den is far enough from 0; otherwise `out` keeps
// its value, as the guarded results do.
void ratio(float num, float den, float& out) {
  if (std::fabs(den) > kTiny) out = num / den;
}

// Latent heat of water (J/kg) at the dew point of humid air of humidity
// ratio w at pressure p; tdew receives the dew point, deg C.
float latentAtDewPoint(float w, float p, float& tdew) {
  const float share = w + kWaterOverAir;
  float pv = share > kTiny ? w / share * p : 0.0f;
  tdew = 0.0f;
  WATPRP(pv, tdew, 12);
  float r = 0.0f;
  WATPRP(r, tdew, 10);
  return r;
}

float specificHeat(float w, float p, float t) {
  float rho = 0.0f, rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, k = 0.0f, kL = 0.0f;
  int unused = 2;
  AIRPRP(w, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 2, unused);
  return cp;
}

bool monitor(int level) { return qmontr.JMNTRQ(level) == 1; }

void inputTrace() {
  const QGTUBE& t = qgtube;
  const QHUNIT& h = qhunit;
  writeTraceBlock("S/R UQCALC INPUT TRACE", {},
                  {{"JMNTRQ(7)", qmontr.JMNTRQ(7)},
                   {"JMNTRQ(8)", qmontr.JMNTRQ(8)},
                   {"JMNTRQ(9)", qmontr.JMNTRQ(9)},
                   {"JMNTRQ(10)", qmontr.JMNTRQ(10)},
                   {"JMNTRQ(13)", qmontr.JMNTRQ(13)},
                   {"JMNTRQ(14)", qmontr.JMNTRQ(14)},
                   {"JMNTRQ(15)", qmontr.JMNTRQ(15)},
                   {"JMNTRQ(16)", qmontr.JMNTRQ(16)},
                   {"JMNTRQ(20)", qmontr.JMNTRQ(20)},
                   {"JOPTNQ", qcntrl.JOPTNQ},
                   {"MONTRQ", qdvice.MONTRQ},
                   {"NRPBNQ", qgbund.NRPBNQ},
                   {"NTUBNQ", qgbund.NTUBNQ},
                   {"NTURWQ", qgbund.NTURWQ},
                   {"NTUFNQ(1)", qgbund.NTUFNQ(1)},
                   {"NTUFNQ(2)", qgbund.NTUFNQ(2)},
                   {"NTUFNQ(3)", qgbund.NTUFNQ(3)},
                   {"NTUFNQ(4)", qgbund.NTUFNQ(4)},
                   {"JTPFNQ(1)", t.JTPFNQ(1)},
                   {"JTPFNQ(2)", t.JTPFNQ(2)},
                   {"JTPFNQ(3)", t.JTPFNQ(3)},
                   {"JTPFNQ(4)", t.JTPFNQ(4)},
                   {"NFNTPQ", t.NFNTPQ},
                   {"NTUSPQ", t.NTUSPQ},
                   {"NBNBYQ", qgunit.NBNBYQ},
                   {"NBYUNQ", qgunit.NBYUNQ}});
  writeTraceBlock("", {{"ARRTBQ(1)", t.ARRTBQ(1)},
                       {"ARRTBQ(2)", t.ARRTBQ(2)},
                       {"ARRTBQ(3)", t.ARRTBQ(3)},
                       {"ARRTBQ(4)", t.ARRTBQ(4)},
                       {"CNEXMQ(1)", t.CNEXMQ(1)},
                       {"CNEXMQ(2)", t.CNEXMQ(2)},
                       {"CNEXMQ(3)", t.CNEXMQ(3)},
                       {"CNEXMQ(4)", t.CNEXMQ(4)},
                       {"CNEXMQ(5)", t.CNEXMQ(5)},
                       {"DIFNRQ(1)", t.DIFNRQ(1)},
                       {"DITUIQ(1)", t.DITUIQ(1)},
                       {"DITUEQ(1)", t.DITUEQ(1)},
                       {"ZDTUEQ", t.ZDTUEQ}});
  writeTraceBlock("", {{"ESARSQ(1)", h.ESARSQ(1)},
                       {"ESARSQ(2)", h.ESARSQ(2)},
                       {"ESARSQ(3)", h.ESARSQ(3)},
                       {"ESARSQ(4)", h.ESARSQ(4)},
                       {"HRTFSQ", h.HRTFSQ},
                       {"HRXFSQ", h.HRXFSQ},
                       {"HTTSSQ", h.HTTSSQ},
                       {"HTXSSQ", h.HTXSSQ},
                       {"HUTXSQ", h.HUTXSQ}});
  writeTraceBlock("", {{"GHARIU", uarinl.GHARIU},
                       {"PSARIU", uarinl.PSARIU},
                       {"TTARIU", uarinl.TTARIU},
                       {"GHAROU", uarout.GHAROU},
                       {"PSAROU", uarout.PSAROU},
                       {"TTAROU", uarout.TTAROU},
                       {"GFARBU", upunit.GFARBU}});
  writeTraceBlock("", {{"GFTSIU", utsinl.GFTSIU},
                       {"PSTSIU", utsinl.PSTSIU},
                       {"SHTSIU", utsinl.SHTSIU},
                       {"XGTSIU", utsinl.XGTSIU},
                       {"PSTSOU", utsout.PSTSOU},
                       {"SHTSOU", utsout.SHTSOU},
                       {"XGTSOU", utsout.XGTSOU},
                       {"QDTSIQ", qtheat.QDTSIQ}});
}

void monitorOutput(int status) {
  const WHUNIT& w = whunit;
  const WGFTSX& g = wgftsx;
  const UnitHeatLoadState& s = state;
  const bool any = monitor(7) || monitor(8) || monitor(9) || monitor(10) || monitor(14) ||
                   monitor(15) || monitor(16);
  if (any) writeTraceBlock("S/R UQCALC MONITOR OUTPUT", {});
  if (monitor(7)) {
    writeTraceBlock(
        "",
        {{"ARBNBW", w.ARBNBW}, {"ARBNEW", w.ARBNEW}, {"ARTFTW", w.ARTFTW}, {"ARRTBW", w.ARRTBW}});
  }
  if (monitor(8)) {
    writeTraceBlock("", {{"GFARUW", g.GFARUW},
                         {"GFARNW", g.GFARNW},
                         {"GFARGW(1)", g.GFARGW(1)},
                         {"GFARGW(2)", g.GFARGW(2)},
                         {"GFARLW(1)", g.GFARLW(1)},
                         {"GFARLW(2)", g.GFARLW(2)},
                         {"GFARCW", g.GFARCW},
                         {"GFARSW", g.GFARSW}});
  }
  if (monitor(9)) {
    writeTraceBlock("", {{"HTXSBW", w.HTXSBW},
                         {"HRXSBW", w.HRXSBW},
                         {"HRXFBW", w.HRXFBW},
                         {"SHARI", s.SHARI},
                         {"SHARO", s.SHARO},
                         {"SHARDI", s.SHARDI},
                         {"SHARDO", s.SHARDO}});
    writeTraceBlock("", {{"ESARFW(1)", w.ESARFW(1)},
                         {"ESARFW(2)", w.ESARFW(2)},
                         {"ESARFW(3)", w.ESARFW(3)},
                         {"ESARFW(4)", w.ESARFW(4)},
                         {"QDXSTW(1)", w.QDXSTW(1)},
                         {"QDXSTW(2)", w.QDXSTW(2)},
                         {"QDXSTW(3)", w.QDXSTW(3)},
                         {"QDTOTW(2)", w.QDTOTW(2)}});
  }
  if (monitor(10)) {
    writeTraceBlock("", {{"TTARDI", s.TTARDI}, {"TTARDO", s.TTARDO}, {"TDEFMW", w.TDEFMW}});
  }
  if (monitor(14)) {
    writeTraceBlock("", {{"GFTSUW", g.GFTSUW},
                         {"GFTSNW", g.GFTSNW},
                         {"GFTSGW(1)", g.GFTSGW(1)},
                         {"GFTSGW(2)", g.GFTSGW(2)},
                         {"GFTSLW(1)", g.GFTSLW(1)},
                         {"GFTSLW(2)", g.GFTSLW(2)},
                         {"GFTSCW", g.GFTSCW},
                         {"GFTSSW", g.GFTSSW}});
  }
  if (monitor(15)) {
    writeTraceBlock("", {{"HUTXBW", w.HUTXBW},
                         {"HRTXBW", w.HRTXBW},
                         {"HTTSBW", w.HTTSBW},
                         {"HRTSBW", w.HRTSBW},
                         {"HRTFBW", w.HRTFBW},
                         {"HRTWBW", w.HRTWBW},
                         {"SHTSBP", s.SHTSBP},
                         {"SHTSDP", s.SHTSDP}});
    writeTraceBlock("", {{"QDTSTW(1)", w.QDTSTW(1)},
                         {"QDTSTW(2)", w.QDTSTW(2)},
                         {"QDTSTW(3)", w.QDTSTW(3)},
                         {"QDTOTW(1)", w.QDTOTW(1)},
                         {"QDRTUW", w.QDRTUW}});
  }
  if (monitor(16)) {
    writeTraceBlock("", {{"TTTSBP", s.TTTSBP}, {"TTTSDP", s.TTTSDP}, {"TDEFMW", w.TDEFMW}});
  }
  if (any) writeTraceBlock("", {}, {{"IERFTL", status}});
}

// One table of steps by groups to the monitor file, under its heading.
void printTable(const char* heading, const float* table, int steps, int groups) {
  const int unit = qdvice.MONTRQ;
  if (unit <= 0 || !platform::isOpen(unit) || steps < 1 || groups < 1) return;
  writeTraceBlock(heading, {});
  DARRPC(std::span<const float>(table, static_cast<std::size_t>(steps) * groups), 1, steps, steps,
         1, groups, groups, unit);
}

// Tube-side heat loads of the vapour, two-phase and liquid regions from the
// inlet and outlet enthalpies hi, ho, the bubble and dew point enthalpies hb,
// hd, and the flow G. A region the stream does not pass through gets e, the
// sign of the stream's change.
void tubeSideLoads(float hi, float ho, float hb, float hd, float G, FArray<float, 3>& q) {
  if (hi == ho) {
    q(1) = q(2) = q(3) = kSmall;
    return;
  }
  const float e = hi > ho ? kSmall : -kSmall;
  q(1) = q(2) = q(3) = e;
  switch (qcntrl.JPHTSQ) {
  case 1: q(3) = (hi - ho) * G; return;
  case 3: q(1) = (hi - ho) * G; return;
  case 2: break;
  default: return;
  }
  // Cut the interval between the lower and the higher enthalpy at the dew and
  // bubble points; for heating the loads come out negative.
  const bool cooling = hi > ho;
  const float top = cooling ? hi : ho;
  const float bottom = cooling ? ho : hi;
  const float sign = cooling ? 1.0f : -1.0f;
  if (top <= hd) {
    if (top < hb) {
      q(3) = sign * (top - bottom) * G;
    } else if (bottom < hb) {
      q(2) = sign * (top - hb) * G;
      q(3) = sign * (hb - bottom) * G;
    } else {
      q(2) = sign * (top - bottom) * G;
    }
  } else if (bottom >= hd) {
    q(1) = sign * (top - bottom) * G;
  } else if (bottom > hb) {
    q(1) = sign * (top - hd) * G;
    q(2) = sign * (hd - bottom) * G;
  } else {
    q(1) = sign * (top - hd) * G;
    q(2) = sign * (hd - hb) * G;
    q(3) = sign * (hb - bottom) * G;
  }
}

// X-side enthalpy (J/kg of humid air) at (w, p, t); false when XXTHG fails.
// Phases other than 1 to 3 skip the call and leave h as it was.
bool xsideEnthalpy(float w, float p, float t, float& h, float& hdew, float& tdew, int& status) {
  const int phase = qcntrl.JPHARQ;
  if (phase < 1 || phase > 3) return true;
  int xstatus = 2;
  float tt = t;
  XXTHG(w, p, h, tt, hdew, tdew, phase, 1, xstatus);
  if (xstatus == 1) {
    status = 1;
    return false;
  }
  return true;
}

}  // namespace

const UnitHeatLoadState& unitHeatLoadState() { return state; }

void UQCALC(int& status) {
  QGTUBE& t = qgtube;
  const QGBUND& b = qgbund;
  const QHUNIT& qh = qhunit;
  WHUNIT& w = whunit;
  WGFTSX& g = wgftsx;
  UnitHeatLoadState& s = state;

  // 1. Input trace.
  if (monitor(20)) inputTrace();

  // Counts that the means and the loads divide by.
  const int nf = t.NFNTPQ;
  if (b.NTURWQ <= 0 || nf < 1 || nf > 4 || t.NTUSPQ <= 0 || b.NTUBNQ <= 0) {
    raiseStatusMessage(5013, status, {}, {b.NTURWQ, nf, t.NTUSPQ, b.NTUBNQ});
    monitorOutput(status);
    return;
  }

  // 2. Perimeters of the fin types and row-weighted mean dimensions.
  std::array<float, 5> P{};  // P[k], k = 1..4
  float Do = 0.0f, Di = 0.0f, Dr = 0.0f, Me = 0.0f, Ne = 0.0f, Mi = 0.0f, Ni = 0.0f, Tf = 0.0f;
  for (int k = 1; k <= nf; ++k) {
    const float rows = static_cast<float>(t.NFNLRQ(k) - t.NFNLRQ(k - 1));
    if (t.JSHTUQ <= 0) {
      P[k] = kPi * t.DITUEQ(k);
      Do += rows * t.DITUEQ(k);
      Di += rows * t.DITUIQ(k);
      Dr += rows * t.DIFNRQ(k);
    } else {
      P[k] = shapePerimeter(t.DMTUEQ(k), t.DNTUEQ(k));
      Me += rows * t.DMTUEQ(k);
      Ne += rows * t.DNTUEQ(k);
      Mi += rows * t.DMTUIQ(k);
      Ni += rows * t.DNTUIQ(k);
      Tf += rows * t.DDFNRQ(k);
    }
  }
  const float nrows = static_cast<float>(b.NTURWQ);
  Do /= nrows;
  Di /= nrows;
  Dr /= nrows;
  Me /= nrows;
  Ne /= nrows;
  Mi /= nrows;
  Ni /= nrows;
  Tf /= nrows;
  const bool circular = Do > kSmall;
  const bool shaped = !circular && Me > kSmall;

  // 3. Areas.
  const float NU = static_cast<float>(qgunit.NBNBYQ) * static_cast<float>(qgunit.NBYUNQ);
  float bare = 0.0f;
  float external = 0.0f;
  for (int k = 1; k <= 4; ++k) {
    bare += static_cast<float>(b.NTUFNQ(k)) * P[k];
    external += static_cast<float>(b.NTUFNQ(k)) * t.ARRTBQ(k) * P[k];
  }
  w.ARBNBW = bare * t.ZDTUEQ;
  w.ARBNEW = external * t.ZDTUEQ;
  w.ARTFTW = NU * w.ARBNEW;
  if (!(w.ARBNBW > kSmall)) {
    raiseStatusMessage(5015, status, {{w.ARBNBW}});
    monitorOutput(status);
    return;
  }
  w.ARRTBW = w.ARBNEW / w.ARBNBW;
  const float Ls = t.ZDTUEQ / static_cast<float>(t.NTUSPQ);

  // 4. Overall coefficient on the bare area.
  float Po = 0.0f;
  if (circular) {
    Po = kPi * Do;
  } else if (shaped) {
    Po = shapePerimeter(Me, Ne);
  }
  w.HUTXBW = static_cast<float>(b.NRPBNQ) * Po * Ls * qh.HUTXSQ / w.ARBNBW;
  if (w.HUTXBW > kSmall) w.HRTXBW = 1.0f / w.HUTXBW;

  // 5. Mean films and fouling.
  ratio(qh.HUTXSQ, qh.HTTSSQ, w.HTTSBW);
  if (w.HTTSBW > kSmall) w.HRTSBW = 1.0f / w.HTTSBW;
  ratio(qh.HUTXSQ, qh.HTXSSQ, w.HTXSBW);
  if (w.HTXSBW > kSmall) w.HRXSBW = 1.0f / w.HTXSBW;
  ratio(qh.HRTFSQ, qh.HUTXSQ, w.HRTFBW);
  ratio(qh.HRXFSQ, qh.HUTXSQ, w.HRXFBW);

  // 6. Tube wall, referred to the mean outer perimeter of the fin types.
  float Pw = 0.0f;
  if (circular) {
    Pw = kPi * (Do + Di) / 2.0f;
  } else if (shaped) {
    Pw = (shapePerimeter(Me, Ne) + shapePerimeter(Mi, Ni)) / 2.0f;
  }
  const float P0 = (P[1] + P[2] + P[3] + P[4]) / static_cast<float>(nf);
  const float wall = circular ? Do - Di : Me - Mi;
  w.HRTWBW = 0.0f;
  ratio(wall * P0, 2.0f * t.CNEXMQ(1) * Pw, w.HRTWBW);

  // 7. Fin foot or sleeve of the fin types that have one, and the mean fin
  // efficiencies. The foot of every tube shape counts with its full
  // thickness: (DIFNRQ - DITUEQ) / 2 of a circular tube, DDFNRQ otherwise.
  float Pf = 0.0f;
  if (circular) {
    Pf = kPi * (Dr + Do) / 2.0f;
  } else if (shaped) {
    Pf = (shapePerimeter(2.0f * Tf + Me, 2.0f * Tf + Ne) + shapePerimeter(Me, Ne)) / 2.0f;
  }
  for (int k = 1; k <= nf; ++k) {
    const int type = t.JTPFNQ(k);
    const float tubes = static_cast<float>(b.NTUFNQ(k));
    if (type == 4 || type == 5 || type == 6 || type == 9) {
      const float den = t.CNEXMQ(k + 1) * Pf;
      float foot = 0.0f;
      if (circular) {
        ratio((t.DIFNRQ(k) - t.DITUEQ(k)) * P0, 2.0f * den, foot);
      } else {
        ratio(P0 * t.DDFNRQ(k), den, foot);
      }
      w.HRTWBW += tubes * foot / static_cast<float>(b.NTUBNQ);
    }
    if (b.NTUFNQ(k) <= 0) {
      raiseStatusMessage(5014, status, {}, {k});
      continue;
    }
    w.ESARFW(k) =
        static_cast<float>(b.NRPBNQ) * qh.ESARSQ(k) / static_cast<float>(t.NTUSPQ) / tubes;
  }

  // 8. Bubble and dew point of the tube side at the mean pressure.
  const float hi = utsinl.SHTSIU;
  const float ho = utsout.SHTSOU;
  if (qcntrl.JPHTSQ == 2) {
    const float p = (utsinl.PSTSIU + utsout.PSTSOU) / 2.0f;
    float x = 0.0f, slope = 0.0f;
    int flagB = 0, flagD = 0;
    float tb = s.TTTSBP, hb = s.SHTSBP, td = s.TTTSDP, hd = s.SHTSDP;
    streamTableServices().PPTVAL(1, 0, kBubblePoint, p, tb, hb, x, slope, flagB);
    streamTableServices().PPTVAL(1, 0, kDewPoint, p, td, hd, x, slope, flagD);
    if (flagB != 0 || flagD != 0 || !std::isfinite(hb) || !std::isfinite(hd)) {
      raiseStatusMessage(3076, status, {{p, kPressure}}, {}, qcntrl.JUNIT(2));
      monitorOutput(status);
      return;
    }
    s.TTTSBP = tb;
    s.SHTSBP = hb;
    s.TTTSDP = td;
    s.SHTSDP = hd;
  }

  // 9. Tube-side flows of the unit.
  g.GFTSUW = static_cast<float>(b.NRPBNQ) * NU * utsinl.GFTSIU;
  std::array<int, 1> unusedInts{};
  std::array<float, 1> nonCondensable{};
  std::array<float, 1> water{};
  PPCOPY(kNonCondensable, 1, 0, unusedInts, nonCondensable);
  PPCOPY(kWater, 1, 0, unusedInts, water);
  g.GFTSNW = nonCondensable[0] * g.GFTSUW;
  g.GFTSGW(1) = utsinl.XGTSIU * g.GFTSUW - g.GFTSNW;
  g.GFTSGW(2) = utsout.XGTSOU * g.GFTSUW - g.GFTSNW;
  g.GFTSLW(1) = (1.0f - utsinl.XGTSIU) * g.GFTSUW;
  g.GFTSLW(2) = (1.0f - utsout.XGTSOU) * g.GFTSUW;
  g.GFTSCW = std::fabs(g.GFTSLW(1) - g.GFTSLW(2));
  g.GFTSSW = water[0] * g.GFTSUW;

  // 10. Tube-side heat loads by region.
  tubeSideLoads(hi, ho, s.SHTSBP, s.SHTSDP, g.GFTSUW, w.QDTSTW);
  w.QDTOTW(1) = w.QDTSTW(1) + w.QDTSTW(2) + w.QDTSTW(3);
  if (qcntrl.JOPTNQ == 3 || qcntrl.JOPTNQ == 4) qtheat.QDTSIQ = std::fabs(w.QDTOTW(1));

  // 11. The X-side leaving the bundle, to the monitor file.
  const int steps = t.NTUSPQ;
  const int groups = std::min(tubeGroups.NTUGM, kLeavingGroups);
  const bool elements =
      qcntrl.JCNVGQ != 2 && steps <= kLeavingSteps && xsideLeaving.NTUSP == steps && groups >= 1;
  if (elements && monitor(9)) {
    const int n = steps * groups;
    printTable("HUMIDITY VARIATION LEAVING BUNDLE", xsideLeaving.GHARLU.data(), steps, groups);
    static std::array<float, kLeavingSteps * kLeavingGroups> celsius;
    for (int i = 0; i < n; ++i)
      celsius[static_cast<std::size_t>(i)] = xsideLeaving.TTARLU.flat(i) - kCelsius;
    printTable("TEMPERATURE VARIATION LEAVING BUNDLE", celsius.data(), steps, groups);
  }

  // 12. X-side enthalpies at the inlet and the outlet.
  const UARINL& ai = uarinl;
  const UAROUT& ao = uarout;
  const bool humid = qcntrl.JPHARQ == 2;
  // The air enters at the flow-weighted mean of its inlet distribution (the
  // inlet temperature itself without one), humid or dry: the state whose
  // enthalpy the marching's elements start from on average.
  const float tin = ai.TTARAU > 1.0f ? ai.TTARAU : ai.TTARIU;
  if (!xsideEnthalpy(ai.GHARIU, ai.PSARIU, tin, s.SHARI, s.SHARDI, s.TTARDI, status) ||
      !xsideEnthalpy(ao.GHAROU, ao.PSAROU, ao.TTAROU, s.SHARO, s.SHARDO, s.TTARDO, status)) {
    monitorOutput(status);
    return;
  }
  const float Hai = s.SHARI;
  const float Hao = s.SHARO;
  uarinl.SHARIU = Hai;
  uarout.SHAROU = Hao;

  // 13. X-side flows of the unit.
  g.GFARUW = NU * upunit.GFARBU;
  const float perDryAir = ai.GHARIU + 1.0f;  // kg humid air per kg dry air
  ratio(g.GFARUW, perDryAir, g.GFARNW);
  g.GFARGW(1) = ai.GHARIU * g.GFARNW;
  g.GFARGW(2) = ao.GHAROU * g.GFARNW;
  g.GFARSW = g.GFARGW(1);
  g.GFARLW(1) = 0.0f;
  g.GFARLW(2) = g.GFARSW - g.GFARGW(2);
  g.GFARCW = g.GFARLW(2) - g.GFARLW(1);

  // 14. X-side heat loads: sensible, latent at the mean latent heat of the
  // inlet and outlet dew points, and the liquid remainder.
  w.QDTOTW(2) = (Hai - Hao) * g.GFARUW;
  float cpIn = 0.0f;
  float latentIn = 0.0f;
  if (!humid) {
    w.QDXSTW(1) = w.QDTOTW(2);
    w.QDXSTW(2) = -kSmall;
    w.QDXSTW(3) = -kSmall;
  } else {
    cpIn = specificHeat(ai.GHARIU, ai.PSARIU, tin);
    const float cpOut = specificHeat(ao.GHAROU, ao.PSAROU, ao.TTAROU);
    w.QDXSTW(1) = (tin - ao.TTAROU) * (cpIn + cpOut) * g.GFARUW / 2.0f;
    float tdew = 0.0f;
    latentIn = latentAtDewPoint(ai.GHARIU, ai.PSARIU, tdew);
    const float latentOut = latentAtDewPoint(ao.GHAROU, ao.PSAROU, tdew);
    w.QDXSTW(2) = (latentIn + latentOut) * g.GFARCW / 2.0f;
    w.QDXSTW(3) = w.QDTOTW(2) - w.QDXSTW(1) - w.QDXSTW(2);
  }

  // 15. X-side heat load of every element leaving the last row. Without the
  // leaving state of this case's final sweep there are none: the tables are
  // emptied, so that no earlier case's loads stand for this one.
  if (!elements) xsideElementLoads = XsideElementLoads{};
  if (elements) {
    XsideElementLoads& e = xsideElementLoads;
    e.NTUSP = steps;
    const float perElement = static_cast<float>(b.NRPBNQ) * NU * upunit.GFARBU /
                             (static_cast<float>(b.NTUBNQ) * static_cast<float>(steps));
    static float Hij = 0.0f;  // kept, as the enthalpy of a skipped call
    for (int i = 1; i <= steps; ++i) {
      for (int j = 1; j <= groups; ++j) {
        const float wij = xsideLeaving.ghar(i, j);
        const float tij = xsideLeaving.ttar(i, j);
        float hdew = 0.0f, tdew = 0.0f;
        if (!xsideEnthalpy(wij, ao.PSAROU, tij, Hij, hdew, tdew, status)) {
          monitorOutput(status);
          return;
        }
        const float Gij = perElement * static_cast<float>(tubeGroups.NTUGR(j));
        float Cij = 0.0f;
        ratio((ai.GHARIU - wij) * Gij, perDryAir, Cij);
        e.total(i, j) = (Hai - Hij) * Gij;
        if (!humid) {
          e.sensible(i, j) = e.total(i, j);
          e.latent(i, j) = -kSmall;
          e.liquid(i, j) = -kSmall;
        } else {
          const float cpij = specificHeat(wij, ao.PSAROU, tij);
          e.sensible(i, j) = (cpIn + cpij) / 2.0f * Gij * (tin - tij);
          float tdewij = 0.0f;
          const float rij = latentAtDewPoint(wij, ao.PSAROU, tdewij);
          e.latent(i, j) = (latentIn + rij) * Cij / 2.0f;
          e.liquid(i, j) = e.total(i, j) - e.sensible(i, j) - e.latent(i, j);
        }
      }
    }
    if (monitor(9)) {
      printTable("X-SIDE GAS/VAP HEAT LOAD", e.QDXGDU.data(), steps, groups);
      printTable("X-SIDE LIQUID HEAT LOAD", e.QDXLDU.data(), steps, groups);
      printTable("X-SIDE LATENT HEAT LOAD", e.QDXCDU.data(), steps, groups);
      printTable("X-SIDE TOTAL HEAT LOAD", e.QDXTDU.data(), steps, groups);
    }
  }

  // 16. Heat balance of the two sides, per cent of the tube-side load.
  const float q1 = std::fabs(w.QDTOTW(1));
  const float q2 = std::fabs(w.QDTOTW(2));
  if (!(q1 > kNoLoad)) {
    s.balance = 0.0f;
    raiseStatusMessage(5012, status);
  } else {
    s.balance = std::fabs((q1 - q2) / q1) * 100.0f;
    if (s.balance > 10.0f) {
      raiseStatusMessage(5003, status, {{s.balance}});
    } else if (s.balance >= 5.0f) {
      raiseStatusMessage(5002, status, {{s.balance}});
    }
  }

  // 17. Duty ratio, calculated over specified.
  if (qtheat.QDTSIQ > kSmall) {
    w.QDRTUW = q1 / qtheat.QDTSIQ;
  } else if (qpbund.QDARIQ > kSmall) {
    w.QDRTUW = q1 / qpbund.QDARIQ;
  } else {
    w.QDRTUW = 0.0f;
  }

  // 18. Effective mean temperature difference.
  w.TDEFMW = 0.0f;
  if (w.HUTXBW > kSmall) ratio(q1, w.HTFACW * w.HUTXBW * w.ARBNBW * NU, w.TDEFMW);

  // 19.
  monitorOutput(status);
}

}  // namespace keld::engine
