#include "engine/propcalc/pptint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

using Slots = std::array<float, 5>;
using Wanted = std::array<bool, 5>;

int tablePoints(int phase, int level) {
  if (!validLevel(level)) return 0;
  return phase == 1 ? pplevd.NLQPTS(level) : pplevd.NVPPTS(level);
}

// Upper point j of the table interval (j - 1, j) that holds t: the first
// point from 2 to n - 1 at or above t, else n.
template <typename Table> int upperPoint(const Table& table, int n, float t, int level) {
  for (int j = 2; j <= n - 1; ++j) {
    if (t <= table(j, 1, level)) return j;
  }
  return n;
}

// Fraction of the interval, limited so that extrapolation reaches at most
// 100 interval widths beyond either end.
float limitedFraction(float t, float ti, float tj) {
  return std::clamp((t - ti) / (tj - ti), -100.0f, 101.0f);
}

// The logarithm of the liquid viscosity at point i of level L's table,
// which the interpolation takes at two points on every call. Each point's
// logarithm is kept with the bits of the value it was taken of, and serves
// for as long as the table holds that value.
float viscosityLog(int i, int level, float viscosity) {
  struct Kept {
    std::uint32_t bits = 0;
    bool known = false;
    float log = 0.0f;
  };
  static std::array<Kept, kPpTablePoints * kPpLevels> kept;
  if (i < 1 || i > kPpTablePoints || level < 1 || level > kPpLevels) return std::log(viscosity);
  Kept& k = kept[static_cast<std::size_t>((level - 1) * kPpTablePoints + (i - 1))];
  const auto bits = std::bit_cast<std::uint32_t>(viscosity);
  if (k.known && k.bits == bits) return k.log;
  k.known = false;
  k.log = std::log(viscosity);
  k.bits = bits;
  k.known = true;
  return k.log;
}

// Liquid slots (density, specific heat, viscosity, conductivity, surface
// tension: table columns 2 to 6) at level L. Inline in PPTINT, as its
// vapour twin below, so that the wanted flags and the slots stay in
// registers: the march evaluates here several times an element.
[[gnu::always_inline]] inline void liquidAt(int level, int order, float t, const Wanted& want,
                                            Slots& r) {
  const auto& tab = pptabs.LIQTAB;
  const int n = pplevd.NLQPTS(level);
  if (n == 1) {
    for (int k = 0; k < 5; ++k) {
      if (want[k]) r[k] = tab(1, k + 2, level);
    }
    return;
  }
  if (order != 0) {
    for (int k = 0; k < 5; ++k) {
      if (!want[k]) continue;
      float slope = 0.0f;
      interpolateTable(1, n, tableColumn(tab, 1, level), tableColumn(tab, k + 2, level), order, t,
                       r[k], slope);
    }
  } else {
    const int j = upperPoint(tab, n, t, level);
    const int i = j - 1;
    const float f = limitedFraction(t, tab(i, 1, level), tab(j, 1, level));
    const auto linear = [&](int k) {
      const float yi = tab(i, k + 2, level);
      const float yj = tab(j, k + 2, level);
      r[k] = yi + (yj - yi) * f;
    };
    // The slots one by one, so that each wanted one costs only its own work.
    if (want[0]) linear(0);
    if (want[1]) linear(1);
    if (want[2]) {
      // Viscosity varies about exponentially with temperature.
      const float li = viscosityLog(i, level, tab(i, 4, level));
      const float lj = viscosityLog(j, level, tab(j, 4, level));
      r[2] = std::exp(std::clamp(li + (lj - li) * f, -30.0f, 10.0f));
    }
    if (want[3]) linear(3);
    if (want[4]) linear(4);
  }
  const auto floor = [&](int k, float share) {
    const float lowest = share * std::min(tab(1, k + 2, level), tab(n, k + 2, level));
    r[k] = std::max(r[k], lowest);
  };
  if (want[0]) floor(0, 0.5f);
  if (want[1]) floor(1, 0.5f);
  if (want[2]) floor(2, 0.05f);
  if (want[3]) floor(3, 0.5f);
  if (want[4]) floor(4, 0.05f);
}

