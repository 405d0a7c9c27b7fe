// Property forms of the forty-component databank: vapour pressure and
// saturation temperature, densities, heat capacities, enthalpies and
// entropies, viscosities, thermal conductivities and surface tension, each by
// phase case of the request, with water taking the steam-table values of the
// water block wherever they are valid.

#include "engine/propdata/nel40.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propdata_blocks.h"
#include "engine/common/water_blocks.h"
#include "engine/propdata/lee_kesler.h"
#include "engine/propdata/nel40_water.h"

namespace keld::engine {
namespace {

// Turns the constant records of the loaded components into molar density, heat capacity, enthalpy
// and entropy, and into viscosity, conductivity and surface tension. The driver first runs the
// corresponding-states model, which leaves a reduced density and departures in the shared working
// set; NLDENS, NLCPDR, NLENTH, NLVISC, NLCOND and NLSURF then choose a form by phaseCase and add
// these to dilute or ideal-gas values. Cases 1 to 3 are vapour, liquid or both for slot 1, cases 4
// and 5 the vapour and liquid of a mixture or of single-component water. Results start as
// kNelUnset, and status 5 reports missing model data.
constexpr float kR = 8314.41f;
// These five are matched against NelRecord::id and select the components that leave the general
// correlations.
constexpr int kWater = 33;
constexpr int kHydrogen = 1;
constexpr int kHelium = 7;
constexpr int kArgon = 10;
constexpr int kAmmonia = 29;

NelWorkingSet& ws() { return nelWorkingSet; }
NelSlot& slotOf(int i) { return nelWorkingSet.slot(i); }
// The water block holds values for the request's own state, so a routine that returns them ignores
// the temperature passed to it.
bool steamValid() { return waterBlock.steamValid; }
bool singleWater() { return waterBlock.singleComponent; }
bool singleAndValid() { return waterBlock.singleComponent && waterBlock.steamValid; }

// Dense-gas conductivity sets: identification number and coefficients a0..a(n-1)
// of the polynomial in the reduced density (units 1E-9 of the factor F).
struct DenseSet {
  // Compared with NelRecord::id, not with the position in the databank: values such as 566 lie
  // beyond the forty records.
  int id;
  // Number of leading coefficients in use; the zeros after them only fill the array.
  int n;
  std::array<float, 5> a;
};
// Entry 0 (id 29) is also the fallback of NLKDEN when no entry matches and meanPolar is above 3,
// so it must stay first. Water has no entry because NLKDEN gives it a form of its own.
constexpr std::array<DenseSet, 15> kDenseConductivity = {{
    {29, 3, {11.351f, 5.2815f, 1.198f, 0, 0}},
    {1, 2, {11.622f, 14.42f, 0, 0, 0}},
    {7, 4, {35.581f, -2.38f, 8.747f, -2.233f, 0}},
    {9, 4, {18.65f, 2.422f, 6.909f, -0.673f, 0}},
    {10, 4, {11.11f, 15.427f, -7.565f, 2.849f, 0}},
    {11, 4, {15.76f, -1.939f, 4.696f, 0.2183f, 0}},
    {12, 4, {14.23f, 6.515f, -3.888f, 2.584f, 0}},
    {13, 4, {14.23f, 6.515f, -3.888f, 2.584f, 0}},
    {16, 5, {11.47f, 6.939f, 6.459f, -3.528f, 0.936f}},
    {18, 5, {9.814f, 32.39f, -31.68f, 15.25f, -2.17f}},
    {36, 4, {9.088f, 14.844f, -7.282f, 3.052f, 0}},
    {140, 3, {12.16f, 7.939f, -0.446f, 0, 0}},
    {142, 4, {11.22f, 19.621f, -13.247f, 4.708f, 0}},
    {268, 4, {7.412f, 29.27f, -13.98f, 3.585f, 0}},
    {566, 4, {15.359f, 10.68f, -0.4987f, 1.523f, 0}},
}};

// Water dense-gas conductivity b(i, j): i power of 647.27/T - 1, j power of r* - 1.
constexpr float kWaterDenseK[5][6] = {
    {2.0476f, -1.5962369f, 0.0993949f, 1.377418f, -1.024246f, 0.2203151f},
    {7.8791289f, -10.7813797f, -1.244996f, 8.1477146f, -3.7521679f, 0.4418686f},
    {23.2605705f, -24.0282898f, -7.097436f, 12.03409f, -3.330343f, 0.2836892f},
    {19.5612297f, -1.781287f, -7.164165f, 1.7212909f, 0, 0},
    {-22.6395893f, 19.4620991f, -4.5770121f, 0.2042771f, 0, 0},
};

// Water dense-gas viscosity: b(i, j) of the IAPS 1975 release on the dynamic
// viscosity of water substance, i power of 1/T_red - 1, j power of rho_red - 1.
constexpr float kWaterDenseMu[6][5] = {
    {0.501938f, 0.235622f, -0.274637f, 0.145831f, -0.0270448f},
    {0.162888f, 0.789393f, -0.743539f, 0.263129f, -0.0253093f},
    {-0.130356f, 0.673665f, -0.959456f, 0.347247f, -0.0267758f},
    {0.907919f, 1.207552f, -0.687343f, 0.213486f, -0.0822904f},
    {-0.551119f, 0.0670665f, -0.497089f, 0.100754f, 0.0602253f},
    {0.146543f, -0.084337f, 0.195286f, -0.032932f, -0.0202595f},
};

}  // namespace

// ---- vapour pressure and saturation temperature --------------------------

void NLPSAT(int slot, int derivFlag, float t, float tr, float& p, float& dpdt) {
  // With a valid steam table water returns the stored pressure and slope: t and tr are ignored,
  // and dpdt is written even when derivFlag is positive.
  const NelRecord& r = slotOf(slot).rec;
  if (r.id == kWater && steamValid()) {
    p = waterBlock.saturationPressure;
    dpdt = waterBlock.saturationSlope;
    return;
  }
  vapourPressureForm(slot, derivFlag, t, tr, p, dpdt);
}

// ln(p/pc) is a polynomial in tau = 1 - Tr divided by Tr, so p equals PC at Tr = 1. The square
// root needs tr <= 1. When derivFlag is positive dpdt is left untouched.
void vapourPressureForm(int slot, int derivFlag, float t, float tr, float& p, float& dpdt) {
  const NelRecord& r = slotOf(slot).rec;
  const auto& c = r.T1;
  const float tau = 1.0f - tr;
  const float s = std::sqrt(tau);
  float lnpr = 0.0f, slope = 0.0f;
  if (r.id == kWater) {
    const float t15 = tau * s, t25 = t15 * tau, t55 = t25 * tau * tau * tau, t65 = t55 * tau,
                t75 = t65 * tau;
    lnpr = (c[0] * tau + c[1] * t15 + c[2] * t25 + c[3] * t65 + c[4] * t75) / tr;
    // Derivative of the bracket of lnpr with respect to tau, term by term: 1.5 c[1] tau^0.5 comes
    // from c[1] tau^1.5. It must change together with the exponents above, or the Newton steps of
    // NLTSAT go wrong.
    slope = c[0] + 1.5f * c[1] * s + 2.5f * c[2] * t15 + 6.5f * c[3] * t55 + 7.5f * c[4] * t65;
  } else {
    const float t2 = tau * tau, t3 = t2 * tau, t5 = t3 * t2, t6 = t5 * tau;
    lnpr = (c[0] * tau + c[1] * tau * s + c[2] * t3 + c[3] * t6) / tr;
    slope = c[0] + 1.5f * c[1] * s + 3.0f * c[2] * t2 + 6.0f * c[3] * t5;
  }
  p = r.PC * std::exp(lnpr);
  // With N the bracket, ln pr = N / Tr gives d(ln p)/dT = -(N' + ln pr) / T, where slope is N'.
  // The minus sign is there because tau falls as T rises.
  if (derivFlag <= 0) dpdt = -(p / t) * (slope + lnpr);
}

// Solves psat(t) = p by Newton with up to 21 evaluations and 20 steps, to a relative pressure
// error of 1E-4. p must be positive, since it is a divisor and its logarithm is taken; pr serves
// only water's start value. Without convergence t holds the unset marker and status is 218.
void NLTSAT(int slot, float p, float pr, float& t, int& status) {
  status = 0;
  const NelRecord& r = slotOf(slot).rec;
  if (r.id == kWater && steamValid()) {
    t = waterBlock.saturationTemperature;
    return;
  }
  if (r.id == kWater) {
    const float x = pr;
    // At pr = 1 the cubic gives 1.0343; the cap at 0.99 keeps the start below the critical point,
    // where the pressure form can be evaluated.
    const float tr0 =
        std::min(1.6388f * x * x * x - 2.98728f * x * x + 1.84022f * x + 0.542538f, 0.99f);
    t = tr0 * r.TC;
  } else {
    // The start lies on a straight line of ln p against 1/T through the normal boiling point and a
    // second point: the critical point, or the melting point with its own vapour pressure when p
    // is below 101325 Pa.
    float ta = r.TC, pa = r.PC;
    if (p < 101325.0f) {
      float dummy = 0.0f;
      ta = r.TM;
      NLPSAT(slot, 1, r.TM, r.TM / r.TC, pa, dummy);
    }
    // This is 1/101325, so pressures are in atmospheres and their logarithm vanishes at the
    // boiling point: p = 101325 gives t = TB, and p = pa gives t = ta.
    const float scale = 9.86923e-6f;
    t = ta * r.TB * std::log(pa * scale) / (r.TB * std::log(p * scale) + ta * std::log(pa / p));
  }
  if (t > r.TC) t = 0.99f * r.TC;
  for (int n = 1; n <= 21; ++n) {
    float pc = 0.0f, dpdt = 0.0f;
    NLPSAT(slot, 0, t, t / r.TC, pc, dpdt);
    if (std::fabs(p - pc) / p < 1.0e-4f) return;
    if (n == 21) break;
    t += (p - pc) / dpdt;
    // A step beyond TC would put a negative 1 - Tr under the square root of the next evaluation,
    // so the iterate restarts at 0.99 TC.
    if (t > r.TC) t = 0.99f * r.TC;
  }
  status = 218;
  t = kNelUnset;
}

// ---- densities -----------------------------------------------------------

float NLDLIQ(int slot, float tr, float t) {
  const NelSlot& s = slotOf(slot);
  const NelRecord& r = s.rec;
  const auto& c = r.T8;
  float rho = 0.0f;
  if (r.id == kWater) {
    if (steamValid()) return waterBlock.liquidDensity;
    // Water's form uses t, not tr. At 647.3 K y is 0 and the density 315.5 kg/m3; above that
    // temperature pow would get a negative base.
    const float y = std::pow(647.3f / t - 1.0f, 0.3333333f);
    rho = 315.5f * std::exp(y * (c[0] + y * (c[1] + y * (c[2] + y * (c[3] + y * c[4])))));
  } else {
    const float tau = 1.0f - tr;
    const float u = std::pow(tau, 0.333333f);
    // Mass density built up from the critical density rhocMolar * M, which is what remains at Tr =
    // 1. As u is the cube root of tau, the last three terms go as tau^(2/3), tau and tau^(4/3). tr
    // must not exceed 1.
    rho = s.rhocMolar * r.M + c[0] * std::pow(tau, 0.35f) + c[1] * u * u + c[2] * u * u * u +
          c[3] * u * u * u * u;
  }
  // Both forms give kg/m3 and are made molar here. The steam-table value has returned earlier
  // without this division, so it is taken as kmol/m3 already.
  return rho / r.M;
}

float NLDLMX(int nc) {
  // Molar volumes add up: equal halves at 10 and 20 kmol/m3 give v = 0.05 + 0.025 = 0.075 and a
  // density of 13.33 kmol/m3. At least one slot must be present, or 1/v is not finite.
  float v = 0.0f;
  for (int i = 1; i <= nc; ++i) {
    const NelSlot& s = slotOf(i);
    if (!s.present) continue;
    // Each component has its own liquid reduced temperature. Water's form reads the temperature
    // and the others tr, so the temperature is rebuilt from trLiq.
    v += s.x / NLDLIQ(i, s.trLiq, s.trLiq * s.rec.TC);
  }
  return 1.0f / v;
}

// On failure rho is left alone, and status is written only then, so the caller must preset both,
// as NLDENS does. rhoR is scaled with the slot's own critical density; NLDVMX uses rhocMix
// instead.
void NLDVAP(int slot, float& rho, int& status) {
  const NelSlot& s = slotOf(slot);
  if (s.rec.id == kWater && steamValid()) {
    rho = waterBlock.vapourDensity;
  } else if (ws().rhoValid) {
    rho = ws().rhoR * s.rhocMolar;
  } else {
    status = 5;
  }
}

void NLDVMX(float& rho, int& status) {
  if (ws().rhoValid) {
    rho = ws().rhoR * ws().rhocMix;
  } else {
    status = 5;
  }
}

void NLDENS(int nc, float t, float tr, float& rhoVap, float& rhoLiq, int& vapStatus,
            int& liqStatus) {
  rhoVap = kNelUnset;
  rhoLiq = kNelUnset;
  vapStatus = 0;
  liqStatus = 0;
  const int wslot = ws().waterSlot;
  switch (ws().phaseCase) {
  case 2: rhoLiq = NLDLIQ(1, tr, t); return;
  case 4:
    if (singleAndValid())
      rhoVap = waterBlock.vapourDensity;
    else if (singleWater())
      NLDVAP(wslot, rhoVap, vapStatus);
    else
      NLDVMX(rhoVap, vapStatus);
    return;
  case 5:
    if (singleAndValid())
      rhoLiq = waterBlock.liquidDensity;
    else if (singleWater())
      rhoLiq = NLDLIQ(wslot, tr, t);
    else
      rhoLiq = NLDLMX(nc);
    return;
  default:
    // The ideal reference is at 101325 Pa whatever the request pressure: at 298.15 K, 101325 /
    // (8314.41 * 298.15) = 0.04087 kmol/m3. The driver does not run the model for it, so rhoR must
    // not be used here.
    if (ws().idealRef)
      rhoVap = 101325.0f / (kR * t);
    else
      NLDVAP(1, rhoVap, vapStatus);
    if (ws().phaseCase == 3) rhoLiq = NLDLIQ(1, tr, t);
    return;
  }
}

// ---- heat capacities -----------------------------------------------------

float NLCPIG(int slot, float t) {
  const NelRecord& r = slotOf(slot).rec;
  const auto& c = r.T2;
  if (r.id == kWater) return c[0] / t + c[1] + t * (c[2] + t * (c[3] + t * c[4]));
  // Hydrogen below 85 K has 20.786 kJ/(kmol K), which is 5/2 R, up to 45 K and a quadratic in the
  // excess over 45 K from there. At 65 K d is 20, and 20.786 + 0.0416 + 0.22 = 21.048 is returned
  // as about 21048 J/(kmol K).
  if (r.id == kHydrogen && t < 85.0f) {
    const float d = t > 45.0f ? t - 45.0f : 0.0f;
    return 1000.0f * (20.786f + 0.00208f * d + 0.00055f * d * d);
  }
  if (r.id == kHelium || r.id == kArgon) return 2.5f * kR;
  // For positive c[0], y rises from 0 at T = 0 towards 1 at high temperature. The factor e is 0
  // and 1 at these ends, so c[1] and c[2] are the low and high temperature limits of cp/R.
  const float y = t / (t + c[0]);
  const float poly = c[3] + y * (c[4] + y * (c[5] + y * c[6]));
  float e = y * y * (1.0f + (y - 1.0f) * poly);
  // A negative e would carry cp past its low-temperature limit c[1] R; hydrogen alone is allowed
  // to keep it.
  if (e < 0.0f && r.id != kHydrogen) e = 0.0f;
  return kR * (c[1] + (c[2] - c[1]) * e);
}

// There is no status here: at tr >= 1 the unset marker itself tells the driver, which then leaves
// the entry unset.
float NLCPLQ(int slot, float tr) {
  const NelRecord& r = slotOf(slot).rec;
  if (r.id == kWater && steamValid()) return waterBlock.liquidHeatCapacity;
  const auto& c = r.T3;
  const float tau = 1.0f - tr;
  // The form diverges at the critical point: there the value is not computed.
  if (tau <= 0.0f) return kNelUnset;
  return kR * (c[0] / tau + c[1] + tau * (c[2] + tau * (c[3] + tau * (c[4] + tau * c[5]))));
}

float NLCPGM(int nc, float t) {
  // Ideal-gas mean by mole fraction at the common temperature; NLCPDR adds the departure of the
  // mixture as a whole.
  float cp = 0.0f;
  for (int i = 1; i <= nc; ++i)
    if (slotOf(i).present) cp += slotOf(i).x * NLCPIG(i, t);
  return cp;
}

float NLCPLM(int nc) {
  float cp = 0.0f;
  for (int i = 1; i <= nc; ++i)
    if (slotOf(i).present) cp += slotOf(i).x * NLCPLQ(i, slotOf(i).trLiq);
  return cp;
}

void NLCPDR(int nc, float t, float tr, float& cpVap, float& cpLiq, int& status, int& status2) {
  cpVap = kNelUnset;
  cpLiq = kNelUnset;
  status = 0;
  status2 = 0;
  const NelWorkingSet& w = ws();
  // Adds the departure, held in units of R, to the ideal-gas value that must already be in cpVap.
  // When the model gave none, cpVap keeps the ideal-gas value and status 5 goes with it.
  auto addDeparture = [&] {
    if (w.cpValid)
      cpVap += kR * w.cpDep;
    else
      status = 5;
  };
  switch (w.phaseCase) {
  case 4:
    cpVap = NLCPGM(nc, t);
    if (w.idealRef) return;
    // The steam-table value only where it is valid; otherwise the databank's
    // own forms, as for a pure water vapour.
    if (singleAndValid())
      cpVap = waterBlock.vapourHeatCapacity;
    else
      addDeparture();
    return;
  case 5:
    if (singleAndValid())
      cpLiq = waterBlock.liquidHeatCapacity;
    else if (singleWater())
      cpLiq = NLCPLQ(w.waterSlot, tr);
    else
      cpLiq = NLCPLM(nc);
    return;
  case 1:
  case 3:
    cpVap = NLCPIG(1, t);
    if (!w.idealRef) {
      if (steamValid() && slotOf(1).rec.id == kWater)
        cpVap = waterBlock.vapourHeatCapacity;
      else
        addDeparture();
    }
    // The liquid of both saturated phases: the component itself at Tr (a pure
    // component has no liquid reduced temperature of a mixture).
    if (w.phaseCase == 3) cpLiq = NLCPLQ(1, tr);
    return;
  case 2: cpLiq = NLCPLQ(1, tr); return;
  default: return;
  }
}

// ---- enthalpies and entropies --------------------------------------------

void NLIDGS(int slot, float t, float& h, float& s) {
  const NelRecord& r = slotOf(slot).rec;
  const auto& c = r.T2;
  const float lnT = std::log(t);
  // h and s are the closed integrals of cp dT and cp/T dT over the form in NLCPIG, so a changed cp
  // term must change here too. Note the signs: the record's H0 is added for water but subtracted
  // for the other components.
  if (r.id == kWater) {
    h = c[0] * lnT + c[1] * t + c[2] * t * t / 2.0f + c[3] * t * t * t / 3.0f +
        c[4] * t * t * t * t / 4.0f + r.H0;
    s = -c[0] / t + c[1] * lnT + c[2] * t + c[3] * t * t / 2.0f + c[4] * t * t * t / 3.0f + r.S1 -
        r.S0;
    return;
  }
  float hc = 0.0f, sc = 0.0f;
  // hc and sc are the deviation from a constant cp of c[2] R. With c[0] at zero y would be 1 and
  // log(1 - y) infinite; the deviation is then left at zero and h is simply c[2] R T - H0.
  if (c[0] >= 1.0e-9f) {
    const float y = t / (t + c[0]);
    const float l = std::log(1.0f - y);
    const float y2 = y * y, y3 = y2 * y, y4 = y3 * y, y5 = y4 * y;
    const float f1 = y + y2 / 2.0f + l, f2 = f1 + y3 / 3.0f, f3 = f2 + y4 / 4.0f,
                f4 = f3 + y5 / 5.0f;
    hc = (c[2] - c[1]) * kR * c[0] * (y + 2.0f * l + c[3] * f1 + c[4] * f2 + c[5] * f3 + c[6] * f4);
    sc = (c[2] - c[1]) * (std::log(y) + y * (1.0f + c[3] * y / 2.0f + c[4] * y2 / 3.0f +
                                             c[5] * y3 / 4.0f + c[6] * y4 / 5.0f));
  }
  h = kR * c[2] * t + hc - r.H0;
  s = kR * (c[2] * lnT - sc) + r.S1 - r.S0;
}

// The two phases are in equilibrium, hence ds = dh / T. For components other than water both
// values are zero from within 1E-6 of the critical point upwards, which also keeps a negative tau
// out of the cube root.
void NLHVAP(int slot, float t, float tr, float& dh, float& ds) {
  const NelRecord& r = slotOf(slot).rec;
  if (r.id == kWater) {
    if (steamValid()) {
      dh = waterBlock.latentHeat;
      ds = waterBlock.vaporisationEntropy;
    } else {
      // The function's result is taken per kilogram, so M makes it molar like the other branches.
      dh = waterVaporisationEnthalpy(t) * r.M;
      ds = dh / t;
    }
    return;
  }
  const float tau = 1.0f - tr;
  if (tau <= 1.0e-6f) {
    dh = 0.0f;
    ds = 0.0f;
    return;
  }
  const auto& c = r.T9;
  const float x = std::pow(tau, 0.3333333f);
  const float t2 = tau * tau, t6 = t2 * t2 * t2;
  dh = kR * r.TC * (c[0] * x + c[1] * x * x + c[2] * x * x * x + c[3] * t2 + c[4] * t6);
  ds = dh / t;
}

// Ideal gas at t plus the model's departures, hDep in units of R TC and sDep in units of R. Both
// must be valid, or h and s stay untouched and status becomes 5. Success does not clear status, so
// the caller starts it at 0.
void NLHSVP(int slot, float t, float& h, float& s, int& status) {
  const NelSlot& sl = slotOf(slot);
  if (sl.rec.id == kWater && singleAndValid()) {
    h = waterBlock.vapourEnthalpy;
    s = waterBlock.vapourEntropy;
    return;
  }
  if (!ws().hValid || !ws().sValid) {
    status = 5;
    return;
  }
  float hIg = 0.0f, sIg = 0.0f;
  NLIDGS(slot, t, hIg, sIg);
  h = hIg + kR * sl.rec.TC * ws().hDep;
  s = sIg + kR * ws().sDep;
}

void NLHSMX(int nc, float t, float& h, float& s, int& status) {
  if (!ws().hValid || !ws().sValid) {
    status = 5;
    return;
  }
  float hs = 0.0f, ss = 0.0f;
  for (int i = 1; i <= nc; ++i) {
    const NelSlot& sl = slotOf(i);
    if (!sl.present) continue;
    float hIg = 0.0f, sIg = 0.0f;
    NLIDGS(i, t, hIg, sIg);
    hs += sl.x * hIg;
    // Mixing raises each component's entropy by -R ln x; for two equal halves the total is R ln 2
    // = 5763 J/(kmol K). Absent slots must be skipped before the logarithm, which needs x above 0.
    ss += sl.x * (sIg - kR * std::log(sl.x));
  }
  // The mixture's departure is scaled by its pseudo-critical temperature, not by a component's TC
  // as in NLHSVP.
  h = hs + kR * ws().tcMix * ws().hDep;
  s = ss + kR * ws().sDep;
}

// Mole-fraction sum of pure liquids, each at its own temperature trLiq * TC: ideal gas plus the
// vapour departure at psLiq, less the vaporisation value.
void NLHSLM(int nc, float& h, float& s, int& status) {
  status = 0;
  float hs = 0.0f, ss = 0.0f;
  for (int i = 1; i <= nc; ++i) {
    const NelSlot& sl = slotOf(i);
    if (!sl.present) continue;
    const float ti = sl.trLiq * sl.rec.TC;
    float dh = 0.0f, ds = 0.0f, hIg = 0.0f, sIg = 0.0f;
    NLHVAP(i, ti, sl.trLiq, dh, ds);
    NLIDGS(i, ti, hIg, sIg);
    float rho = 0.0f, hd = 0.0f, cd = 0.0f, sd = 0.0f;
    int st = 0;
    // Case 4 evaluates slot i alone and stores nothing, so the departures already held for the
    // request survive this loop. The results come in the order density, enthalpy, heat capacity,
    // entropy.
    NLMODL(ws().method, 4, nc, i, ti, sl.psLiq, rho, hd, cd, sd, st);
    hs += sl.x * (kR * sl.rec.TC * hd + hIg - dh);
    ss += sl.x * (kR * sd + sIg - ds);
  }
  h = hs;
  s = ss;
}

void NLENTH(int nc, float t, float tr, float& hVap, float& hLiq, float& dhVap, float& sVap,
            float& sLiq, float& dsVap, int& vapStatus, int& liqStatus) {
  hVap = hLiq = dhVap = sVap = sLiq = dsVap = kNelUnset;
  vapStatus = 0;
  liqStatus = 0;
  const NelWorkingSet& w = ws();
  const int kase = w.phaseCase;
  // A single-component water request takes the vaporisation values of its water slot.
  const int vapSlot = singleWater() && w.waterSlot > 0 ? w.waterSlot : 1;
  // Formed first because cases 2 and 3 get the liquid as vapour less vaporisation further down;
  // without this step they would subtract the unset marker.
  if (kase == 2 || kase == 3 || singleWater()) NLHVAP(vapSlot, t, tr, dhVap, dsVap);
  if (kase == 4) {
    if (w.idealRef) {
      // The same sums as in NLHSMX, mixing entropy included, but without its departures and the
      // test of their validity, because the driver does not run the model for the ideal reference.
      float hs = 0.0f, ss = 0.0f;
      for (int i = 1; i <= nc; ++i) {
        const NelSlot& sl = slotOf(i);
        if (!sl.present) continue;
        float hIg = 0.0f, sIg = 0.0f;
        NLIDGS(i, t, hIg, sIg);
        hs += sl.x * hIg;
        ss += sl.x * (sIg - kR * std::log(sl.x));
      }
      hVap = hs;
      sVap = ss;
    } else if (singleAndValid()) {
      hVap = waterBlock.vapourEnthalpy;
      sVap = waterBlock.vapourEntropy;
    } else if (singleWater()) {
      NLHSVP(w.waterSlot, t, hVap, sVap, vapStatus);
    } else {
      NLHSMX(nc, t, hVap, sVap, vapStatus);
    }
    return;
  }
  if (kase == 5) {
    if (singleAndValid()) {
      hLiq = waterBlock.liquidEnthalpy;
      sLiq = waterBlock.liquidEntropy;
    } else if (singleWater()) {
      NLHVAP(w.waterSlot, t, tr, dhVap, dsVap);
      // The vapour values go into locals, so that hVap and sVap stay unset in a request for the
      // liquid alone.
      float hv = 0.0f, sv = 0.0f;
      NLHSVP(w.waterSlot, t, hv, sv, liqStatus);
      if (liqStatus == 0) {
        hLiq = hv - dhVap;
        sLiq = sv - dsVap;
      }
    } else {
      NLHSLM(nc, hLiq, sLiq, liqStatus);
    }
    return;
  }
  if (w.idealRef) {
    NLIDGS(1, t, hVap, sVap);
    return;
  }
  if (singleAndValid()) {
    hVap = waterBlock.vapourEnthalpy;
    hLiq = waterBlock.liquidEnthalpy;
    dhVap = waterBlock.latentHeat;
    sVap = waterBlock.vapourEntropy;
    sLiq = waterBlock.liquidEntropy;
    dsVap = waterBlock.vaporisationEntropy;
    return;
  }
  int st = 5;
  if (w.hValid && w.sValid) {
    st = 0;
    NLHSVP(1, t, hVap, sVap, st);
  }
  // The liquid status is raised only when a liquid was asked for. The enthalpies and entropies of
  // both phases remain unset, while dhVap and dsVap keep what was computed above.
  if (st != 0) {
    vapStatus = 5;
    if (kase == 2 || kase == 3) liqStatus = 5;
    return;
  }
  if (kase == 2 || kase == 3) {
    hLiq = hVap - dhVap;
    sLiq = sVap - dsVap;
  }
}

// ---- viscosities ---------------------------------------------------------

float NLVGAS(int slot, float t, float tr) {
  const NelRecord& r = slotOf(slot).rec;
  const auto& c = r.T4;
  if (r.id == kWater) {
    // Below Tr = 0.4 the inverse temperature is held at 2.5 and the result scaled by Tr / 0.4, a
    // factor of 1 at the joint. At Tr = 0.2 y is 2.5 instead of 5 and the factor is 0.5.
    const float y = std::min(1.0f / tr, 2.5f);
    float mu = std::sqrt(tr) / (c[0] + y * (c[1] + y * (c[2] + y * c[3])));
    if (tr < 0.4f) mu *= tr / 0.4f;
    return mu;
  }
  // The sign of c[0] selects the form. When positive, c[0] is the viscosity at Tr = 1, where the
  // root equals 1. When negative, -c[0] is a molecular diameter, c[1] the temperature scale of the
  // collision integral and c[2] its polar parameter.
  if (c[0] > 0.0f)
    return c[0] * tr / std::pow(1.0f + c[1] * (tr - 1.0f) * std::pow(tr, c[2]), 1.0f / 6.0f);
  const float sigma = -c[0], ts = t / c[1], delta = c[2];
  // The exponential terms of the collision integral vanish at high reduced
  // temperatures (hydrogen above about 500 K, helium above 370 K); taken as
  // 0 before they leave the normal floats, which the engine's traps refuse.
  const auto decay = [](float a) { return a < -87.0f ? 0.0f : std::exp(a); };
  const float omega = 1.16145f * std::pow(ts, -0.14874f) + 0.52487f * decay(-0.7732f * ts) +
                      2.16178f * decay(-2.43787f * ts) + 0.2f * delta * delta / ts;
  // Kinetic-theory constant for a diameter in angstrom, M in kg/kmol and T in K, giving Pa s.
  return 2.669e-6f * std::sqrt(r.M * t) / (sigma * sigma * omega);
}

float NLVLIQ(int slot, float t) {
  const NelRecord& r = slotOf(slot).rec;
  const auto& c = r.T5;
  if (r.id == kWater) {
    if (t >= r.TC) return 3.906e-5f;
    if (steamValid()) return waterBlock.liquidViscosity;
    const float x = r.TC / t - 1.0f;
    const float x3 = std::cbrt(x);
    float s = c[0] * x3 + c[1] * x + c[2] * x * x + c[3] * x * x * x3 + c[4] * std::pow(x, 10.0f);
    // An extra term close to the critical point. At x = 0.0027 its logarithm is 0, so it joins
    // without a step; t >= TC has already returned, which keeps the critical point itself away
    // from the division by x.
    if (x >= 0.0f && x <= 0.0027f) s += 0.0139f * std::log(0.0027f / x);
    return 3.906e-5f * std::exp(s);
  }
  if (t >= r.TC) return c[4];
  // x is 0 at t = c[2], where the result is c[4]. The divisor needs t above c[3], and NLVLMX keeps
  // 30 K clear of it. cbrt, unlike pow, accepts the negative x found between c[2] and TC.
  const float x = (c[2] - c[3]) / (t - c[3]) - 1.0f;
  const float x3 = std::cbrt(x);
  return c[4] * std::exp(c[0] * x3 + c[1] * x3 * x);
}

// Dilute mixture viscosity in three passes: per component, per pair, then the weighted sum. For a
// single component the pair sums are empty, k[1] = x mu / x, and the pure viscosity comes back.
float NLVGMX(int nc, float t) {
  std::array<float, kNelSlots + 1> mu{}, s{}, x{}, k{};
  // H(i, j) of the pairs, 1-based.
  std::array<std::array<float, kNelSlots + 1>, kNelSlots + 1> hij{};
  auto uOf = [](float tr) {
    // Equal to 1 at Tr = 1. The product 0.36 Tr (Tr - 1) is never below -0.09, so the base of the
    // root stays positive.
    return std::pow(1.0f + 0.36f * tr * (tr - 1.0f), 1.0f / 6.0f) / std::sqrt(tr);
  };
  // Absent slots are evaluated too, because their mu and s enter the pair terms; with x = 0 they
  // drop out of the result.
  for (int i = 1; i <= nc; ++i) {
    NelSlot& sl = slotOf(i);
    const float tri = t / sl.rec.TC;
    mu[i] = NLVGAS(i, t, tri);
    sl.muGas = mu[i];
    s[i] = std::sqrt(std::sqrt(sl.rec.M) / (uOf(tri) * mu[i]));
    x[i] = sl.present ? sl.x : 0.0f;
  }
  for (int i = 1; i <= nc; ++i)
    for (int j = i + 1; j <= nc; ++j) {
      const NelRecord& a = slotOf(i).rec;
      const NelRecord& b = slotOf(j).rec;
      const float trij = t / std::sqrt(a.TC * b.TC);
      const float msum = a.M + b.M;
      const float h = std::sqrt(a.M * b.M / (32.0f * msum * msum * msum)) * uOf(trij) *
                      (s[i] + s[j]) * (s[i] + s[j]);
      // The pair term is symmetric, so one evaluation fills both places. The diagonal stays 0 and
      // is not read.
      hij[i][j] = hij[j][i] = h;
    }
  for (int i = 1; i <= nc; ++i) {
    float sum = 0.0f;
    for (int kk = 1; kk <= nc; ++kk)
      if (kk != i) sum += x[kk] * hij[i][kk] * (3.0f + 2.0f * slotOf(kk).rec.M / slotOf(i).rec.M);
    const float den = x[i] + mu[i] * sum;
    // The test covers 0/0 for a slot with x = 0 and no present partner.
    k[i] = den > 0.0f ? x[i] * mu[i] / den : 0.0f;
  }
  float result = 0.0f;
  for (int i = 1; i <= nc; ++i) {
    float a = 0.0f, b = 0.0f;
    for (int j = 1; j < i; ++j)
      a += hij[i][j] * k[j];
    for (int j = 1; j <= nc; ++j) {
      if (j == i) continue;
      for (int kk = 1; kk <= nc; ++kk)
        if (kk != i) b += hij[i][j] * hij[i][kk] * k[j] * k[kk];
    }
    result += k[i] * (1.0f + 2.0f * a + b);
  }
  return result;
}

// Interaction parameter G of a liquid pair, by which ln mu gains xi xj G; equal structure numbers
// give 0. The component with the higher structure number is taken as R and the other as S,
// whatever the order of the arguments, and xr follows that choice.
float NLVGIJ(int i, int j, float t, float xi, float xj) {
  const NelRecord& a = slotOf(i).rec;
  const NelRecord& b = slotOf(j).rec;
  if (a.structure == b.structure) return 0.0f;
  const bool aIsR = a.structure > b.structure;
  const NelRecord& r = aIsR ? a : b;
  const NelRecord& s = aIsR ? b : a;
  const float xr = aIsR ? xi : xj;
  float w = 0.0f;
  if (r.family <= 19 && s.family <= 19) {
    const int dn = r.carbons - s.carbons;
    // The order of R and S matters: 8 against 6 carbons gives 0.3161 * 4 / 14 - 0.1188 * 2 =
    // -0.147, but 6 against 8 gives +0.328. Leaving out dn = 0 also avoids 0/0 for two components
    // without carbon.
    if (dn != 0) w = 0.3161f * float(dn * dn) / float(r.carbons + s.carbons) - 0.1188f * float(dn);
  }
  float g = r.GN - s.GN + w;
  if (r.family <= 10 && s.family <= 10) {
    // These families are corrected for the amount of R instead of temperature; the factor falls
    // from 1.343 at xr = 0 through 1 near xr = 0.5.
    g *= 1.343f - 0.685f * xr;
  } else if ((r.polar <= 2 && s.polar <= 2) || (r.polar >= 3 && s.polar >= 3)) {
    // Moves g linearly with temperature: at 298.15 K the factor is 275 / 275 and g is unchanged,
    // at 573.15 K it reaches 1.
    g = 1.0f - (573.15f - t) * (1.0f - g) / 275.0f;
  }
  return g;
}

float NLVLMX(int nc, float t) {
  const int wslot = ws().waterSlot;
  const bool waterPresent = wslot > 0 && slotOf(wslot).present;
  float lnmu = 0.0f;
  int grouped = 0;
  for (int i = 1; i <= nc; ++i) {
    const NelSlot& sl = slotOf(i);
    if (!sl.present) continue;
    const NelRecord& r = sl.rec;
    const bool water = r.id == kWater;
    const float upper = water ? r.TC : r.T5[2];
    float mu;
    if (t < upper) {
      // A component colder than TM - 20 K is evaluated at that limit. The second limit keeps t
      // above T5[3], where the divisor in NLVLIQ vanishes.
      float ti = std::max(t, r.TM - 20.0f);
      if (!water) ti = std::max(ti, r.T5[3] + 30.0f);
      mu = NLVLIQ(i, ti);
    } else {
      // Water's fifth column is no viscosity: its value at and above Tc is 3.906E-5.
      mu = water ? NLVLIQ(i, t) : r.T5[4];
    }
    lnmu += sl.x * std::log(mu);
    // A GN below -100 marks a record without a group value; the pair loop leaves such components
    // out.
    if (r.GN > -100.0f) ++grouped;
  }
  auto waterTerm = [&](int i) {
    const float xw = slotOf(wslot).x, x = slotOf(i).x;
    // At 298.15 K the bracket is 3.125 - 0.625 = 2.5, so equal halves add 0.25 * 2.5 = 0.625 to ln
    // mu, a factor of 1.87. The term vanishes at 398.15 K and is negative above.
    return xw * std::sqrt(xw) * std::sqrt(x) * (3.125f - 0.025f * (t - 273.15f));
  };
  // Two slots with water among them hold no pair free of water, so the group terms have nothing to
  // add.
  if (waterPresent && nc <= 2) {
    for (int i = 1; i <= nc; ++i)
      if (i != wslot && slotOf(i).present) lnmu += waterTerm(i);
    return std::exp(lnmu);
  }
  if (grouped >= 2 || waterPresent) {
    for (int i = 1; i <= nc; ++i)
      for (int j = i + 1; j <= nc; ++j) {
        const NelSlot& a = slotOf(i);
        const NelSlot& b = slotOf(j);
        if (!a.present || !b.present || a.rec.id == kWater || b.rec.id == kWater) continue;
        if (a.rec.GN < -100.0f || b.rec.GN < -100.0f) continue;
        lnmu += a.x * b.x * NLVGIJ(i, j, t, a.x, b.x);
      }
    if (waterPresent)
      for (int i = 1; i <= nc; ++i)
        if (i != wslot && slotOf(i).present) lnmu += waterTerm(i);
  }
  return std::exp(lnmu);
}

// Viscosity gained between the dilute gas and reduced density rhoR; NLVISC adds it to the dilute
// value and limits rhoR to 2.6. xi makes it dimensionless with pressure in atmospheres, and the
// final 0.001 turns centipoise into Pa s. Pseudo-critical constants are used in case 4 unless the
// request is single-component water.
float NLVDNS(int slot, float t, float rhoR) {
  const NelWorkingSet& w = ws();
  const NelRecord& r = slotOf(slot).rec;
  const bool mixture = w.phaseCase == 4 && !singleWater();
  const float tc = mixture ? w.tcMix : r.TC, m = mixture ? w.molarMass : r.M,
              pc = mixture ? w.pcMix : r.PC;
  const float xi =
      std::pow(tc, 1.0f / 6.0f) / (std::sqrt(m) * std::pow(pc / 101325.0f, 2.0f / 3.0f));
  const bool special = (w.phaseCase >= 1 && w.phaseCase <= 3) || singleWater();
  float y = 0.0f;
  const float q = rhoR;
  if (special && r.id == kWater) {
    const float tred = t / 647.27f;
    const float mu0 = std::sqrt(tred) / (18158.3f + 17762.4f / tred + 10528.7f / (tred * tred) -
                                         3674.4f / (tred * tred * tred));
    // rhoR refers to the record's critical density, whereas the table needs density over 317.763
    // kg/m3.
    const float rred = rhoR * r.RHOC / 317.763f;
    const float u = 1.0f / tred - 1.0f, v = rred - 1.0f;
    float sum = 0.0f, ui = 1.0f;
    for (int i = 0; i < 6; ++i, ui *= u) {
      float vj = 1.0f;
      for (int j = 0; j < 5; ++j, vj *= v)
        sum += kWaterDenseMu[i][j] * ui * vj;
    }
    // Only the excess over this form's own dilute value mu0 is returned. The exponent carries rred
    // as a factor, so the excess is 0 at zero density.
    return mu0 * (std::exp(rred * sum) - 1.0f);
  }
  // Hydrogen's and ammonia's own polynomials: the increment is P^4 less its
  // zero-density value P(0)^4, so that it vanishes with the density as every
  // other form does. The general form's P(0) = 0.1023 is matched by its
  // low-density branch; with the 1E-4 (= 0.1^4) of that form these two left
  // a constant offset (+13.7 % for ammonia's dilute gas at 220 K).
  if (special && r.id == kHydrogen) {
    constexpr float p0 = 0.10616f;
    const float p = p0 + q * (-0.042426f + q * (0.17553f + q * (-0.12295f + q * 0.028149f)));
    y = p * p * p * p - p0 * p0 * p0 * p0;
  } else if (special && r.id == kAmmonia) {
    constexpr float p0 = 0.1067f;
    const float p = p0 + q * (0.022655f + q * (0.035749f + q * (-0.032153f + q * 0.0089998f)));
    y = p * p * p * p - p0 * p0 * p0 * p0;
  } else if (w.meanPolar >= 2) {
    // The pieces meet at their limits: both give about 1.28E-5 at q = 0.1 and about 2.65E-4 at q =
    // 0.9. A coefficient changed in one piece alone opens a step.
    if (q <= 0.1f) {
      y = 1.656e-4f * std::pow(q, 1.111f);
    } else if (q <= 0.9f) {
      y = 6.07e-6f * std::pow(9.045f * q + 0.63f, 1.739f);
    } else {
      // The extra term starts at q = 2.2, where q^3 = 10.648 makes it practically zero, so the
      // curve has no step there.
      const float qq = q >= 2.2f ? 0.000475f * (q * q * q - 10.65f) * (q * q * q - 10.65f) : 0.0f;
      y = std::pow(10.0f, -std::pow(10.0f, 0.6439f - 0.1005f * q - qq));
    }
  } else if (q <= 0.3f) {
    // At q = 0.3 this gives 6.63E-5, as does P^4 - 1E-4 with P = 0.11355, so the two branches
    // join.
    y = 0.000109f * (std::exp(1.584f * q) - 1.0f);
  } else {
    const float p = 0.1023f + q * (0.023364f + q * (0.058533f + q * (-0.040758f + q * 0.0093324f)));
    y = p * p * p * p - 1.0e-4f;
  }
  return 0.001f * y / xi;
}

void NLVISC(int nc, float t, float tr, float& muVap, float& muLiq, int& status, int& status2) {
  muVap = kNelUnset;
  muLiq = kNelUnset;
  status = 0;
  status2 = 0;
  const NelWorkingSet& w = ws();
  // Beyond 2.6 the value at 2.6 is still delivered, with status 4. Without a usable density muVap
  // stays unset with status 5.
  auto dense = [&](float mu0, int slot) {
    if (w.rhoValid && w.rhoR >= 0.0f) {
      float r = w.rhoR;
      if (r > 2.6f) {
        r = 2.6f;
        status = 4;
      }
      muVap = mu0 + NLVDNS(slot, t, r);
    } else {
      status = 5;
    }
  };
  auto pureVapour = [&](int slot) {
    if (singleAndValid()) {
      muVap = waterBlock.vapourViscosity;
      return;
    }
    const float mu0 = NLVGAS(slot, t, tr);
    slotOf(slot).muGas = mu0;
    if (w.idealRef)
      muVap = mu0;
    else
      dense(mu0, slot);
  };
  switch (w.phaseCase) {
  case 4:
    if (singleAndValid())
      muVap = waterBlock.vapourViscosity;
    else if (singleWater())
      pureVapour(w.waterSlot);
    else
      dense(NLVGMX(nc, t), 1);
    return;
  case 5:
    if (singleAndValid())
      muLiq = waterBlock.liquidViscosity;
    else if (singleWater())
      muLiq = NLVLIQ(w.waterSlot, t);
    else
      muLiq = NLVLMX(nc, t);
    return;
  case 2: muLiq = NLVLIQ(1, t); return;
  case 1:
  case 3:
    pureVapour(1);
    if (w.phaseCase == 3) muLiq = NLVLIQ(1, t);
    return;
  default: return;
  }
}

// ---- thermal conductivities ----------------------------------------------

float NLKGAS(int slot, float t, float tr) {
  const NelRecord& r = slotOf(slot).rec;
  if (r.id == kHydrogen && t < 300.0f)
    return 0.001f *
           (-2.609f +
            t * (1.03355f +
                 t * (-0.00658629f + t * (4.95071e-5f + t * (-1.66046e-7f + t * 1.97815e-10f)))));
  // 31179 is 15/4 of the gas constant, the kinetic-theory relation for a monatomic gas, so
  // helium's conductivity follows any change made to NLVGAS.
  if (r.id == kHelium) return 31179.0f * NLVGAS(slot, t, tr) / r.M;
  const auto& c = r.T6;
  return std::sqrt(tr) / (c[0] + c[1] / tr + c[2] / (tr * tr) + c[3] / (tr * tr * tr));
}

float NLKGMX(int nc, float t) {
  std::array<float, kNelSlots + 1> lam{}, sv{}, g{}, eta{};
  for (int k = 1; k <= nc; ++k) {
    const NelRecord& r = slotOf(k).rec;
    const float trk = t / r.TC;
    lam[k] = NLKGAS(k, t, trk);
    // Sutherland constant, estimated as 1.5 times the normal boiling temperature.
    sv[k] = 1.5f * r.TB;
    g[k] = 1.0f + sv[k] / t;
    eta[k] = NLVGAS(k, t, trk);
  }
  float result = 0.0f;
  for (int i = 1; i <= nc; ++i) {
    const NelSlot& si = slotOf(i);
    // The sum divides by si.x, so an absent component must not get that far.
    if (!si.present) continue;
    float sum = 0.0f;
    for (int j = 1; j <= nc; ++j) {
      const NelSlot& sj = slotOf(j);
      if (j == i || !sj.present) continue;
      float sij = std::sqrt(sv[i] * sv[j]);
      if (si.rec.polar >= 7 || sj.rec.polar >= 7) sij *= 0.733f;
      const float ratio = (eta[i] / eta[j]) * std::pow(sj.rec.M / si.rec.M, 0.75f) * g[i] / g[j];
      const float b = 1.0f + std::sqrt(ratio);
      // Check with identical components of polar class below 7: ratio = 1, b = 2 and aij = 1, so 1
      // + sum = 1 / xi and the mixture returns the common conductivity.
      const float aij = 0.25f * b * b * (1.0f + sij / t) / g[i];
      sum += aij * sj.x / si.x;
    }
    result += lam[i] / (1.0f + sum);
  }
  return result;
}

float NLKDEN(int slot, float t, float rhoR) {
  const NelWorkingSet& w = ws();
  const NelSlot& sl = slotOf(slot);
  const NelRecord& r = sl.rec;
  const bool own = singleWater() || w.phaseCase < 4;
  const float tc = own ? r.TC : w.tcMix, pc = own ? r.PC : w.pcMix, m = own ? r.M : w.molarMass,
              rhoc = own ? sl.rhocMolar : w.rhocMix;
  // The critical compressibility enters f as the inverse fifth power, so 1 % more in rhoc raises
  // the whole increment by about 5 %.
  const float zc = pc / (kR * rhoc * tc);
  const float zc2 = zc * zc;
  const float f =
      std::pow(pc, 2.0f / 3.0f) / (std::pow(tc, 1.0f / 6.0f) * std::sqrt(m) * zc2 * zc2 * zc);
  const DenseSet* set = nullptr;
  if (own || w.meanPolar > 3) {
    for (const DenseSet& d : kDenseConductivity)
      if (d.id == r.id) set = &d;
    if (set == nullptr && w.meanPolar > 3) set = &kDenseConductivity[0];
  }
  if (set != nullptr || (own && r.id == kWater)) {
    if (r.id == kWater) {
      const float ts = t / 647.27f;
      const float rs = rhoR * r.RHOC / 317.763f;
      const float lam0 = std::sqrt(ts) / (2.02223f + 14.11166f / ts + 5.25597f / (ts * ts) -
                                          2.0187f / (ts * ts * ts));
      const float u = 647.27f / t - 1.0f, v = rs - 1.0f;
      float x = 0.0f, vj = 1.0f;
      // Density powers run in the outer loop and temperature powers in the inner one, while the
      // table has temperature as its first index.
      for (int j = 0; j < 6; ++j, vj *= v) {
        float inner = 0.0f, ui = 1.0f;
        for (int i = 0; i < 5; ++i, ui *= u)
          inner += kWaterDenseK[i][j] * ui;
        x += inner * vj;
      }
      return lam0 * (std::exp(rs * x) - 1.0f);
    }
    float poly = 0.0f, rj = 1.0f;
    for (int j = 0; j < set->n; ++j, rj *= rhoR)
      poly += set->a[static_cast<std::size_t>(j)] * rj;
    return f * 1.0e-9f * rhoR * poly;
  }
  // The two pieces of the general form meet at rhoR = 2: 1.264E-8 * 2 * 2.74 and 5.733E-9 * (10.07
  // + 2.016) are both 6.93E-8. Beyond 2.8 the increment would drop to 0, which NLCOND prevents by
  // limiting rhoR.
  if (rhoR < 2.0f) return f * 1.264e-8f * rhoR * (1.0f + 0.65f * rhoR + 0.11f * rhoR * rhoR);
  if (rhoR <= 2.8f) return f * 5.733e-9f * (std::exp(1.155f * rhoR) + 2.016f);
  return 0.0f;
}

float NLKLIQ(int slot, float tr) {
  const NelRecord& r = slotOf(slot).rec;
  const auto& c = r.T7;
  if (r.id == kWater) {
    // The last term holds tau^-0.6, which is infinite at Tr = 1; the cap keeps it finite.
    tr = std::min(tr, 0.999f);
    if (steamValid()) return waterBlock.liquidConductivity;
    const float tau = 1.0f - tr, t4 = tr * tr * tr * tr;
    return c[5] +
           (c[0] + tr * (c[1] + tr * (c[2] + tr * (c[3] + tr * c[4])))) *
               std::pow(tau, 2.0f / 3.0f) / t4 +
           c[6] * t4 * std::pow(tau, -0.6f);
  }
  // c[0] is the value at Tr = 1. cbrt accepts a negative argument, so tr above 1 still yields a
  // number.
  const float x = std::cbrt(1.0f - tr);
  return c[0] * (1.0f + c[1] * x + c[2] * x * x + c[3] * (1.0f - tr));
}

// Reduces the mixture to a chain of binaries: the best and the poorest conductor are merged into
// one pseudo-component until a single pair is left. Weights are mass fractions, not mole
// fractions.
float NLKLMX(int nc) {
  std::array<float, kNelSlots> lam{}, w{};
  int n = 0;
  for (int i = 1; i <= nc; ++i) {
    const NelSlot& s = slotOf(i);
    if (!s.present) continue;
    lam[static_cast<std::size_t>(n)] = NLKLIQ(i, s.trLiq);
    w[static_cast<std::size_t>(n)] = s.w;
    ++n;
  }
  if (n == 0) return kNelUnset;
  while (n > 1) {
    std::size_t imax = 0, imin = 0;
    for (std::size_t k = 1; k < static_cast<std::size_t>(n); ++k) {
      // The strict test keeps the first maximum and the other takes the last minimum, so with
      // equal conductivities the indices are 0 and n - 1 and still differ.
      if (lam[k] > lam[imax]) imax = k;
      if (lam[k] <= lam[imin]) imin = k;
    }
    if (imax == imin) imin = imax == 0 ? 1 : 0;
    const float wf = w[imax] / (w[imax] + w[imin]);
    // For wf = 0.25 and conductivities 0.6 and 0.2 the mean is 0.30, less 0.5 * 0.4 * 0.25 = 0.05,
    // giving 0.25.
    const float lc = wf * lam[imax] + (1.0f - wf) * lam[imin] -
                     (1.0f - std::sqrt(wf)) * (lam[imax] - lam[imin]) * wf;
    if (n == 2) return lc;
    const std::size_t lo = std::min(imax, imin), hi = std::max(imax, imin);
    lam[lo] = lc;
    // The sum of both mass fractions keeps the total weight. The merged pair takes the lower
    // place, so closing the gap at hi cannot overwrite it.
    w[lo] = w[imax] + w[imin];
    for (std::size_t k = hi; k + 1 < static_cast<std::size_t>(n); ++k) {
      lam[k] = lam[k + 1];
      w[k] = w[k + 1];
    }
    --n;
  }
  return lam[0];
}

void NLCOND(int nc, float t, float tr, float& kVap, float& kLiq, int& vapStatus, int& liqStatus) {
  kVap = kNelUnset;
  kLiq = kNelUnset;
  vapStatus = 0;
  liqStatus = 0;
  const NelWorkingSet& w = ws();
  auto dense = [&](float gas, int slot) {
    if (w.rhoValid && w.rhoR >= 0.0f) {
      float r = w.rhoR;
      // This limit, the end of the last range in NLKDEN and the 2.8 that the driver stores with
      // status 4 belong together and must change together.
      if (r > 2.8f) {
        r = 2.8f;
        vapStatus = 4;
      }
      kVap = gas + NLKDEN(slot, t, r);
    } else {
      vapStatus = 5;
    }
  };
  auto pureVapour = [&](int slot) {
    const float gas = NLKGAS(slot, t, tr);
    if (w.idealRef)
      kVap = gas;
    else if (singleAndValid())
      kVap = waterBlock.vapourConductivity;
    else
      dense(gas, slot);
  };
  switch (w.phaseCase) {
  case 2: kLiq = NLKLIQ(1, tr); return;
  case 4:
    if (singleAndValid())
      kVap = waterBlock.vapourConductivity;
    else if (singleWater())
      pureVapour(w.waterSlot);
    else
      dense(NLKGMX(nc, t), 1);
    return;
  case 5:
    if (singleAndValid())
      kLiq = waterBlock.liquidConductivity;
    else if (singleWater())
      kLiq = NLKLIQ(w.waterSlot, tr);
    else
      kLiq = NLKLMX(nc);
    return;
  default:
    pureVapour(1);
    if (w.phaseCase == 3) kLiq = NLKLIQ(1, tr);
    return;
  }
}

// ---- surface tension -----------------------------------------------------

float NLSTEN(int slot, float tr) {
  const auto& c = slotOf(slot).rec.T10;
  const float tau = 1.0f - tr;
  // Falls to zero at the critical point. Above it a fractional c[1] gives no number, which the
  // driver records as unset with status 5.
  return c[0] * std::pow(tau, c[1]) * (1.0f + c[2] * tau);
}

// Mole-fraction mean, each component at its own trLiq instead of the mixture's tr.
float NLSTMX(int nc) {
  float s = 0.0f;
  for (int i = 1; i <= nc; ++i)
    if (slotOf(i).present) s += slotOf(i).x * NLSTEN(i, slotOf(i).trLiq);
  return s;
}

void NLSURF(int nc, float tr, float& sigma, int& status) {
  status = 0;
  sigma = kNelUnset;
  // status stays 0 in every case, so for a vapour alone the unset marker is what tells that
  // nothing was computed.
  switch (ws().phaseCase) {
  case 1: return;
  case 4:
  case 5: sigma = singleWater() ? NLSTEN(ws().waterSlot, tr) : NLSTMX(nc); return;
  default: sigma = NLSTEN(1, tr); return;
  }
}

}  // namespace keld::engine
