#pragma once
// The routines of the table generation that the grid properties (PPPRPT),
// the two-part mixture point (PPMXPT) and the steam-mixture set-up (PPSTMX)
// call, reached through one replaceable table: component properties at a
// state, the mixing rules, the equation of state and its dense-fluid
// corrections, the pseudo-critical liquid temperature, component vapour
// pressures, the bubble, dew and flash iterations, databank state points, and
// the derivative, phase-split, molar-mass and completion steps of a level.
//
// The arguments are those of the routines themselves (see the comments
// below). Every entry starts as the routine itself; tests replace entries
// with stand-ins whose results they can work out by hand, and
// resetGenerationCalls() puts the routines back.

#include <functional>
#include <span>

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Modes of the component property evaluation PPCPRP.
inline constexpr int kCompSaturatedLiquid = 1;
inline constexpr int kCompIdealGasAtP = 3;
inline constexpr int kCompLiquidAtP = 4;
// Mode of PPVAPR: the saturation temperature at a pressure.
inline constexpr int kVaprSaturationTemperature = 1;
// Rule codes of PPMIXR.
inline constexpr int kRuleMolar = 1;
inline constexpr int kRuleMassAverage = 2;
inline constexpr int kRuleDensity = 3;
inline constexpr int kRuleLogAverage = 4;
inline constexpr int kRuleSurfaceTension = 5;
inline constexpr int kRulePairwise = 6;
inline constexpr int kRuleGasConductivity = 7;
inline constexpr int kRuleGasViscosity = 8;
// Phase selector of PPRKSP: the vapour root.
inline constexpr int kRksVapour = 2;
// K-value method of the two parts of a steam mixture (any negative method).
inline constexpr int kSteamMixtureMethod = -1;

struct GenerationCalls {
  // PPCPRP(c, T, P, mode, wd, wc, wv, wk, ws, wh, rho, cp, visc, cond, sigma, h):
  // properties of phase component c; only the wanted (flag 1) outputs are
  // written.
  std::function<void(int c, float t, float& p, int mode, int wd, int wc, int wv, int wk, int ws,
                     int wh, float& rho, float& cp, float& visc, float& cond, float& sigma,
                     float& h)>
      PPCPRP;
  // PPMIXR(first, last, p, d, tb, x, m, code, T, c): mixture value c of the
  // component property p; spans over first..last, element 0 for first.
  std::function<void(int first, int last, std::span<const float> p, std::span<const float> d,
                     std::span<const float> tb, std::span<const float> x, std::span<const float> m,
                     int code, float t, float& c)>
      PPMIXR;
  // PPRKSP(first, last, selector, mode, T, P, x, v, hdep, cpdep): RKS molar
  // volume (m3/kmol) and departures (J/kmol, J/kmol K) of one phase.
  std::function<void(int first, int last, int selector, int mode, float t, float p,
                     std::span<const float> x, float& v, float& hdep, float& cpdep)>
      PPRKSP;
  // PPDNSC(first, last, v, y, rhor, dvisc, dcond): dense-fluid excess
  // viscosity and conductivity of a vapour.
  std::function<void(int first, int last, float v, std::span<const float> y, float& rhor,
                     float& dvisc, float& dcond)>
      PPDNSC;
  // PPTPCM(lev, n, first, last): pseudo-critical liquid temperatures PCTEMP.
  std::function<void(int lev, int n, int first, int last)> PPTPCM;
  // PPVAPR(icomp, mode, T, P): vapour pressure or saturation temperature.
  std::function<void(int icomp, int mode, float& t, float& p)> PPVAPR;
  // PPBUBT / PPDEWT(first, last, method, T, P, x, y, k, status): bubble and
  // dew temperature iterations; arrays by component number, element 0 for 1.
  std::function<void(int first, int last, int method, float& t, float p, std::span<const float> x,
                     std::span<float> y, std::span<float> k, int& status)>
      PPBUBT;
  std::function<void(int first, int last, int method, float& t, float p, std::span<float> x,
                     std::span<const float> y, std::span<float> k, int& status)>
      PPDEWT;
  // PPFLSH(first, last, method, T, P, z, x, y, v, k, status): isothermal
  // flash, molar vapour fraction v.
  std::function<void(int first, int last, int method, float t, float p, std::span<const float> z,
                     std::span<float> x, std::span<float> y, float& v, std::span<float> k,
                     int& status)>
      PPFLSH;
  // PPDBPT(code, option, mode, unused4, unused5, record, status): the
  // property-point record of a databank component at the state in slots
  // 21-24.
  std::function<void(int code, int option, int mode, int unused4, int unused5,
                     PropertyPoint& record, int& status)>
      PPDBPT;
  // PPTHXD(lev, phases): T-H-X curve derivatives of a level.
  std::function<void(int lev, const FArray<int, 25>& phases)> PPTHXD;
  // PPEQTX(lev): phase-split table of a level from its T-H-X curve.
  std::function<void(int lev)> PPEQTX;
  // PPMWDF(ioctrl, lev, levstr, thxtab, wmstrm, counts): phase molar masses
  // and mass-transfer data of a two-phase level.
  std::function<void(std::span<int> ioctrl, int lev, const FArray<int, 25>& levstr,
                     const FArray<float, 26, 3, 25>& thxtab, FArray<float, 15>& wmstrm,
                     MessageCounts& counts)>
      PPMWDF;
  // PPLVFN(ctl, lev, sigdef, counts): completion and checks of a level.
  std::function<void(std::span<int> ctl, int lev, int sigdef, MessageCounts& counts)> PPLVFN;
};

// The entries in use.
GenerationCalls& generationCalls();
// Every entry back to its default.
void resetGenerationCalls();

}  // namespace keld::engine