// Vapour slots (density, specific heat, viscosity, conductivity: table
// columns 2 to 5; slot 5 the slope of the specific heat) at level L. The
// density is scaled from the level's pressure to p when p is given.
[[gnu::always_inline]] inline void vapourAt(int level, int order, float t, float p,
                                            const Wanted& want, Slots& r) {
  const auto& tab = pptabs.VAPTAB;
  const int n = pplevd.NVPPTS(level);
  const float t1 = tab(1, 1, level);
  const float rho1 = tab(1, 2, level);
  const float pl = pplevd.PLEVEL(level);
  const bool scaled = p > 0.001f;

  // Below the table the density follows rho (T + c) = const, which rises to
  // a ceiling density at zero temperature instead of without limit.
  float c = 0.0f;
  if (t < t1 && want[0] && n >= 1) {
    float ceiling = 300.0f;
    const int nl = pplevd.NLQPTS(level);
    if (nl >= 1) ceiling = std::min(pptabs.LIQTAB(1, 2, level), pptabs.LIQTAB(nl, 2, level));
    ceiling = std::min(1.1f * rho1, ceiling);
    c = t1 * rho1 / (ceiling - rho1);
  }

  if (n == 1) {
    if (want[0]) {
      r[0] = rho1 * t1 / t;
      if (scaled) r[0] = r[0] * p / pl;
    }
    for (int k = 1; k < 4; ++k) {
      if (want[k]) r[k] = tab(1, k + 2, level);
    }
    return;
  }

  if (order != 0) {
    const auto temps = tableColumn(tab, 1, level);
    float slope = 0.0f;
    if (want[0]) {
      interpolateTable(1, n, temps, tableColumn(tab, 2, level), order, t, r[0], slope);
      if (scaled) r[0] = r[0] * p / pl;
    }
    if (want[1]) {
      interpolateTable(1, n, temps, tableColumn(tab, 3, level), order, t, r[1], slope);
      if (want[4]) r[4] = slope;
    }
    for (int k = 2; k < 4; ++k) {
      if (want[k])
        interpolateTable(1, n, temps, tableColumn(tab, k + 2, level), order, t, r[k], slope);
    }
  } else {
    const int j = upperPoint(tab, n, t, level);
    const int i = j - 1;
    const float ti = tab(i, 1, level);
    const float tj = tab(j, 1, level);
    const float f = limitedFraction(t, ti, tj);
    if (want[0]) {
      const float gi = 1.0f / ((c + ti) * tab(i, 2, level));
      const float gj = 1.0f / ((c + tj) * tab(j, 2, level));
      const float g =
          std::clamp(gi + (gj - gi) * f, 0.8f * std::min(gi, gj), 1.2f * std::max(gi, gj));
      r[0] = 1.0f / ((c + t) * g);
      if (scaled) r[0] = r[0] * p / pl;
    }
    for (int k = 1; k < 4; ++k) {
      if (want[k]) r[k] = tab(i, k + 2, level) + (tab(j, k + 2, level) - tab(i, k + 2, level)) * f;
    }
    if (want[4]) r[4] = (tab(j, 3, level) - tab(i, 3, level)) / (tj - ti);
  }

  for (int k = 0; k < 4; ++k) {
    if (!want[k]) continue;
    const float lowest = 0.5f * std::min(tab(1, k + 2, level), tab(n, k + 2, level));
    if (k == 0 && scaled) {
      // The density bound holds per unit pressure.
      if (r[0] / p < lowest / pl) r[0] = lowest * p / pl;
    } else {
      r[k] = std::max(r[k], lowest);
    }
  }
}

