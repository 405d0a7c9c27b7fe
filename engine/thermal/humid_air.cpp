#include "engine/thermal/humid_air.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "engine/common/commons.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/thermal/stream_tables.h"

namespace keld::engine {

namespace {

// Molar masses of dry air and water (kg/kmol) and their ratio, as the mixture
// rules of the humid-air property set take them.
constexpr float kAirMolarMass = 28.96f;
constexpr float kWaterMolarMass = 18.0f;
constexpr float kMolarMassRatio = 0.621547f;

// Temperature limits of the X-side conversion, K.
constexpr float kLowestTemperature = 50.0f;
constexpr float kHighestDryAir = 1301.0f;
constexpr float kHighestOther = 2001.0f;

// Vapour specific heat (J/kg K) of humid air whose dew point lies at or below 0 deg C.
constexpr float kColdVapourCp = 1864.0f;

float dryEnthalpy(float p, float t) {
  float h = 0.0f;
  DRYPRP(p, t, h, 4);
  return h;
}

// The dry-air enthalpy polynomial of DRYPRP code 4 (t up to 900 K) with the
// power t^1.42 given, so that the search below can share that power with the
// specific heat.
float enthalpyPolynomial(float pa, float t, float t142) {
  return 4186.8f * (0.25044f * t - 4.404e-5f * t * t + 6.97e-8f * t * t * t -
                    2.5e-11f * t * t * t * t - 260.56f * pa / t142 - 66.313f);
}

// The enthalpy of DRYPRP code 4 (identical to it) and its derivative in t,
// the specific heat of code 1, from one power of t; with two bounds for the
// search below: how far the specific heat may miss the enthalpy's own slope
// at t (J/kg K: the rounded coefficients of code 1, 370 against 1.42 times
// 260.56 and 2.09E-7 against 3 times 6.97E-8), and how fast that slope may
// change (J/kg K2) from t up and down to 0.95 t on the same side of 900 K.
struct EnthalpySlope {
  float h;
  float cp;
  // The two bounds, formed only where the search asks for them: the
  // pressure term pa / t^2.42 of t <= 900 K (the other side has its own
  // constants) and the divisor of a mixture's (1 + w, 1 for dry air).
  float t;
  float pressureTerm;
  bool high;
  float divisor;
  float cpMiss() const {
    return (high ? 0.0f : 4186.8f * (1.1e-10f * t * t + 0.006f * pressureTerm)) / divisor;
  }
  float cpSlope() const {
    return (high ? 0.19f : 4186.8f * (8.9e-5f + 1.2f * 895.4f * pressureTerm / t)) / divisor;
  }
};
EnthalpySlope dryEnthalpySlope(float p, float t) {
  const float pa = p * 9.869e-6f;
  if (t <= 900.0f) {
    const float t142 = std::pow(t, 1.42f);
    const float pressureTerm = std::fabs(pa) / (t142 * t);
    // The enthalpy's second derivative is 4186.8 (-895.4 pa / t^3.42 -
    // 8.808E-5 + 4.182E-7 t - 3E-10 t^2): the polynomial stays within 8.9E-5
    // in size up to 900 K, and the pressure term falls with t, so that
    // (1/0.95)^3.42 < 1.2 covers it from 0.95 t.
    return {enthalpyPolynomial(pa, t, t142),
            4186.8f * (0.25044f + 370.0f * pa / (t142 * t) - 8.808e-5f * t + 2.09e-7f * t * t -
                       1e-10f * t * t * t),
            t,
            pressureTerm,
            false,
            1.0f};
  }
  // Above 900 K the specific heat is the enthalpy's exact slope.
  return {1000.0f * (0.952f * t + 9.5e-5f * t * t - 267.126f),
          1000.0f * (0.952f + 0.00019f * t),
          t,
          0.0f,
          true,
          1.0f};
}

float water(float t, int code) {
  float value = 0.0f;
  WATPRP(value, t, code);
  return value;
}

// Saturation pressure of water (Pa) at t (deg C), an exponential fit. At and
// below -228.6 deg C, where the fit has its pole, it is 0, the fit's limit
// from above: no water vapour. So is a pressure below the smallest normal
// float (below about -190 deg C), which the calculation would only carry on
// as a denormal number.
float saturationPressure(float t) {
  constexpr float kSmallestExponent = -87.0f;  // exp(-87) = 1.6E-38
  const float shifted = t + 228.6f;
  if (!(shifted > 0.0f)) return 0.0f;
  const float exponent = 23.2189f - 3842.56f / shifted;
  return exponent < kSmallestExponent ? 0.0f : std::exp(exponent);
}

// Highest pressure of the saturation line, Pa: the critical pressure of
// water (IAPWS R6-95(2018), 22.064 MPa). Above it there is no saturation
// temperature; the line's value at its end is given.
constexpr float kCriticalPressure = 22.064e6f;

// Saturation temperature (deg C) at a vapour pressure p > 0 (Pa): the
// inverse of the saturation pressure fit above, t = 3842.56 / (23.2189 -
// ln p) - 228.6, so that the two are one line at every temperature, over
// (supercooled) water below 0 deg C as well as above: the dew point of
// saturated air is its dry bulb, and a humidity given as a relative
// humidity comes back to it. (A polynomial in ln p of its own would differ
// from the pressure fit by up to 0.15 K between 0 and 60 deg C.) Finite for
// every pressure above 0: towards 0 Pa it falls to the fit's pole.
float saturationLineTemperature(float p) {
  const float denominator = 23.2189f - std::log(std::min(p, kCriticalPressure));
  return 3842.56f / denominator - 228.6f;
}

// Saturation temperature (deg C) at pressure p (Pa).
float saturationTemperature(float p) {
  float t = 0.0f;
  WATPRP(p, t, 12);
  return t;
}

// Stores a message of the X-side conversion and sets status to its severity.
void raiseConversionMessage(int number, std::initializer_list<MessageReal> reals,
                            std::initializer_list<int> ints, int& status) {
  const MessageEntry* entry = messageEntry(number);
  status = entry != nullptr ? entry->severity : 1;
  raiseMessage(number, reals, ints, qcntrl.JUNOPQ);
}

// Temperature t outside 50 K to upper: 4023 at the tube step in the design
// option, 4013 at the tube, pass and row otherwise.
void raiseTemperature(float t, float upper, int& status) {
  constexpr int kTemperatureKind = 3;
  const std::initializer_list<MessageReal> reals{
      {t, kTemperatureKind}, {kLowestTemperature, kTemperatureKind}, {upper, kTemperatureKind}};
  if (qcntrl.JOPTNQ == 10) {
    raiseConversionMessage(4023, reals, {messagePosition.step}, status);
  } else {
    raiseConversionMessage(
        4013, reals, {messagePosition.tube, messagePosition.pass, messagePosition.row}, status);
  }
}

// Whether the Newton step from t to next lands within half the tolerance of
// the target without a further trial: the enthalpy there misses it by at
// most the specific heat's miss of the slope times the step plus half the
// bound on the slope's change times the step squared, for a step within 5 %
// of t that does not cross the enthalpy's switch at 900 K. The other half
// of the tolerance covers the rounding of a trial.
bool stepMeetsTolerance(float t, float next, const EnthalpySlope& e, float tolerance) {
  const float step = std::fabs(next - t);
  constexpr float kSwitch = 900.0f;
  return step <= 0.05f * t && (t <= kSwitch) == (next <= kSwitch) &&
         e.cpMiss() * step + 0.5f * e.cpSlope() * step * step <= 0.5f * tolerance;
}

// The temperature whose enthalpy is h, in the bracket [lo, hi]: the first
// trial is `start`, each further one a Newton step on the enthalpy and its
// slope, the specific heat, kept inside the bracket that the trials so far
// leave (a step that would leave it, or a slope that is no slope, halves the
// bracket instead). The search ends when a trial's enthalpy lies within
// `tolerance` of h, t then taking one last Newton correction, which stays
// inside the bracket, or when the Newton step from a trial is short enough
// to meet the tolerance on its own (stepMeetsTolerance), t then taking that
// step; after `limit` trials without either, with message 6006 and t at the
// last trial.
template <typename Enthalpy>
void searchTemperature(float h, float lo, float hi, float start, float tolerance, int limit,
                       const Enthalpy& enthalpy, float& t, int& status) {
  t = start;
  for (int count = 1;; ++count) {
    const EnthalpySlope e = enthalpy(t);
    const float difference = e.h - h;
    if (e.h > h) hi = t;
    if (e.h < h) lo = t;
    // Specific heats of the air lie near 1000 J/kg K; one below 1 is no slope.
    const bool sloped = e.cp > 1.0f;
    const float next = sloped ? t - difference / e.cp : t;
    const bool inside = sloped && std::isfinite(next) && next > lo && next < hi;
    if (std::fabs(difference) <= tolerance) {
      if (inside) t = next;
      return;
    }
    if (inside && stepMeetsTolerance(t, next, e, tolerance)) {
      t = next;
      return;
    }
    if (count >= limit) {
      raiseConversionMessage(6006, {}, {}, status);
      return;
    }
    t = inside ? next : 0.5f * (lo + hi);
  }
}

// The number of enthalpy evaluations the humid-air search may take: the
// twenty-one of a bisection over its whole range.
constexpr int kSearchLimit = 21;

// The caller's estimate when it lies inside [lo, hi], else the midpoint.
float startingTrial(float estimate, float lo, float hi) {
  return std::isfinite(estimate) && estimate >= lo && estimate <= hi ? estimate : 0.5f * (lo + hi);
}

void dryAir(float p, float& h, float& t, int mode, float upper, int& status) {
  if (mode == 1) {
    h = dryEnthalpy(p, t);
    return;
  }
  // Bisection on t over 100 K about an estimate from the enthalpy. It stays a
  // bisection: its result is the midpoint where the 10 J/kg tolerance is
  // first met, about 0.01 K from the root, and the design search, which
  // converts dry air this way, carries such differences into its result.
  const float t0 = 284.0f + 0.000902f * h;
  float lo = t0 - 50.0f;
  float hi = t0 + 50.0f;
  float error = 1000.0f;
  for (int count = 1;; ++count) {
    if (error <= 10.0f) return;
    t = 0.5f * (lo + hi);
    if (t < kLowestTemperature || t > upper) {
      raiseTemperature(t, upper, status);
      return;
    }
    const float hc = dryEnthalpy(p, t);
    error = std::fabs(h - hc);
    if (hc > h) hi = t;
    if (hc < h) lo = t;
    if (count > 20) {
      raiseConversionMessage(6006, {}, {}, status);
      return;
    }
  }
}

// Two inputs are the same when their bits are: a memo keyed so gives exactly
// what the calculation would.
bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// What the enthalpy of humid air takes from its moisture alone: the dew point
// at the vapour pressure and the water properties there. They depend on the
// humidity ratio and the pressure only, which stay the same over most of a
// bundle, so the last pair's values are kept and used again for that pair.
struct MoistureState {
  float w = 0.0f;
  float p = 0.0f;
  bool known = false;
  float tdew = 0.0f;        // dew point, K
  float cpV = 0.0f;         // vapour specific heat above the dew point
  float liquidHeat = 0.0f;  // liquid heated from 0 deg C to the dew point, J/kg
  float latent = 0.0f;      // latent heat at the dew point
  float hdew = 0.0f;        // enthalpy at the dew point, J/kg of humid air
};

const MoistureState& moistureState(float w, float p) {
  static MoistureState m;
  if (m.known && sameBits(m.w, w) && sameBits(m.p, p)) return m;
  m.known = false;
  const float pv = w / (w + 0.622f) * p;
  const float td = saturationTemperature(pv);
  const float cpL = water(td, 2);
  m.latent = water(td, 10);
  m.cpV = td > 0.0f ? water(td, 5) : kColdVapourCp;
  m.tdew = td + 273.15f;
  m.liquidHeat = cpL * (m.tdew - 273.15f);
  m.hdew = (dryEnthalpy(p, m.tdew) + w * (m.liquidHeat + m.latent)) / (1.0f + w);
  m.w = w;
  m.p = p;
  m.known = true;
  return m;
}

// Humid air: the moisture is taken as liquid heated from 0 deg C to the dew
// point, evaporated there and superheated as vapour to the temperature.
void humidAir(float w, float p, float& h, float& t, float& hdew, float& tdew, int mode,
              int& status) {
  const MoistureState& m = moistureState(w, p);
  const float cpV = m.cpV;
  const float liquidHeat = m.liquidHeat;
  const float latent = m.latent;
  tdew = m.tdew;
  hdew = m.hdew;
  // The enthalpy at a temperature and its slope, the humid air's specific heat.
  const auto slope = [&](float temp) {
    const EnthalpySlope dry = dryEnthalpySlope(p, temp);
    return EnthalpySlope{(dry.h + w * (cpV * (temp - tdew) + liquidHeat + latent)) / (1.0f + w),
                         (dry.cp + w * cpV) / (1.0f + w),
                         dry.t,
                         dry.pressureTerm,
                         dry.high,
                         1.0f + w};
  };
  if (mode == 1) {
    h = slope(t).h;
    return;
  }
  // The search covers the whole range, from the caller's temperature when
  // that lies in it. The tolerance is relative to the target, but never below
  // 1 J/kg (about 0.001 K): a target at or below zero would otherwise never
  // be met.
  const float tolerance = std::max(2.0e-5f * h, 1.0f);
  searchTemperature(h, kLowestTemperature, kHighestOther,
                    startingTrial(t, kLowestTemperature, kHighestOther), tolerance, kSearchLimit,
                    slope, t, status);
}

// The water properties of humid air at its dew point, which depend on the
// humidity ratio and the pressure only (the dew point is kept at 0.01 deg C
// or above); the last pair's are kept, as for the enthalpy above.
struct DewWater {
  float w = 0.0f;
  float p = 0.0f;
  bool known = false;
  float rhoL = 0.0f, cpL = 0.0f, muL = 0.0f, kL = 0.0f;  // liquid
  float cpV = 0.0f, muV = 0.0f, kV = 0.0f;               // saturated vapour
};

const DewWater& dewWater(float w, float p) {
  static DewWater d;
  if (d.known && sameBits(d.w, w) && sameBits(d.p, p)) return d;
  d.known = false;
  const float pv = w / (w + kMolarMassRatio) * p;
  float tDew = saturationTemperature(pv);
  if (tDew < 0.01f) tDew = 0.01f;
  d.rhoL = water(tDew, 1);
  d.cpL = water(tDew, 2);
  d.muL = water(tDew, 3);
  d.kL = water(tDew, 4);
  d.cpV = water(tDew, 5);
  d.muV = water(tDew, 6);
  d.kV = water(tDew, 7);
  d.w = w;
  d.p = p;
  d.known = true;
  return d;
}

// The properties AIRPRP gives of dry air (phase 1 and below) or humid air
// (phase 2). The wall of one element is asked for twice, once per phase of
// the outside stream, so the last point's properties are kept and given again
// for the same humidity ratio, pressure, temperature and phase.
struct AirProperties {
  float w = 0.0f;
  float p = 0.0f;
  float t = 0.0f;
  int phase = 0;
  bool known = false;
  float rho = 0.0f, rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, k = 0.0f, kL = 0.0f;
};

const AirProperties& airProperties(float w, float p, float t, int phase) {
  static AirProperties a;
  if (a.known && a.phase == phase && sameBits(a.w, w) && sameBits(a.p, p) && sameBits(a.t, t))
    return a;
  a.known = false;
  a.rhoL = a.cpL = a.muL = a.kL = 0.0f;
  // The dry air's density of code 5 (its compressibility with two
  // exponentials) is the answer of phase 1 only: humid air takes the ideal
  // gas of the mixture below.
  if (phase != 2) DRYPRP(p, t, a.rho, 5);
  DRYPRP(p, t, a.cp, 1);
  DRYPRP(p, t, a.mu, 2);
  DRYPRP(p, t, a.k, 3);
  if (phase == 2) {
    // Humid air: mole fraction y and mass fraction x of the vapour; the
    // liquid and the vapour properties are taken at the dew point.
    const float cpAir = a.cp;
    const float muAir = a.mu;
    const float kAir = a.k;
    // A vapour fraction below 1E-20 changes no property in single precision;
    // its products with the vapour properties would only come out as denormal
    // numbers, so the mixture is taken as the dry air (the dew point still
    // follows the vapour pressure).
    constexpr float kNoVapour = 1.0e-20f;
    const float ratio = w / (w + kMolarMassRatio);
    const float y = std::fabs(ratio) < kNoVapour ? 0.0f : ratio;
    const float m = kAirMolarMass * (1.0f - y) + kWaterMolarMass * y;
    const float x = kWaterMolarMass * y / m;
    const DewWater& d = dewWater(w, p);
    a.rhoL = d.rhoL;
    a.cpL = d.cpL;
    a.muL = d.muL;
    a.kL = d.kL;
    a.rho = p * m / (8314.3f * t);
    a.cp = (1.0f - x) * cpAir + x * d.cpV;
    // Mixing rules weighted by the square roots (viscosity) and cube roots
    // (conductivity) of the molar masses 29 and 18.
    a.mu = ((1.0f - y) * 5.385f * muAir + y * 4.243f * d.muV) / ((1.0f - y) * 5.385f + y * 4.243f);
    a.k = ((1.0f - y) * 3.072f * kAir + y * 2.621f * d.kV) / ((1.0f - y) * 3.072f + y * 2.621f);
  }
  a.w = w;
  a.p = p;
  a.t = t;
  a.phase = phase;
  a.known = true;
  return a;
}

}  // namespace

void DRYPRP(float p, float t, float& value, int code) {
  const float pa = p * 9.869e-6f;
  switch (code) {
  case 1:
    if (t <= 900.0f) {
      value = 4186.8f * (0.25044f + 370.0f * pa / std::pow(t, 2.42f) - 8.808e-5f * t +
                         2.09e-7f * t * t - 1e-10f * t * t * t);
    } else {
      value = 1000.0f * (0.952f + 0.00019f * t);
    }
    return;
  case 2:
    value = 1.716e-5f * (0.09815f + 0.0006666f * pa + 0.0038873f * t - 2.3313e-6f * t * t +
                         7.708e-10f * t * t * t);
    return;
  case 3: {
    const float d = t - 383.0f;
    value = 0.02415f * (-0.024f + 0.0042325f * t - 1.9423e-6f * t * t + 5.311e-10f * t * t * t +
                        pa * (0.0029f - 4.392e-6f * t + 2e-9f * t * t +
                              1.0f / (2820.0f + 0.454f * d * d + 0.000177f * d * d * d * d)));
    return;
  }
  case 4:
    if (t <= 900.0f) {
      value = enthalpyPolynomial(pa, t, std::pow(t, 1.42f));
    } else {
      value = 1000.0f * (0.952f * t + 9.5e-5f * t * t - 267.126f);
    }
    return;
  case 5: {
    const float b = 0.0281f * std::exp(-0.0123f * t) - 0.000396f;
    const float c = 3.61e-9f * t - 2.35e-6f - 26.7f / (t * t * t + 0.38f * std::exp(0.0485f * t));
    const float z = 0.9994f + pa * b + pa * pa * c;
    value = 1.29304f * z * pa * 273.15f / t;
    return;
  }
  default: return;
  }
}

void WATPRP(float& value, float& t, int code) {
  switch (code) {
  case 2: value = 4179.0f + 0.01282f * (t - 40.0f) * (t - 40.0f); return;
  case 3: {
    const float d = 20.0f - t;
    value = 0.001002f * std::exp(d * (2.905f - 0.00331f * d - 5.16e-6f * d * d) / (t + 98.0f));
    return;
  }
  case 4: {
    const float x = 1.0f + 0.057f * t;
    value = 0.6834f - 4.4e-6f * (t - 132.0f) * (t - 132.0f) - 0.123f * x * std::exp(-x);
    return;
  }
  case 5: value = 1864.0f + 0.0802f * std::pow(t, 1.5f) * std::exp(t / 133.0f); return;
  case 6: value = 9.12e-6f + 3.12e-8f * t + 5.16e-14f * t * t * t; return;
  case 7: value = 0.01722f + 4.22e-5f * t + 3.62e-7f * t * t; return;
  case 8: value = saturationPressure(t); return;
  case 9: {
    const float psat = saturationPressure(t);
    if (psat == 0.0f) {
      value = 0.0f;
      return;
    }
    value = psat / (461.4f * (1.0f - 6.8542e-6f * std::pow(psat, 0.6682f)) * (t + 273.16f));
    return;
  }
  case 10: value = 2501800.0f - 2386.0f * t - 5.254e-5f * t * t * t * t; return;
  case 11: {
    const float tau = 1.0f - (t + 273.16f) / 647.31f;
    value = 0.2358f * std::pow(tau, 1.256f) * (1.0f - 0.625f * tau);
    return;
  }
  case 12:
    t = value > 0.0f ? saturationLineTemperature(value) : 0.0f;
    return;
  default: value = 1000.0f - 45.03f * std::pow(std::fabs((t - 5.0f) / 100.0f), 1.65f); return;
  }
}

void AIRPRP(float w, float p, float t, float& rho, float& rhoL, float& cp, float& cpL, float& mu,
            float& muL, float& k, float& kL, int phase, int& /*status*/) {
  rho = rhoL = cp = cpL = mu = muL = k = kL = 0.0f;
  if (phase == 3) {
    int stream = 2;
    int order = 1;
    int tablePhase = 2;
    int f1 = 1, f2 = 1, f3 = 1, f4 = 1, f5 = 1;
    float tt = t;
    float pp = p;
    float r5 = 0.0f;
    int flag = 0;
    engineSeams().PPTINT(stream, order, tablePhase, tt, pp, f1, f2, f3, f4, f5, rho, cp, mu, k, r5,
                         flag);
    return;
  }
  if (phase > 3) return;
  const AirProperties& a = airProperties(w, p, t, phase);
  rho = a.rho;
  rhoL = a.rhoL;
  cp = a.cp;
  cpL = a.cpL;
  mu = a.mu;
  muL = a.muL;
  k = a.k;
  kL = a.kL;
}

void XXTHG(float w, float p, float& h, float& t, float& hdew, float& tdew, int phase, int mode,
           int& status) {
  status = 2;
  hdew = 0.0f;
  tdew = 0.0f;
  const float upper = phase == 1 ? kHighestDryAir : kHighestOther;

  if (phase != -1 && (phase < 1 || phase > 3)) {
    raiseConversionMessage(
        4016, {}, {phase, messagePosition.tube, messagePosition.pass, messagePosition.row}, status);
    return;
  }
  if (mode != -1 && (mode < 1 || mode > 5)) {
    raiseConversionMessage(4014, {}, {}, status);
    return;
  }
  constexpr float kLowestRatio = -0.00001f;
  constexpr float kHighestRatio = 9.0f;
  if (w < kLowestRatio || w > kHighestRatio) {
    raiseConversionMessage(4015, {{w}, {kLowestRatio}, {kHighestRatio}},
                           {messagePosition.tube, messagePosition.pass, messagePosition.row},
                           status);
    return;
  }
  if (mode == 1 && (t < kLowestTemperature || t > upper)) {
    raiseTemperature(t, upper, status);
    return;
  }

  switch (phase) {
  case 1: dryAir(p, h, t, mode, upper, status); return;
  case 2: humidAir(w, p, h, t, hdew, tdew, mode, status); return;
  default: {
    float vapourFraction = 1.0f;
    float work = 0.0f;
    int flag = 0;
    streamTableServices().PPTVAL(2, 0, mode, p, t, h, vapourFraction, work, flag);
    if (flag == 1 && mode == 5) status = 1;
    return;
  }
  }
}

}  // namespace keld::engine
