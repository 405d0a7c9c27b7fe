#include "engine/propcalc/pptgrd.h"

#include <array>
#include <cmath>

namespace keld::engine {
namespace {

constexpr int kMaxPoints = 24;

// The grid being laid out; writes outside 1..n mark the layout as unusable.
struct Grid {
  int n;
  std::array<float, kMaxPoints + 1> t{};
  std::array<bool, kMaxPoints + 1> written{};
  bool ok = true;

  void put(int k, float v) {
    if (k < 1 || k > n) {
      ok = false;
      return;
    }
    t[static_cast<std::size_t>(k)] = v;
    written[static_cast<std::size_t>(k)] = true;
  }
  float at(int k) const { return (k >= 1 && k <= n) ? t[static_cast<std::size_t>(k)] : 0.0f; }
  // Every point set and the grid rising: strictly, but for the bubble and
  // dew points of a pure component, which may share their temperature.
  bool usable(int ib, int id) const {
    if (!ok) return false;
    for (int k = 1; k <= n; ++k) {
      if (!written[static_cast<std::size_t>(k)]) return false;
      if (k == 1) continue;
      const bool pair = ib > 0 && k == id && k - 1 == ib;
      if (pair ? !(at(k) >= at(k - 1)) : !(at(k) > at(k - 1))) return false;
    }
    return true;
  }
};

// Even spacing of points f..l from lo to hi.
void spaceEvenly(Grid& g, int f, int l, float lo, float hi) {
  if (l <= f) {
    g.put(f, lo);
    return;
  }
  const float dt = (hi - lo) / static_cast<float>(l - f);
  g.put(f, lo);
  for (int k = f + 1; k <= l; ++k)
    g.put(k, g.at(k - 1) + dt);
}

}  // namespace

void PPTGRD(int n, float t1, float t2, float tb, float td, float q, int& ib, int& id,
            std::span<float> t) {
  n = std::min(std::max(n, 2), std::min(kMaxPoints, static_cast<int>(t.size())));
  Grid g{n};
  float lo = t1, hi = t2;
  int f = 1, l = n;

  // 1. Limits kept apart from the two points and from each other.
  if (std::fabs(lo - tb) < 1.0f) lo = tb - 1.0f;
  if (std::fabs(td - hi) < 1.0f) hi = td + 1.0f;
  if (std::fabs(hi - lo) < 1.0f) hi = lo + 1.0f;
  ib = id = 0;

  // 2. Bubble or dew point outside the limits: extra end points.
  if (tb > 1.1f && tb < lo) {
    f = 2;
    ib = 1;
    g.put(1, tb);
    g.put(2, lo);
  }
  if (td > hi) {
    l = n - 1;
    id = n;
    g.put(n, td);
    g.put(n - 1, hi);
  }
  if (td > 1.1f && td < lo) {
    const bool wide = std::fabs(td - tb) > 1.0f;
    id = f + (wide ? 1 : 0);
    f = id + 1;
    g.put(id, td);
    g.put(f, lo);
    if (wide) g.put(id - 1, std::max(td - 10.0f, (td + tb) / 2.0f));
  }
  if (tb > hi) {
    ib = l - (std::fabs(td - tb) > 1.0f ? 1 : 0);
    l = ib - 1;
    g.put(ib, tb);
    g.put(l, hi);
    if (ib + 1 < id) g.put(ib + 1, std::min(tb + 10.0f, (tb + td) / 2.0f));
    if (id == 0) g.put(ib + 1, tb + 1.0f);
  }

  const int endB = ib, endD = id;
  const bool even = td < lo || tb > hi || (td > hi && tb < lo);
  if (even) {
    // 3. The two-phase range lies outside the limits or spans them.
    spaceEvenly(g, f, l, lo, hi);
  } else {
    // 4. Weighted spacing: q times the density in the two-phase part.
    const bool bIn = lo < tb;
    const bool dIn = td < hi;
    const float a = bIn ? tb - lo : 0.0f;
    const float c = dIn ? hi - td : 0.0f;
    const float w = hi - lo - a - c;
    const float len = c + a + w * q;
    const float free = static_cast<float>(l - f - 3);
    if (bIn) ib = static_cast<int>(a * free / len) + 2;
    if (dIn) id = l - static_cast<int>(c * free / len) - 1;
    if (id > 0 && td - tb < 0.1f) id = ib + 1;
    const int k1 = bIn ? ib : f;
    const int k2 = dIn ? id : l;
    const int e = (dIn && td - tb > 1.0f) ? 1 : 0;
    if (free < 0.0f || k2 - k1 - e < 1 || (bIn && ib < 2) || (dIn && id > n - 1)) {
      g.ok = false;
    } else {
      const float da = bIn ? a / static_cast<float>(ib - 1) : 0.0f;
      const float dc = dIn ? c / static_cast<float>(n - id) : 0.0f;
      const float dw = w / static_cast<float>(k2 - k1 - e);
      g.put(1, lo);
      g.put(n, hi);
      if (ib > 0) g.put(ib, tb);
      if (id > 0) g.put(id, td);
      for (int k = f + 1; k <= ib - 1; ++k)
        g.put(k, g.at(k - 1) + da);
      for (int k = k1 + 1; k <= k2 - e - 1; ++k)
        g.put(k, g.at(k - 1) + dw);
      for (int k = k2 + 1; k <= l; ++k)
        g.put(k, g.at(k - 1) + dc);
      if (e == 1 && id > 1) g.put(id - 1, g.at(id) - dw / 2.0f);
    }
  }

  if (!g.usable(ib, id)) {
    // Too few points for the layout: even spacing between the limits, keeping
    // only the extra end points that still fit.
    Grid h{n};
    ib = id = 0;
    int hf = 1, hl = n;
    if (endB == 1 && n >= 3) {
      h.put(1, tb);
      hf = 2;
      ib = 1;
    }
    if (endD == n && n - 1 > hf) {
      h.put(n, td);
      hl = n - 1;
      id = n;
    }
    spaceEvenly(h, hf, hl, lo, hi);
    g = h;
  }
  for (int k = 1; k <= n; ++k)
    t[static_cast<std::size_t>(k - 1)] = g.at(k);
}

}  // namespace keld::engine
