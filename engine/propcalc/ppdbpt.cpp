#include "engine/propcalc/ppdbpt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/common/value_helpers.h"
#include "engine/propdata/nel40.h"

namespace keld::engine {
namespace {

// Databank requests of PPDBPT.
constexpr int kConstants = 1;
constexpr int kLiquidAt = 2;
constexpr int kVapourAt = 3;
constexpr int kSaturationAt = 5;

// Elements of the databank's phase vectors.
constexpr int kDensity = 1;
constexpr int kSpecificHeat = 2;
constexpr int kEnthalpy = 3;
constexpr int kViscosity = 5;
constexpr int kConductivity = 6;
constexpr int kSurfaceTension = 7;
constexpr int kSatTemperature = 11;

struct Answer {
  NelConstants constants;
  NelValues liq, vap;
  int status = 0;
};

// One request for a single databank component. A request that the databank
// refuses (its checks: status 2 or from 200 on) returns no values; the first
// such refusal is what the record's status reports.
class Databank {
 public:
  explicit Databank(int code) : code_(code) {}

  Answer ask(int request, float t, float p) {
    Answer a;
    const int numbers[1] = {code_};
    const float fractions[1] = {1.0f};
    std::string names[1];
    int polar[1] = {0};
    int phase = 0;
    NelValues lt, lp, vt, vp;
    NelStatuses ls, vs;
    NELPRP(request, 1, t, p, 1, numbers, fractions, phase, names, polar, a.constants, a.liq, a.vap,
           lt, lp, vt, vp, ls, vs, a.status);
    last_ = a.status;
    if (refused_ == 0 && (a.status == 2 || a.status >= 200)) refused_ = a.status;
    return a;
  }
  int status() const { return refused_ != 0 ? refused_ : last_; }

