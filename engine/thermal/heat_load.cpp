#include "engine/thermal/heat_load.h"

#include <cmath>
#include <initializer_list>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/stream_tables.h"

namespace keld::engine {

namespace {

constexpr int kTemperature = 3;  // unit kinds of the message values
constexpr int kHeatLoad = 6;
constexpr int kPressure = 12;
constexpr int kFromTemperature = 1;  // property modes of PPTVAL
constexpr int kFromEnthalpy = 2;
constexpr int kFromQuality = 3;
constexpr int kBubblePoint = 4;
constexpr int kDewPoint = 5;
constexpr float kNotGiven = 1e-20f;

HeatLoadState state;

// A quality of 1E-20 (strictly between 1E-21 and 1E-19) is not given.
bool notGiven(float x) { return x > 1e-21f && x < 1e-19f; }

// The heat-load messages print in the unit set of the tube-side process block.
void raise(int number, int& status, std::initializer_list<MessageReal> reals = {}) {
  raiseStatusMessage(number, status, reals, {}, qcntrl.JUNIT(2));
}

// A property point of the tube-side stream. A failed evaluation raises the
// fatal 3076 at the pressure of the call, and the outputs keep the values
// they had: nothing is formed from a failed call.
bool point(int mode, float p, float& t, float& h, float& x, int& status) {
  float tt = t;
  float hh = h;
  float xx = x;
  float w = 0.0f;
  int flag = 0;
  streamTableServices().PPTVAL(1, 0, mode, p, tt, hh, xx, w, flag);
  if (flag != 0 || !std::isfinite(tt) || !std::isfinite(hh) || !std::isfinite(xx)) {
    raise(3076, status, {{p, kPressure}});
    return false;
  }
  t = tt;
  h = hh;
  x = xx;
  return true;
}

void inputTrace() {
  const UTSINL& i = utsinl;
  const UTSOUT& o = utsout;
  writeTraceBlock("S/R IQLOAD INPUT TRACE", {},
                  {{"JPHTSQ", qcntrl.JPHTSQ},
                   {"MONTRQ", qdvice.MONTRQ},
                   {"NBNBYQ", qgunit.NBNBYQ},
                   {"NBYUNQ", qgunit.NBYUNQ},
                   {"JMNTRQ(6)", qmontr.JMNTRQ(6)},
                   {"JMNTRQ(15)", qmontr.JMNTRQ(15)},
                   {"JMNTRQ(16)", qmontr.JMNTRQ(16)}});
  writeTraceBlock("", {{"GFTSIU", i.GFTSIU},
                       {"PSTSIU", i.PSTSIU},
                       {"TTTSIU", i.TTTSIU},
                       {"XGTSIU", i.XGTSIU},
                       {"PSTSOU", o.PSTSOU},
                       {"TTTSOU", o.TTTSOU},
                       {"XGTSOU", o.XGTSOU}});
  writeTraceBlock("", {{"QDARIQ", qpbund.QDARIQ}, {"QDTSIQ", qtheat.QDTSIQ}});
}

void monitorOutput(int status) {
  const UTSINL& i = utsinl;
  const UTSOUT& o = utsout;
  const HeatLoadState& s = state;
  constexpr float kCelsius = 273.15f;
  writeTraceBlock("S/R IQLOAD MONITOR OUTPUT", {{"SYSPR", s.SYSPR},
                                                {"TTTSBP", s.TTTSBP - kCelsius},
                                                {"TTTSDP", s.TTTSDP - kCelsius},
                                                {"SHTSBP", s.SHTSBP},
                                                {"SHTSDP", s.SHTSDP}});
  writeTraceBlock("", {{"PSTSIU", i.PSTSIU},
                       {"TTTSIU", i.TTTSIU - kCelsius},
                       {"SHTSIU", i.SHTSIU},
                       {"XGTSIU", i.XGTSIU},
                       {"PSTSOU", o.PSTSOU},
                       {"TTTSOU", o.TTTSOU - kCelsius},
                       {"SHTSOU", o.SHTSOU},
                       {"XGTSOU", o.XGTSOU}});
  writeTraceBlock("",
                  {{"GFTSIU", i.GFTSIU},
                   {"GFTHIU", i.GFTHIU},
                   {"GFTHOU", o.GFTHOU},
                   {"QDTSI", s.QDTSI},
                   {"QDTST(1)", s.QDTST[0]},
                   {"QDTST(2)", s.QDTST[1]},
                   {"QDTST(3)", s.QDTST[2]}},
                  {{"IERFTL", status}});
}

// One end of the stream (the inlet or the outlet): its state at the inlet
// pressure `p` from its given temperature `t` and quality `x`, the quality
// reconciled with the tables. `checks` runs the checks of that end; the
// message numbers are those of the end, the second of each pair raised when
// the pressure `quoted` lies below 1E6 Pa. Returns false when the case
// cannot go on (3033/3034/3068 or a failed property evaluation).
struct EndMessages {
  int qualityChanged;     // the recomputed single-phase quality differs (0: none)
  int qualityChangedLow;  // the same below 1E6 Pa
  bool upwardOnly;        // only a recomputed quality above the given one is reported
  int unmatched;          // the two-phase quality cannot be matched (fatal)
  int unmatchedLow;
  int temperature;  // the given temperature does not fit the quality
  int temperatureLow;
};

bool endState(float p, float quoted, float messagePressure, float& t, float& h, float& x,
              bool checks, const EndMessages& m, int& status) {
  if (qcntrl.JPHTSQ != 2 || notGiven(x)) {
    return point(kFromTemperature, p, t, h, x, status);
  }
  const float x0 = x;
  if (x0 < 1e-5f || x0 > 1.00001f) {
    if (!point(kFromTemperature, p, t, h, x, status)) return false;
    const float change = m.upwardOnly ? x - x0 : std::fabs(x - x0);
    if (checks && change > 0.01f) {
      raise(quoted < 1e6f ? m.qualityChangedLow : m.qualityChanged, status,
            {{x0}, {quoted, kPressure}, {t, kTemperature}, {x}});
    }
    return true;
  }
  const float t0 = t;
  if (!point(kFromQuality, p, t, h, x, status)) return false;
  if (!checks) return true;
  if (std::fabs(x - x0) > 0.01f) {
    raise(quoted < 1e6f ? m.unmatchedLow : m.unmatched, status,
          {{t, kTemperature}, {quoted, kPressure}, {x0}});
    return false;
  }
  x = x0;
  const bool offSaturation = (x0 >= 0.99999f && t - t0 > 0.1f) ||
                             (x0 > 1e-5f && x0 < 0.99999f && std::fabs(t - t0) > 0.1f);
  if (offSaturation) {
    raise(quoted < 1e6f ? m.temperatureLow : m.temperature, status,
          {{t0, kTemperature}, {messagePressure, kPressure}, {x0}, {t, kTemperature}});
    return true;
  }
  // The given temperature stands; the state is recomputed at it.
  t = t0;
  if (x0 >= 0.99999f || x0 <= 1e-5f) return point(kFromTemperature, p, t, h, x, status);
  float ts = t0;
  return point(kFromQuality, p, ts, h, x, status);
}

// Heat released by the tube-side stream in its vapour, two-phase and liquid
// zones between the enthalpies hi and ho, for the flow f.
void zoneLoads(float hi, float ho, float hb, float hd, float f) {
  float* q = state.QDTST;
  if (hi == ho) {
    q[0] = q[1] = q[2] = 1e-5f;
    return;
  }
  const bool cooled = hi > ho;
  q[0] = q[1] = q[2] = cooled ? 1e-5f : -1e-5f;
  switch (qcntrl.JPHTSQ) {
  case 1: q[2] = (hi - ho) * f; return;
  case 3: q[0] = (hi - ho) * f; return;
  case 2: break;
  default: return;
  }
  if (cooled) {
    if (hi > hd) {
      if (ho < hd) {
        q[0] = (hi - hd) * f;
        if (ho <= hb) {
          q[1] = (hd - hb) * f;
          q[2] = (hb - ho) * f;
        } else {
          q[1] = (hd - ho) * f;
        }
      } else {
        q[0] = (hi - ho) * f;
      }
    } else if (hb <= hi) {
      if (hb <= ho) {
        q[1] = (hi - ho) * f;
      } else {
        q[1] = (hi - hb) * f;
        q[2] = (hb - ho) * f;
      }
    } else {
      q[2] = (hi - ho) * f;
    }
    return;
  }
  if (ho > hd) {
    if (hi < hd) {
      q[0] = (hd - ho) * f;
      if (hi <= hb) {
        q[1] = (hb - hd) * f;
        q[2] = (hi - hb) * f;
      } else {
        q[1] = (hi - hd) * f;
      }
    } else {
      q[0] = (hi - ho) * f;
    }
  } else if (hb <= ho) {
    if (hb <= hi) {
      q[1] = (hi - ho) * f;
    } else {
      q[1] = (hb - ho) * f;
      q[2] = (hi - hb) * f;
    }
  } else {
    q[2] = (hi - ho) * f;
  }
}

// Steps 2 to 9: the states, the direction check, the zone loads, the duty
// check and the header flows. Returns early where the case cannot go on.
void setUp(int& status) {
  UTSINL& in = utsinl;
  UTSOUT& out = utsout;
  HeatLoadState& s = state;
  const int option = qcntrl.JOPTNQ;
  s.SYSPR = 0.5f * (in.PSTSIU + out.PSTSOU);

  if (qcntrl.JPHTSQ == 2) {
    float x = 0.0f;
    if (!point(kBubblePoint, in.PSTSIU, s.TTTSBP, s.SHTSBP, x, status)) return;
    if (!point(kDewPoint, in.PSTSIU, s.TTTSDP, s.SHTSDP, x, status)) return;
    if (std::fabs(s.TTTSBP - s.TTTSDP) > 1e-5f) {
      if (option != 1 && in.XGTSIU > 1e-5f) raise(3044, status);
      if (option == 1 && out.XGTSOU > 1e-5f) raise(3045, status);
      in.XGTSIU = kNotGiven;
      out.XGTSOU = kNotGiven;
    }
  }

  // The pressure quoted in the temperature messages: the property tables'
  // pressure dependence is not kept in this build, so the inlet pressure at
  // which the states are evaluated.
  const float p = in.PSTSIU;
  constexpr EndMessages kInlet{3046, 3046, false, 3033, 3033, 3048, 3064};
  if (!endState(p, in.PSTSIU, in.PSTSIU, in.TTTSIU, in.SHTSIU, in.XGTSIU, option != 1, kInlet,
                status)) {
    return;
  }

  const float tSpec = out.TTTSOU;
  constexpr EndMessages kOutlet{3047, 3067, true, 3034, 3068, 3049, 3065};
  const bool outletChecks = option >= 1 && option <= 5;
  const bool firstCase = qcntrl.JPHTSQ != 2 || notGiven(out.XGTSOU);
  if (!endState(p, out.PSTSOU, out.PSTSOU, out.TTTSOU, out.SHTSOU, out.XGTSOU, outletChecks,
                kOutlet, status)) {
    return;
  }
  if (firstCase) {
    // The enthalpy at the inlet pressure gives the state at the outlet pressure.
    if (!point(kFromEnthalpy, out.PSTSOU, out.TTTSOU, out.SHTSOU, out.XGTSOU, status)) return;
  }

  if ((qcntrl.JSTHTQ == 1 && out.TTTSOU < in.TTTSIU) ||
      (qcntrl.JSTHTQ == 2 && in.TTTSIU < out.TTTSOU)) {
    raise(3066, status, {{tSpec, kTemperature}, {in.TTTSIU, kTemperature}});
  }

  const float flow = static_cast<float>(qgbund.NRPBNQ) * static_cast<float>(qgunit.NBNBYQ) *
                     static_cast<float>(qgunit.NBYUNQ) * in.GFTSIU;
  zoneLoads(in.SHTSIU, out.SHTSOU, s.SHTSBP, s.SHTSDP, flow);
  s.QDTSI = flow <= 1e-5f ? 0.0f : s.QDTST[0] + s.QDTST[1] + s.QDTST[2];

  QTHEAT& th = qtheat;
  const float given = std::fabs(th.QDTSIQ);
  const float stream = std::fabs(s.QDTSI);
  // (given - stream) / stream > 0.05, without dividing by a load of 0.
  if (th.QDTSIQ > 1e-5f && option != 8 && given - stream > 0.05f * stream) {
    const int number = th.QDTSIQ >= 1e6f || s.QDTSI >= 1e6f ? 3056 : 3057;
    raise(number, status, {{given, kHeatLoad}, {stream, kHeatLoad}});
  }
  if ((qpbund.QDARIQ <= 1e-20f && th.QDTSIQ <= 1e-20f) || option == 8) th.QDTSIQ = stream;

  const QGUNIT& u = qgunit;
  if (qcntrl.JPHTSQ == 2 && u.JSHFAQ > 2) {
    if (qgbund.NTSPSQ > 1) raise(3060, status);
    if (qtheat.JFDTSQ > 1) raise(3061, status);
  }
  setHeaderFlows();
}

}  // namespace

void setHeaderFlows() {
  UTSINL& in = utsinl;
  UTSOUT& out = utsout;
  in.GFTHIU = in.GFTSIU;
  out.GFTHOU = in.GFTSIU;
  const bool downflow = qtheat.JFDTSQ < 0;
  const float twice = 2.0f * in.GFTSIU;
  if (qgunit.JSHFAQ == 3) {
    in.GFTHIU = downflow ? twice : in.GFTSIU;
    out.GFTHOU = downflow ? in.GFTSIU : twice;
  } else if (qgunit.JSHFAQ == 4) {
    in.GFTHIU = downflow ? in.GFTSIU : twice;
    out.GFTHOU = downflow ? twice : in.GFTSIU;
  }
}

const HeatLoadState& heatLoadState() { return state; }

void IQLOAD(int& status) {
  state = HeatLoadState{};
  if (qmontr.JMNTRQ(6) == 1) inputTrace();
  setUp(status);
  if (qmontr.JMNTRQ(15) == 1 || qmontr.JMNTRQ(16) == 1) monitorOutput(status);
}

}  // namespace keld::engine