// The whole interpolation with the wanted slots given: inline in PPTINT and
// in its entries of fixed slots below, where the wanted flags and the order
// are constants that the compiler folds.
[[gnu::always_inline]] inline void interpolate(int stream, int order, int phase, float t, float p,
                                               const Wanted want, float& r1, float& r2, float& r3,
                                               float& r4, float& r5, int& status) {
  status = kPptintDone;
  if (!validStream(stream)) {
    status = kPptintNoTable;
    return;
  }
  const float pa = std::fabs(p);

  // The bracketing levels of the phase in hand; when neither holds a table of
  // that phase, the other phase once.
  int inHand = phase == 1 ? 1 : 2;
  bool switched = false;
  int a = 0;
  int b = 0;
  for (;;) {
    const int first = ppstrd.LEVRNG(inHand == 1 ? 3 : 5, stream);
    const int last = ppstrd.LEVRNG(inHand == 1 ? 4 : 6, stream);
    const bool ranged = validLevel(first) && validLevel(last);
    a = b = 0;
    if (ranged) bracketLevels(first, last, pa, pplevd.PLEVEL, a, b);
    const int na = tablePoints(inHand, a);
    const int nb = tablePoints(inHand, b);
    if (na > 0 && nb > 0) break;
    if (na > 0 || nb > 0) {
      if (na == 0) a = b;
      if (nb == 0) b = a;
      break;
    }
    const int other = 3 - inHand;
    const bool otherHere = !ranged || tablePoints(other, a) > 0 || tablePoints(other, b) > 0;
    if (switched || !otherHere) {
      // Nothing was evaluated: the caller's slots are not this call's results.
      status = kPptintNoTable;
      return;
    }
    inHand = other;
    status = inHand == 2 ? kPptintVapourUsed : kPptintLiquidUsed;
    switched = true;
  }

  // No slot asked for: the status is the whole answer.
  if (!(want[0] || want[1] || want[2] || want[3] || want[4])) return;
  const Slots given = {r1, r2, r3, r4, r5};
  // Inline, as it runs on every property evaluation of the march.
  auto evaluate = [&](int level, Slots& out) __attribute__((always_inline)) {
    out = given;
    if (inHand == 1) {
      liquidAt(level, order, t, want, out);
    } else {
      vapourAt(level, order, t, pa, want, out);
    }
  };
  Slots r;
  evaluate(a, r);
  if (b != a) {
    Slots rb;
    evaluate(b, rb);
    const float w = (pa - pplevd.PLEVEL(a)) / (pplevd.PLEVEL(b) - pplevd.PLEVEL(a));
    for (int k = 0; k < 5; ++k)
      r[k] = r[k] + (rb[k] - r[k]) * w;
  }
  if (want[0]) r1 = r[0];
  if (want[1]) r2 = r[1];
  if (want[2]) r3 = r[2];
  if (want[3]) r4 = r[3];
  if (want[4]) r5 = r[4];
}

}  // namespace

void PPTINT(int stream, int order, int phase, float t, float p, int f1, int f2, int f3, int f4,
            int f5, float& r1, float& r2, float& r3, float& r4, float& r5, int& status) {
  interpolate(stream, order, phase, t, p, {f1 == 1, f2 == 1, f3 == 1, f4 == 1, f5 == 1}, r1, r2, r3,
              r4, r5, status);
}

void tableProperties(int stream, int phase, float t, float p, float& r1, float& r2, float& r3,
                     float& r4, float& r5, int& status) {
  interpolate(stream, 0, phase, t, p, {true, true, true, true, true}, r1, r2, r3, r4, r5, status);
}

void tableViscosity(int stream, int phase, float t, float p, float& viscosity, int& status) {
  // The other slots are not written: the unwanted ones keep what they held.
  float r1 = 0.0f, r2 = 0.0f, r4 = 0.0f, r5 = 0.0f;
  interpolate(stream, 0, phase, t, p, {false, false, true, false, false}, r1, r2, viscosity, r4, r5,
              status);
}

}  // namespace keld::engine
