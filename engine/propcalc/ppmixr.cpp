/*
 * Reduces the component values of one phase to a single mixture value, using the mixing rule
 * chosen by the absolute value of code. A common first step turns the composition into weights w
 * and their sum sw, and each rule then combines them with the component properties. Nothing is
 * kept between calls; the result leaves through c alone.
 */
#include "engine/propcalc/ppmixr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/common/propcalc_blocks.h"

namespace keld::engine {

void PPMIXR(int first, int last, std::span<const float> p, std::span<const float> d,
            std::span<const float> tb, std::span<const float> x, std::span<const float> m, int code,
            float t, float& c) {
  // Set first, so that an empty or too long component range and an unknown rule give 0.
  c = 0.0f;
  const int rule = std::abs(code);
  const int count = last - first + 1;
  if (count < 1 || count > kPpComponents) return;
  const auto at = [](std::span<const float> s, int e) { return s[static_cast<std::size_t>(e)]; };

  // Weights: mole fractions (divided by the molar mass with a negative code),
  // or for rules 2, 3 and 6 mole fractions times the molar mass with a
  // positive code (mass fractions up to a factor).
  std::array<float, kPpComponents> w{};
  const bool massBasis = rule == kMixMassAverage || rule == kMixDensity || rule == kMixPairwise;
  float sw = 0.0f;
  for (int e = 0; e < count; ++e) {
    float we = at(x, e);
    if (massBasis) {
      if (code > 0) we = at(x, e) * at(m, e);
    } else if (code < 0) {
      we = at(x, e) / at(m, e);
    }
    w[static_cast<std::size_t>(e)] = we;
    sw += we;
  }
  const auto W = [&](int e) { return w[static_cast<std::size_t>(e)]; };

  switch (rule) {
  case kMixMolar: {
    for (int e = 0; e < count; ++e)
      c += W(e) * at(p, e);
    // Mass fractions 0.5 and 0.5 with molar masses 20 and 40 give weights 0.025 and 0.0125, and 1
    // / 0.0375 = 26.7.
    if (code < 0 && sw > 1.0e-6f) c /= sw;
    return;
  }
  case kMixMassAverage: {
    for (int e = 0; e < count; ++e)
      c += W(e) * at(p, e);
    // With a negative code x is taken as mass fractions that already add up to 1.
    if (code > 0) c /= sw;
    return;
  }
  case kMixDensity: {
    float s = 0.0f;
    for (int e = 0; e < count; ++e) {
      // Adds specific volumes: equal masses at 1000 and 500 give 0.0015, so 667. Components with
      // negligible weight are left out, so their density may be zero.
      if (W(e) > 1.0e-6f) s += W(e) / at(p, e);
    }
    if (code > 0) s /= sw;
    c = 1.0f / s;
    return;
  }
  case kMixLogAverage: {
    float s = 0.0f;
    for (int e = 0; e < count; ++e) {
      // Tiny or zero values are skipped because their logarithm would run towards minus infinity.
      if (at(p, e) > 1.0e-10f) s += W(e) * std::log(at(p, e));
    }
    if (code < 0 && sw > 1.0e-6f) s /= sw;
    c = std::exp(s);
    return;
  }
  case kMixSurfaceTension: {
    float s = 0.0f, sd = 0.0f;
    for (int e = 0; e < count; ++e) {
      // Averages fourth roots weighted by w / d, then raises the mean to the fourth power. Equal
      // weights of 16 and 81 give 2.5 to the fourth, about 39.1. Dividing by sd makes the scale of
      // the weights cancel.
      s += W(e) * std::pow(at(p, e), 0.25f) / at(d, e);
      sd += W(e) / at(d, e);
    }
    if (sd > 1.0e-6f) s /= sd;
    const float s2 = s * s;
    c = s2 * s2;
    return;
  }
  case kMixPairwise: {
    // Repeatedly combine the smallest with the largest remaining value.
    std::array<float, kPpComponents> v{};
    for (int e = 0; e < count; ++e)
      v[static_cast<std::size_t>(e)] = at(p, e);
    c = at(p, 0);
    for (int round = 1; round <= count - 1; ++round) {
      int lo = -1, hi = -1;
      float vmin = 1.0e20f, vmax = 0.0f;
      for (int e = 0; e < count; ++e) {
        const float ve = v[static_cast<std::size_t>(e)];
        // Negative marks an entry already merged away.
        if (ve < 0.0f) continue;
        if (ve <= vmin) {
          vmin = ve;
          lo = e;
        }
        if (ve >= vmax) {
          vmax = ve;
          hi = e;
        }
      }
      if (lo < 0 || hi < 0) return;
      float& vlo = v[static_cast<std::size_t>(lo)];
      const float vhi = v[static_cast<std::size_t>(hi)];
      float& wlo = w[static_cast<std::size_t>(lo)];
      const float whi = w[static_cast<std::size_t>(hi)];
      const float f = wlo / (wlo + whi + 1.0e-20f);
      // The merged value replaces the smaller one and takes both weights, so count - 1 rounds
      // leave one value. Equal weights of 0.1 and 0.2 give 0.15 - 0.293 * 0.1 * 0.5 = 0.135. If
      // all remaining values are equal, lo and hi are the same entry, and c is still that value.
      vlo = f * vlo + (1.0f - f) * vhi - (1.0f - std::sqrt(f)) * (vhi - vlo) * f;
      c = vlo;
      wlo = wlo + whi;
      v[static_cast<std::size_t>(hi)] = -1.0f;
    }
    return;
  }
  case kMixGasConductivity: {
    std::array<float, kPpComponents> s{}, g{};
    for (int e = 0; e < count; ++e) {
      const auto u = static_cast<std::size_t>(e);
      s[u] = std::max(1.5f * at(tb, e), 79.0f);
      // The ratio of two g values is used below, so a common division by t would cancel and is
      // left out.
      g[u] = std::sqrt((t + s[u]) * at(d, e) / std::pow(at(m, e), 0.75f));
    }
    for (int i = 0; i < count; ++i) {
      const auto ui = static_cast<std::size_t>(i);
      float den = 0.0f;
      for (int j = 0; j < count; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        float a = 1.0f;
        if (i != j) {
          const float r = g[ui] / g[uj];
          a = (std::sqrt(s[ui] * s[uj]) + t) / (t + s[ui]) * (r + 1.0f) * (r + 1.0f) / 4.0f;
        }
        den += W(j) * a;
      }
      // The denominator includes the component's own weight, so a single component returns its own
      // value and weights need not add up to 1.
      c += at(p, i) * W(i) / den;
    }
    return;
  }
  case kMixGasViscosity: {
    std::array<float, kPpComponents> g{};
    for (int e = 0; e < count; ++e)
      g[static_cast<std::size_t>(e)] = std::sqrt(at(p, e) / std::sqrt(at(m, e)));
    for (int i = 0; i < count; ++i) {
      float den = 0.0f;
      for (int j = 0; j < count; ++j) {
        float f = 1.0f;
        if (i != j) {
          const float r = g[static_cast<std::size_t>(i)] / g[static_cast<std::size_t>(j)];
          // Not symmetric in i and j: the molar mass of i belongs in the numerator. Equal
          // viscosities and molar masses give 4 / sqrt(16) = 1, the same as the diagonal.
          f = (r + 1.0f) * (r + 1.0f) / std::sqrt(8.0f * (1.0f + at(m, i) / at(m, j)));
        }
        den += W(j) * f;
      }
      c += at(p, i) * W(i) / den;
    }
    return;
  }
  default: return;
  }
}

}  // namespace keld::engine