 private:
  int code_;
  int last_ = 0;
  int refused_ = 0;
};

enum class Phase { kTwoPhase, kVapour, kLiquid };

}  // namespace

void PPDBPT(int code, int option, int mode, int unused4, int unused5, PropertyPoint& record,
            int& status) {
  (void)unused4;
  (void)unused5;
  status = 0;
  // The steam-mixture K-values pass a databank part by its negative part number.
  Databank bank(std::abs(code));
  const int m = mode < 0 ? 1 : mode;
  const float p = std::fabs(record(21));
  float t = record(22), h = record(23), x = record(24);

  // 2. Constants.
  const Answer c = bank.ask(kConstants, t, p);
  const float mw = c.constants(1);
  const float c2 = c.constants(2);
  const float pc = c.constants(3);

  NelValues liqW, vapW;
  float lh = 0.0f, ts = 0.0f;
  Phase state = Phase::kVapour;
  // Five corrections of T towards the given enthalpy along the phase's cp.
  const auto towardsEnthalpy = [&](int request, Answer& a, auto bound) {
    for (int k = 0; k < 5; ++k) {
      const NelValues& v = request == kVapourAt ? a.vap : a.liq;
      t = bound((h - v(kEnthalpy)) / v(kSpecificHeat) + t);
      a = bank.ask(request, t, p);
    }
  };

  if (p <= pc) {
    // 3. Below the critical pressure: the saturation state decides the phase.
    const Answer sat = bank.ask(kSaturationAt, t, p);
    ts = sat.liq(kSatTemperature);
    const float hls = sat.liq(kEnthalpy);
    const float hvs = sat.vap(kEnthalpy);
    lh = hvs - hls;
    state = Phase::kTwoPhase;
    if (m == 1) {
      if (t > ts + 0.01f) state = Phase::kVapour;
      if (t < ts - 0.01f) state = Phase::kLiquid;
    } else if (m == 2) {
      if (h > hvs) {
        state = Phase::kVapour;
        if (VALSET(t) && t < ts) t = ts;
        if (!VALSET(t)) t = (h - hvs) / sat.vap(kSpecificHeat) + ts;
      } else if (h < hls) {
        state = Phase::kLiquid;
        if (VALSET(t) && t > ts) t = ts;
        if (!VALSET(t)) t = (h - hls) / sat.liq(kSpecificHeat) + ts;
      }
    } else if (m == 3) {
      t = ts;
      h = (1.0f - x) * hls + x * hvs;
      if (x < 1.0e-5f) state = Phase::kLiquid;
      if (x > 0.99999f) state = Phase::kVapour;
    }

    if (state == Phase::kTwoPhase) {
      liqW = sat.liq;
      vapW = sat.vap;
      if (m == 1) {
        x = mode == -1 ? 1.0f : (mode == -2 ? x : 0.0f);
        h = (1.0f - x) * hls + x * hvs;
      } else if (m == 2) {
        t = ts;
        x = (h - hls) / (hvs - hls);
      }
    } else if (state == Phase::kVapour) {
      x = 1.0f;
      Answer v = bank.ask(kVapourAt, t, p);
      if (m == 2) towardsEnthalpy(kVapourAt, v, [&](float tt) { return std::max(tt, ts); });
      if (m == 1) h = v.vap(kEnthalpy);
      vapW = v.vap;
      liqW = sat.liq;
      liqW(kEnthalpy) = hls + sat.liq(kSpecificHeat) * (t - ts);
    } else {
      x = 0.0f;
      Answer l = bank.ask(kLiquidAt, t, p);
      if (m == 2) towardsEnthalpy(kLiquidAt, l, [&](float tt) { return std::min(tt, ts); });
      if (m == 1) h = l.liq(kEnthalpy);
      liqW = l.liq;
      vapW = sat.vap;
      vapW(kEnthalpy) = hvs + sat.vap(kSpecificHeat) * (t - ts);
    }
  } else {
    // 4. Above the critical pressure: a vapour, 400 K when no temperature is
    // given; the liquid values are the databank's liquid at T.
    x = 1.0f;
    if (!VALSET(t)) t = 400.0f;
    Answer v = bank.ask(kVapourAt, t, p);
    if (m == 2)
      towardsEnthalpy(kVapourAt, v, [](float tt) { return tt; });
    else
      h = v.vap(kEnthalpy);
    vapW = v.vap;
    liqW = bank.ask(kLiquidAt, t, p).liq;
  }

  // 5. Side evaluations for the slopes.
  const Answer vUp = bank.ask(kVapourAt, t + 1.0f, p);
  const Answer lDown = bank.ask(kLiquidAt, t - 1.0f, p);
  const Answer satDown = bank.ask(kSaturationAt, t, 0.99f * p);

  // 6. The record.
  const int n = option > 1 ? 50 : 30;
  for (int k = 1; k <= n; ++k) {
    if (k < 21 || k > 25) record(k) = 0.0f;
  }
  record(22) = t;
  record(23) = h;
  record(24) = x;
  record(8) = lh;
  record(9) = mw;
  record(1) = liqW(kDensity);
  record(2) = liqW(kSpecificHeat);
  record(3) = liqW(kViscosity);
  record(4) = liqW(kConductivity);
  record(5) = liqW(kSurfaceTension);
  record(11) = vapW(kDensity);
  record(12) = vapW(kSpecificHeat);
  record(13) = vapW(kViscosity);
  record(14) = vapW(kConductivity);
  record(15) = 0.0f;
  record(7) = (lDown.liq(kDensity) - liqW(kDensity)) / liqW(kDensity);
  record(17) = (vapW(kDensity) - vUp.vap(kDensity)) / vapW(kDensity);
  if (p <= pc) record(18) = record(19) = ts;
  // Slope of the saturation temperature in ln P, from the saturation
  // temperature at 0.99 P: dTs / d ln P = (Ts - Ts') / (ln P - ln 0.99 P),
  // with -ln 0.99 = 0.010050327, positive as the slope of a rising line.
  if (p < pc) record(6) = (ts - satDown.liq(kSatTemperature)) / 0.010050327f;
  record(16) = record(6);
  // dT/dh of the state: 0 on the saturation line of a pure component.
  if (state == Phase::kVapour) record(25) = 1.0f / vapW(kSpecificHeat);
  if (state == Phase::kLiquid) record(25) = 1.0f / liqW(kSpecificHeat);
  if (state == Phase::kTwoPhase) record(25) = 0.0f;
  record(26) = lh;
  record(27) = pc;
  record(28) = c2;
  record(29) = std::log(liqW(kViscosity) / lDown.liq(kViscosity));
  record(20) = static_cast<float>(n);
  if (n == 50) {
    record(35) = liqW(kEnthalpy);
    record(36) = vapW(kEnthalpy);
    record(37) = record(38) = mw;
  }
  status = bank.status();
}

}  // namespace keld::engine
