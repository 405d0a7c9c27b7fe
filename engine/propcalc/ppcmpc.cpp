#include "engine/propcalc/ppcmpc.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppcprp.h"
#include "engine/propcalc/pprnge.h"
#include "engine/propcalc/ppsort.h"
#include "engine/propcalc/ppvapr.h"

namespace keld::engine {

namespace {

constexpr float kGasConstant = 8314.3f;  // J/kmol K

// Columns of the component table and of the ideal-gas table.
constexpr int kColT = 1;
constexpr int kColCp = 3;
constexpr int kColSurfaceTension = 6;
constexpr int kColPressure = 7;
constexpr int kColLatentHeat = 8;
constexpr int kColVapourEnthalpy = 9;
constexpr int kColIdealEnthalpy = 2;

// Which quantity warning P12 names.
constexpr int kCriticalTemperature = 1;
constexpr int kCriticalPressure = 2;
constexpr int kAcentricFactor = 3;

// Databank components (sources 3 to 5) keep their vapour pressures, heat
// capacities and latent heats.
bool fromInput(int source) { return source < 3 || source > 5; }

// VCRIT holds a critical molar volume, which the printouts are told; an
// unset one is estimated from the critical temperature and pressure.
void setCriticalVolume(int c, float v) {
  ppcmpd.VCRIT(c) = v;
  propertySetData.VCSWCH(c) = 1.0f;
}
void estimateCriticalVolume(int c) {
  const PPCMPD& d = ppcmpd;
  if (!VALSET(d.VCRIT(c))) setCriticalVolume(c, 0.293f * kGasConstant * d.TCRIT(c) / d.PCRIT(c));
}

float vapourPressure(int c, float t) {
  float p = kUnset;
  PPVAPR(c, kVapourPressure, t, p);
  return p;
}

// Specific enthalpy of component c at (t, p) in the given mode.
float enthalpy(int c, float t, float p, int mode) {
  float rho = 0.0f, cp = 0.0f, visc = 0.0f, cond = 0.0f, sigma = 0.0f, h = 0.0f;
  PPCPRP(c, t, p, mode, 0, 0, 0, 0, 0, 1, rho, cp, visc, cond, sigma, h);
  return h;
}

// Sorts rows 1..n of the component's table (rows 1..12 of `columns` columns
// starting at `first`) by temperature; returns the new place of row 1.
int sortByTemperature(float& first, int columns, int n) {
  std::array<float, kPpComponentPoints> work{};
  std::array<int, kPpComponentPoints> pos{};
  for (int i = 0; i < kPpComponentPoints; ++i)
    pos[static_cast<std::size_t>(i)] = i + 1;
  std::span<float> table(&first, static_cast<std::size_t>(kPpComponentPoints * columns));
  PPSRTT(table, kPpComponentPoints, columns, kColT, n, columns, work, pos);
  return pos[0];
}

void warn(std::span<int> ioctrl, int number, int c, int quantity, MessageCounts& counts) {
  const std::array<int, 1> iv{quantity};
  PPMSGW(ioctrl, kPpWarning, number, c, 0.0f, "     ", 1, iv, {}, counts);
}

// Steps for a component with a vapour-pressure curve; false when its vapour
// pressures do not increase (error P12), which ends the component.
bool completeVapourPressureCurve(std::span<int> ioctrl, int c, int n, int j1, int source,
                                 FArray<int, 20>& adjusted, MessageCounts& counts) {
  PPCMPD& d = ppcmpd;
  auto T = [&](int j) -> float& { return d.CMPTAB(j, kColT, c); };
  auto P = [&](int j) -> float& { return d.CMPTAB(j, kColPressure, c); };

  if (n >= 1 && !VALSET(P(j1))) {
    for (int j = 1; j <= n; ++j)
      P(j) = vapourPressure(c, T(j));
  }

  // Gradient check: temperatures at least 0.1 K apart (later points move
  // with the shift), vapour pressures rising by 0.1 % or more, and for input
  // data a Clausius-Clapeyron slope between 100 and 10000 K.
  if (n >= 1) {
    const bool limitSlope = fromInput(source);
    float t0 = T(1);
    float p0 = P(1);
    float l0 = std::log(P(1));
    float shift = 0.0f;
    int failing = 0;
    bool reset = false;
    for (int j = 2; j <= n; ++j) {
      T(j) += shift;
      if (T(j) - t0 < 0.1f) {
        shift += t0 + 0.1f - T(j);
        T(j) = t0 + 0.1f;
      }
      float lj = std::log(P(j));
      if (p0 > 1.0e-5f && P(j) < 1.001f * p0) {
        failing = j;
      } else if (failing == 0 && limitSlope) {
        float b = (l0 - lj) / (1.0f / t0 - 1.0f / T(j));
        if (-b < 100.0f || -b > 10000.0f) {
          b = std::clamp(b, -10000.0f, -100.0f);
          lj = l0 - (1.0f / t0 - 1.0f / T(j)) * b;
          P(j) = std::exp(lj);
          reset = true;
        }
      }
      t0 = T(j);
      p0 = P(j);
      l0 = lj;
    }
    if (reset || shift > 0.01f) {
      PPMSGW(ioctrl, kPpWarning, 56, c, 0.0f, "     ", 0, {}, {}, counts);
      adjusted(c) = 1;
    }
    if (failing != 0) {
      PPMSGW(ioctrl, kPpError, 12, c, 0.0f, "     ", 0, {}, {}, counts);
      adjusted(c) = 1;
      return false;
    }
  }

  // The lower end of the correlation's range, and ln p there. Only a
  // component with a correlation has that range; the lower temperature of a
  // databank component stays the databank's. Without a table the range
  // starts at 0.4 Tc.
  const auto lowerEnd = [&] {
    return n >= 1 ? std::min(0.4f * d.TCRIT(c), T(1)) : 0.4f * d.TCRIT(c);
  };
  if (VALSET(d.VPCOFA(c))) {
    d.TVPLOW(c) = lowerEnd();
    d.VPLNLO(c) = std::log(vapourPressure(c, d.TVPLOW(c)));
  }

  // Critical constants from the end of the vapour-pressure curve (from the
  // latent heat by Clausius-Clapeyron for a one-point table).
  bool tcEstimated = false;
  bool pcEstimated = false;
  if ((!VALSET(d.TCRIT(c)) || !VALSET(d.PCRIT(c))) && n >= 1) {
    const float tn = T(n);
    const float pn = P(n);
    const float b = n == 1 ? -d.CMPTAB(1, kColLatentHeat, c) * d.MOLWT(c) / kGasConstant
                           : std::log(pn / P(n - 1)) / (1.0f / tn - 1.0f / T(n - 1));
    auto pcFromTc = [&] {
      d.PCRIT(c) = std::exp(std::log(pn) + (1.0f / d.TCRIT(c) - 1.0f / tn) * b);
    };
    if (VALSET(d.PCRIT(c))) {
      d.TCRIT(c) = 1.0f / (1.0f / tn + std::log(d.PCRIT(c) / pn) / b);
      tcEstimated = true;
    } else if (VALSET(d.TCRIT(c))) {
      pcFromTc();
      pcEstimated = true;
    } else {
      float tb = 1.0f / (1.0f / tn + std::log(1.0e5f / pn) / b);
      tb = std::max(tb, 0.7f * tn);
      d.TCRIT(c) = 1.6f * tb;
      pcFromTc();
      tcEstimated = true;
      pcEstimated = true;
    }
  }
  if (tcEstimated && (d.TCRIT(c) < 300.0f || d.TCRIT(c) > 750.0f)) {
    warn(ioctrl, 12, c, kCriticalTemperature, counts);
    adjusted(c) = 1;
    d.TCRIT(c) = std::clamp(d.TCRIT(c), 100.0f, 750.0f);
  }
  if (pcEstimated && (d.PCRIT(c) < 1.0e6f || d.PCRIT(c) > 1.0e7f)) {
    warn(ioctrl, 12, c, kCriticalPressure, counts);
    adjusted(c) = 1;
    d.PCRIT(c) = std::clamp(d.PCRIT(c), 1.0e6f, 1.0e7f);
  }
  estimateCriticalVolume(c);
  if (!VALSET(d.OMEGA(c))) {
    d.OMEGA(c) = std::log10(d.PCRIT(c) / vapourPressure(c, 0.7f * d.TCRIT(c))) - 1.0f;
    if (d.OMEGA(c) < 0.0f || d.OMEGA(c) > 0.4f) {
      warn(ioctrl, 12, c, kAcentricFactor, counts);
      adjusted(c) = 1;
      d.OMEGA(c) = std::clamp(d.OMEGA(c), 0.0f, 0.4f);
    }
  }
  if (source < 3 || source == 6) d.TVPLOW(c) = lowerEnd();
  return true;
}

// Ideal-gas table in rising temperature with enthalpies from the heat
// capacities (or heat capacities from the enthalpies), on the datum 0 at
// 298.15 K.
void completeIdealGasTable(int c) {
  PPCMPD& d = ppcmpd;
  const int m = std::clamp(d.NCIPTS(c), 0, kPpComponentPoints);
  auto T = [&](int j) -> float& { return d.CIGTAB(j, kColT, c); };
  auto H = [&](int j) -> float& { return d.CIGTAB(j, kColIdealEnthalpy, c); };
  auto cp = [&](int j) -> float& { return d.CIGTAB(j, kColCp, c); };
  const int j1 = sortByTemperature(d.CIGTAB(1, 1, c), 5, m);
  if (m >= 1) {
    if (!VALSET(H(j1))) {
      H(1) = 0.0f;
      for (int j = 2; j <= m; ++j)
        H(j) = H(j - 1) + (T(j) - T(j - 1)) * (cp(j) + cp(j - 1)) / 2.0f;
    }
    if (!VALSET(cp(j1))) {
      std::span<const float> t(&T(1), kPpComponentPoints);
      std::span<const float> h(&H(1), kPpComponentPoints);
      std::span<float> slope(&cp(1), kPpComponentPoints);
      int ier = 0;
      PPRNGE(1, m, t, h, 10, slope, ier);
    }
  }
  const float h0 = enthalpy(c, 298.15f, 0.0f, 3);
  for (int j = 1; j <= m; ++j)
    H(j) -= h0;
}

// Saturated-vapour enthalpies on the datum of the ideal-gas table, then the
// latent heats checked against the liquid heat capacities.
void alignVapourEnthalpies(std::span<int> ioctrl, int c, int n, int source,
                           FArray<int, 20>& adjusted, MessageCounts& counts) {
  PPCMPD& d = ppcmpd;
  auto T = [&](int j) -> float& { return d.CMPTAB(j, kColT, c); };
  auto P = [&](int j) -> float& { return d.CMPTAB(j, kColPressure, c); };
  auto L = [&](int j) -> float& { return d.CMPTAB(j, kColLatentHeat, c); };
  auto Hv = [&](int j) -> float& { return d.CMPTAB(j, kColVapourEnthalpy, c); };
  auto cp = [&](int j) -> float& { return d.CMPTAB(j, kColCp, c); };
  if (n < 1) return;
  if (!VALSET(Hv(1))) {
    for (int j = 1; j <= n; ++j)
      Hv(j) = enthalpy(c, T(j), P(j), 5);
  } else {
    const float shift = enthalpy(c, T(1), P(1), 5) - Hv(1);
    for (int j = 1; j <= n; ++j)
      Hv(j) += shift;
  }

  if (n == 1 || !fromInput(source)) return;
  std::array<float, kPpComponentPoints> hl{};
  auto HL = [&](int j) -> float& { return hl[static_cast<std::size_t>(j - 1)]; };
  HL(1) = Hv(1) - L(1);
  bool inconsistent = false;
  float lmin = L(1);
  float lsum = L(1);
  for (int j = 2; j <= n; ++j) {
    const float d1 = (Hv(j) - L(j)) - (Hv(j - 1) - L(j - 1));
    const float d2 = (cp(j) + cp(j - 1)) / 2.0f * (T(j) - T(j - 1));
    HL(j) = HL(j - 1) + d2;
    if (T(j) < 0.9f * d.TCRIT(c) && (d2 < 0.95f * d1 || d2 > 1.05f * d1)) inconsistent = true;
    lmin = std::min(lmin, L(j));
    lsum += L(j);
  }
  if (!inconsistent) return;
  PPMSGW(ioctrl, kPpWarning, 13, c, 0.0f, "     ", 0, {}, {}, counts);
  adjusted(c) = 1;
  for (int j = 2; j <= n; ++j)
    L(j) = Hv(j) - HL(j);
  float revisedMin = L(1);
  float revisedSum = L(1);
  for (int j = 2; j <= n; ++j) {
    revisedMin = std::min(revisedMin, L(j));
    revisedSum += L(j);
  }
  float shift = (lsum - revisedSum) / static_cast<float>(n);
  if (revisedMin + shift < 0.5f * lmin) shift = 0.5f * lmin - revisedMin;
  for (int j = 1; j <= n; ++j)
    L(j) += shift;
}

}  // namespace

void PPCMPC(std::span<int> ioctrl, int ncomp, const FArray<int, 20>& kcmsrc,
            FArray<int, 20>& adjusted, MessageCounts& counts) {
  PPCMPD& d = ppcmpd;
  const int last = std::clamp(ncomp, 0, kPpComponents);
  for (int c = 1; c <= last; ++c) {
    const int source = kcmsrc(c);
    const int n = std::clamp(d.NCTPTS(c), 0, kPpComponentPoints);
    if (d.TVPLOW(c) < 0.1f) d.TVPLOW(c) = 0.2f;
    int j1 = 1;
    if (d.KVPSRC(c) != 1) j1 = sortByTemperature(d.CMPTAB(1, 1, c), 9, n);
    // The critical density as given becomes a molar volume.
    if (VALSET(d.VCRIT(c))) setCriticalVolume(c, d.MOLWT(c) / d.VCRIT(c));
    // Surface tension at a tabulated point lets the mixture have one.
    for (int j = 1; j <= n && d.KSIGCM(c) == 0; ++j) {
      const float sigma = d.CMPTAB(j, kColSurfaceTension, c);
      if (VALSET(sigma) && sigma > 0.0f) d.KSIGCM(c) = 1;
    }

    if (d.KVPSRC(c) == 0) {
      // No vapour pressure: the saturated-vapour column carries the liquid
      // enthalpy.
      if (fromInput(source) && n >= 1) {
        for (int j = 1; j <= n; ++j) {
          d.CMPTAB(j, kColPressure, c) = 0.1f;
          d.CMPTAB(j, kColLatentHeat, c) = 0.0f;
        }
        d.CMPTAB(1, kColVapourEnthalpy, c) = 0.0f;
        for (int j = 2; j <= n; ++j) {
          d.CMPTAB(j, kColVapourEnthalpy, c) =
              d.CMPTAB(j - 1, kColVapourEnthalpy, c) +
              (d.CMPTAB(j, kColT, c) - d.CMPTAB(j - 1, kColT, c)) *
                  (d.CMPTAB(j, kColCp, c) + d.CMPTAB(j - 1, kColCp, c)) / 2.0f;
        }
      }
    } else if (d.KVPSRC(c) == 1) {
      // Non-condensable gas.
      if (!VALSET(d.TCRIT(c))) d.TCRIT(c) = 5.19f;
      if (!VALSET(d.PCRIT(c))) d.PCRIT(c) = 227000.0f;
      if (!VALSET(d.OMEGA(c))) d.OMEGA(c) = 0.0f;
      estimateCriticalVolume(c);
    } else if (!completeVapourPressureCurve(ioctrl, c, n, j1, source, adjusted, counts)) {
      continue;
    }

    completeIdealGasTable(c);
    if (d.KVPSRC(c) > 1) alignVapourEnthalpies(ioctrl, c, n, source, adjusted, counts);
  }
}

}  // namespace keld::engine
